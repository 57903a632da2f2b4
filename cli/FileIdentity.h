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

// The file an open descriptor refers to, or nothing when the descriptor is not open.
std::optional<FileIdentity> identityOfDescriptor(int fd);

} // namespace kelvane::cli
