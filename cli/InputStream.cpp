#include "InputStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kelvane::cli {

InputStream::InputStream(std::uint64_t maxBytes) : maxBytes_(maxBytes), piece_(new char[PieceBytes]) {}

InputStream::~InputStream() {
    if (ownsFd_)
        close(fd_);
}

bool InputStream::openFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error_ = std::strerror(errno);
        return false;
    }
    ownsFd_ = true;
    return start(fd);
}

bool InputStream::openStandardInput() { return start(STDIN_FILENO); }

bool InputStream::start(int fd) {
    fd_ = fd;
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        error_ = std::strerror(errno);
        return false;
    }
    identity_ = FileIdentity{info.st_dev, info.st_ino};
    // A sparse file of a terabyte is refused at once rather than read to the limit.
    if (S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) > maxBytes_) {
        error_ = tooLarge();
        return false;
    }
    return true;
}

std::optional<std::string_view> InputStream::next() {
    for (;;) {
        const ssize_t got = read(fd_, piece_.get(), PieceBytes);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error_ = std::strerror(errno);
            return std::nullopt;
        }
        bytesRead_ += static_cast<std::uint64_t>(got);
        if (bytesRead_ > maxBytes_) {
            error_ = tooLarge();
            return std::nullopt;
        }
        return std::string_view(piece_.get(), static_cast<std::size_t>(got));
    }
}

bool InputStream::readAll(std::string& content) {
    for (;;) {
        const std::optional<std::string_view> piece = next();
        if (!piece)
            return false;
        if (piece->empty())
            return true;
        content.append(*piece);
    }
}

std::string InputStream::tooLarge() const {
    return "larger than the limit of " + std::to_string(maxBytes_ >> 20) + " MiB";
}

} // namespace kelvane::cli
