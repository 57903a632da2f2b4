// A file recognised whatever name, link or descriptor reaches it.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace kelvane::cli {

// A file as the system knows it: its device and inode.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;

    bool operator==(const FileIdentity&) const = default;
};

// The file a path names, following symbolic links, or nothing when the path names no file.
std::optional<FileIdentity> identityOfPath(const std::string& path);

} // namespace kelvane::cli
