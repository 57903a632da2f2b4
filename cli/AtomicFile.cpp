#include "AtomicFile.h"

#include "WriteAll.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace kelvane::cli {
namespace {

constexpr std::size_t BufferBytes = 64 * 1024;

// The file a symbolic link points to, so that the link survives; the path itself otherwise.
std::string resolvedTarget(const std::string& path) {
    struct stat link {};
    char resolved[PATH_MAX];
    if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode) && realpath(path.c_str(), resolved))
        return resolved;
    return path;
}

// Permissions as a newly created file would get them, or those of the file being replaced.
mode_t permissionsFor(const struct stat* existing) {
    if (existing)
        return existing->st_mode & 0777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

AtomicFile::AtomicFile(const std::string& path, Accepts accepts)
    : path_(accepts == Accepts::RegularFilesOnly ? path : resolvedTarget(path)), buffer_(BufferBytes) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    struct stat existing {};
    const bool exists = (accepts == Accepts::RegularFilesOnly ? lstat : stat)(path_.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        fail(EISDIR);
        return;
    }
    if (exists && !S_ISREG(existing.st_mode)) {
        if (accepts != Accepts::LinksAndSpecialFiles) {
            refuse(NotRegular);
            return;
        }
        fd_ = open(path_.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd_ < 0)
            fail(errno);
        return;
    }
    const std::size_t slash = path_.rfind('/');
    const std::string folder = slash == std::string::npos ? "./" : path_.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    // Hidden and named after the file, cut so that the name stays within the usual 255 bytes.
    std::string temporary = folder + "." + name.substr(0, 200) + ".XXXXXX";
    fd_ = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd_ < 0) {
        fail(errno);
        return;
    }
    temporaryPath_ = temporary;
    if (fchmod(fd_, permissionsFor(exists ? &existing : nullptr)) != 0)
        fail(errno);
}

AtomicFile::~AtomicFile() {
    if (fd_ >= 0)
        close(fd_);
    if (!temporaryPath_.empty())
        unlink(temporaryPath_.c_str());
}

std::optional<std::string> AtomicFile::complete() {
    flushBuffer();
    if (fd_ >= 0) {
        if (!temporaryPath_.empty() && !failure_ && fsync(fd_) != 0)
            fail(errno);
        // Some file systems (NFS, FUSE) report a failed write only when the file is closed.
        if (close(fd_) != 0 && errno != EINTR)
            fail(errno);
        fd_ = -1;
    }
    return error();
}

std::optional<std::string> AtomicFile::commit() {
    complete();
    if (!failure_ && !temporaryPath_.empty()) {
        if (rename(temporaryPath_.c_str(), path_.c_str()) != 0)
            fail(errno);
        else
            temporaryPath_.clear();
    }
    return error();
}

std::optional<std::string> AtomicFile::error() const { return failure_; }

AtomicFile::int_type AtomicFile::overflow(int_type c) {
    if (!flushBuffer())
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof()))
        sputc(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
}

int AtomicFile::sync() { return flushBuffer() ? 0 : -1; }

bool AtomicFile::flushBuffer() {
    if (!failure_ && pptr() > pbase())
        fail(writeAll(fd_, std::string_view(pbase(), static_cast<std::size_t>(pptr() - pbase()))));
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return !failure_;
}

void AtomicFile::fail(int error) {
    if (error != 0)
        refuse(std::strerror(error));
}

void AtomicFile::refuse(const std::string& reason) {
    if (!failure_)
        failure_ = reason;
}

} // namespace kelvane::cli
