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
// std::ostream. A device or a pipe (such as /dev/null) cannot be replaced and is written
// directly; a symbolic link is followed, so the file it points to is replaced and the link kept.
class AtomicFile : public std::streambuf {
public:
    // Creates the temporary file beside path; error() tells when that fails.
    explicit AtomicFile(const std::string& path);
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    // Removes the temporary file unless commit() put it in place.
    ~AtomicFile() override;

    // Puts the file in place; the reason of the first failure, or nothing when the file is complete.
    std::optional<std::string> commit();

    // The reason of the first failure so far, or nothing.
    std::optional<std::string> error() const;

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    bool flushBuffer();
    void fail(int error);

    std::string path_;
    std::string temporaryPath_; // empty when the file is written directly
    int fd_ = -1;
    int errno_ = 0;
    std::vector<char> buffer_;
};

} // namespace kelvane::cli
