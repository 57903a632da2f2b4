#include "InputText.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace kelvane::cli {

InputText::~InputText() {
    if (mapped_)
        munmap(const_cast<char*>(mapped_), mappedSize_);
}

bool InputText::load(const std::string& path) {
    const int fd = path.empty() ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    bool loaded = false;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        void* at = mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ,
                        MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (at != MAP_FAILED) {
            mapped_ = static_cast<const char*>(at);
            mappedSize_ = static_cast<std::size_t>(info.st_size);
            loaded = true;
        }
    }
    if (!loaded)
        loaded = readStream(fd);
    const int error = errno;
    if (fd != STDIN_FILENO)
        close(fd);
    errno = error;
    return loaded;
}

bool InputText::readStream(int fd) {
    std::vector<char> chunk(1 << 20);
    for (;;) {
        const ssize_t got = read(fd, chunk.data(), chunk.size());
        if (got == 0)
            return true;
        if (got < 0 && errno != EINTR)
            return false;
        if (got > 0)
            read_.append(chunk.data(), static_cast<std::size_t>(got));
    }
}

} // namespace kelvane::cli
