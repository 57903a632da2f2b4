// A file that is written whole or not at all.
#pragma once

#include <optional>
#include <streambuf>
#include <string>
#include <vector>

namespace kelvane::cli {

// Writes go to a temporary file in the same folder, which replaces the named file only once every
// byte is written and the file is synced and closed; until then, and after any failure, the old file
// stays as it was and the temporary file is removed. It is a stream buffer, for writers that take a
// std::ostream.
class AtomicFile : public std::streambuf {
public:
    // What the path may name besides a regular file or nothing.
    enum class Accepts {
        // A symbolic link is followed, so the file it points to is replaced and the link kept; a device
        // or a pipe (such as /dev/null) cannot be replaced and is written directly.
        LinksAndSpecialFiles,
        // A symbolic link is followed to a regular file; a device or a pipe is refused, never opened.
        Links,
        // A symbolic link, a device or a pipe is refused, never followed or opened.
        RegularFilesOnly,
    };

    // Creates the temporary file beside path; error() tells when that fails or the path is refused.
    explicit AtomicFile(const std::string& path, Accepts accepts = Accepts::LinksAndSpecialFiles);
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    // Removes the temporary file unless commit() put it in place.
    ~AtomicFile() override;

    // Writes out, syncs and closes the file, so that only putting it in place is left; the reason of the
    // first failure, or nothing.
    std::optional<std::string> complete();

    // Completes the file and puts it in place; the reason of the first failure, or nothing when the file
    // is complete.
    std::optional<std::string> commit();

    // The reason of the first failure so far, or nothing.
    std::optional<std::string> error() const;

    // What error() says of a path it refuses.
    static constexpr const char* NotRegular = "not a regular file";

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    bool flushBuffer();
    void fail(int error);
    void refuse(const std::string& reason);

    std::string path_;
    std::string temporaryPath_; // empty when the file is written directly
    int fd_ = -1;
    std::optional<std::string> failure_;
    std::vector<char> buffer_;
};

} // namespace kelvane::cli
