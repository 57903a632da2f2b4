/*
 * Makes a uniquely named build folder under TMPDIR or /tmp, writes files into it and removes it
 * with its contents on destruction. A failed creation leaves path_ empty and the reason in
 * problem_ and systemError_. write and roomProblem build on path_, so they need a creation that
 * succeeded. After a failure, roomProblem tells whether the file size limit or a nearly full disk
 * may explain it.
 */
#include "kelvane/board/TemporaryFolder.h"

#include "kelvane/encoding/TerminalQuoting.h"

#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace kelvane::board {
namespace {

// Less room than SDCC's files for a program of the player take.
constexpr unsigned long long LittleRoomBytes = 1 << 20;

} // namespace

TemporaryFolder::TemporaryFolder() {
    const char* base = std::getenv("TMPDIR");
    base_ = base && *base ? base : "/tmp";
    std::string pattern = base_ + "/kelvane-build-XXXXXX";
    // mkdtemp replaces the six X's in place, so pattern then holds the real folder name.
    if (mkdtemp(pattern.data()))
        path_ = pattern;
    else {
        systemError_ = errno;
        problem_ = "cannot make a temporary folder in " + terminalQuoted(base_) + ": " + std::strerror(errno);
    }
}

TemporaryFolder::~TemporaryFolder() {
    if (!path_.empty()) {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
}

std::optional<std::string> TemporaryFolder::write(const std::string& name, const std::string& content) const {
    std::ofstream out(path_ + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    // Closing flushes the buffer, so a full disk may show only here; the stream is tested
    // afterwards.
    out.close();
    if (!out)
        return std::strerror(errno ? errno : EIO);
    return std::nullopt;
}

std::optional<RoomProblem> TemporaryFolder::roomProblem() const {
    // A write past the limit stops there: the file is left exactly as large as the limit.
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(path_, error))
            if (const auto size = entry.file_size(error); !error && size >= limit.rlim_cur)
                return RoomProblem{
                    RoomProblem::Kind::FileSizeLimit, limit.rlim_cur,
                    "files in the temporary folder reached the file size limit (ulimit -f) of " +
                        std::to_string(limit.rlim_cur) + " bytes"};
    }
    struct statvfs fileSystem {};
    if (statvfs(path_.c_str(), &fileSystem) != 0)
        return std::nullopt;
    // What this program may still write: root may use the blocks kept back for it.
    const unsigned long long blocks = geteuid() == 0 ? fileSystem.f_bfree : fileSystem.f_bavail;
    // Block counts are in units of f_frsize: 200 blocks of 4096 bytes give 819200, below the
    // 1048576 of LittleRoomBytes, and are reported.
    const unsigned long long free = blocks * fileSystem.f_frsize;
    if (free >= LittleRoomBytes)
        return std::nullopt;
    return RoomProblem{RoomProblem::Kind::AllButFull, free,
                       "the temporary folder " + terminalQuoted(base_) + " is all but full: " +
                           std::to_string(free) + " bytes free (TMPDIR may name a folder with room)"};
}

} // namespace kelvane::board
