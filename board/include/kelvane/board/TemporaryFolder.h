// A folder of its own for one build or simulation, removed with everything in it.
#pragma once

#include <optional>
#include <string>

namespace kelvane::board {

// Why files a tool wrote in a temporary folder may have been cut short.
struct RoomProblem {
    enum class Kind { FileSizeLimit, AllButFull };
    Kind kind;
    unsigned long long bytes; // the file size limit, or the bytes the folder's file system has free
    std::string message;      // in English
};

class TemporaryFolder {
public:
    // Made in TMPDIR, or /tmp; path() is empty when it cannot be made, and problem() says why.
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return path_; }
    // "cannot make a temporary folder in '/tmp': REASON" when it could not be made; empty otherwise.
    const std::string& problem() const { return problem_; }
    // The system's reason (errno) when it could not be made.
    int systemError() const { return systemError_; }

    // Writes a file in the folder; the reason when it cannot be written whole.
    std::optional<std::string> write(const std::string& name, const std::string& content) const;

    // Why a tool's files in the folder may have been cut short, for a tool that failed or left files it
    // should have written whole: one of them reached the file size limit (ulimit -f), or the folder's
    // file system is all but full. Nothing when neither is so.
    std::optional<RoomProblem> roomProblem() const;

private:
    std::string base_;
    std::string path_;
    std::string problem_;
    int systemError_ = 0;
};

} // namespace kelvane::board
