#include "FileIdentity.h"

#include <sys/stat.h>

namespace kelvane::cli {

std::optional<FileIdentity> identityOfPath(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return FileIdentity{info.st_dev, info.st_ino};
}

} // namespace kelvane::cli
