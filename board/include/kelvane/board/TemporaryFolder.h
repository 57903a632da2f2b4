// A folder of its own for one build or simulation, removed with everything in it.
#pragma once

#include <optional>
#include <string>

namespace kelvane::board {

class TemporaryFolder {
public:
    // Made in TMPDIR, or /tmp; path() is empty when it cannot be made.
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return path_; }

    // Writes a file in the folder; the reason when it cannot be written whole.
    std::optional<std::string> write(const std::string& name, const std::string& content) const;

private:
    std::string path_;
};

} // namespace kelvane::board
