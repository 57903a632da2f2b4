#include "BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace kelvane {
namespace {

constexpr std::size_t ReadChunkBytes = 1 << 16;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }

private:
    int fd_;
};

ImportError systemError(ImportReason reason, int error) { return ImportError(reason, {error}); }

} // namespace

std::variant<std::string, ImportError> readBoundedFile(const std::string& path, SpecialFiles special) {
    const int blocking = special == SpecialFiles::Refuse ? O_NONBLOCK : 0;
    const FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | blocking));
    if (file.get() < 0)
        return systemError(ImportReason::CannotOpen, errno);
    struct stat info {};
    if (fstat(file.get(), &info) != 0)
        return systemError(ImportReason::CannotRead, errno);
    if (S_ISDIR(info.st_mode))
        return ImportError(ImportReason::IsAFolder);
    const bool regular = S_ISREG(info.st_mode);
    if (!regular && special == SpecialFiles::Refuse)
        return ImportError(ImportReason::NotARegularFile);
    // Reads of a regular file wait for the disk, as they should.
    if (blocking && fcntl(file.get(), F_SETFL, fcntl(file.get(), F_GETFL) & ~O_NONBLOCK) != 0)
        return systemError(ImportReason::CannotRead, errno);

    std::string content;
    if (regular)
        content.reserve(std::min<std::size_t>(static_cast<std::size_t>(info.st_size), MaxSongFileBytes));
    std::array<char, ReadChunkBytes> chunk;
    for (;;) {
        const ssize_t got = read(file.get(), chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return systemError(ImportReason::CannotRead, errno);
        if (got == 0)
            return content;
        if (content.size() + static_cast<std::size_t>(got) > MaxSongFileBytes)
            return ImportError(ImportReason::TooLarge, {MaxSongFileBytes});
        content.append(chunk.data(), static_cast<std::size_t>(got));
    }
}

} // namespace kelvane
