#include "kelvane/board/DataFolder.h"

#include <filesystem>

namespace kelvane::board {

std::string installedDataFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // Without /proc (a chroot or a container that has none), the folder it is installed to.
    if (error || program.empty())
        return KELVANE_INSTALLED_DATADIR;
    return (program.parent_path().parent_path() / "share" / "kelvane").string();
}

} // namespace kelvane::board
