// Input read piece by piece, in constant memory, up to a size limit.
#pragma once

#include "FileIdentity.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kelvane::cli {

// A file or standard input read with read(2) into one reused buffer: never mapped, so a file that is
// truncated or rewritten meanwhile cannot crash the reader; and refused past a size limit, so that an
// endless input such as /dev/zero ends with a message.
class InputStream {
public:
    static constexpr std::size_t PieceBytes = 256 * 1024;

    // An input of at most maxBytes bytes.
    explicit InputStream(std::uint64_t maxBytes);
    InputStream(const InputStream&) = delete;
    InputStream& operator=(const InputStream&) = delete;
    // Closes a file it opened.
    ~InputStream();

    // Opens the named file (every name is a file name, "" and "-" too); false with error() set when
    // it cannot be opened or is a regular file over the limit.
    bool openFile(const std::string& path);

    // Reads standard input from here on; false with error() set when it is not open.
    bool openStandardInput();

    // The next piece, valid until the next call; empty at the end of the input; nothing when reading
    // fails or the input passes the limit, with error() set.
    std::optional<std::string_view> next();

    // Appends the rest of the input to content; false when reading fails, with error() set.
    bool readAll(std::string& content);

    // The file being read, to recognise it under another name.
    std::optional<FileIdentity> identity() const { return identity_; }

    // Why the input could not be read, as the end of "cannot read NAME: ...".
    const std::string& error() const { return error_; }

private:
    bool start(int fd);
    std::string tooLarge() const;

    std::uint64_t maxBytes_;
    std::uint64_t bytesRead_ = 0;
    int fd_ = -1;
    bool ownsFd_ = false;
    std::optional<FileIdentity> identity_;
    std::unique_ptr<char[]> piece_;
    std::string error_;
};

} // namespace kelvane::cli
