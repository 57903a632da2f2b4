#include "StandardOutput.h"

#include "ExitStatus.h"
#include "WriteAll.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kelvane::cli {

StandardOutput::StandardOutput() {
    if (fcntl(STDOUT_FILENO, F_GETFD) >= 0)
        return;
    errno_ = EBADF;
    // Number 1 is the lowest free one, unless standard input is closed too: then both are filled.
    if (open("/dev/null", O_WRONLY) == STDIN_FILENO)
        dup2(STDIN_FILENO, STDOUT_FILENO);
}

void StandardOutput::write(std::string_view bytes) {
    if (errno_ == 0)
        errno_ = writeAll(STDOUT_FILENO, bytes);
}

std::optional<std::string> StandardOutput::error() const {
    if (errno_ == 0)
        return std::nullopt;
    return std::strerror(errno_);
}

std::optional<std::string> StandardOutput::close() {
    // Some file systems (NFS, FUSE) report a failed write only when the file is closed.
    if (::close(STDOUT_FILENO) != 0 && errno_ == 0 && errno != EINTR)
        errno_ = errno;
    return error();
}

int printAndClose(StandardOutput& out, std::string_view text, const char* program) {
    out.write(text);
    if (const std::optional<std::string> failure = out.close()) {
        std::fprintf(stderr, "%s: write error: %s\n", program, failure->c_str());
        return ExitWriteError;
    }
    return 0;
}

} // namespace kelvane::cli
