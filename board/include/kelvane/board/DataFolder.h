// Where the installed data lives: the boards file, the program's fixed files and the player header.
#pragma once

#include <string>

namespace kelvane::board {

inline constexpr const char* BoardsFileName = "boards.conf";

// share/kelvane beside the running program's bin folder: /usr/share/kelvane for /usr/bin/kelvane-build,
// and the build tree's share/kelvane for a program not yet installed; the installed folder when the
// running program cannot be found.
std::string installedDataFolder();

} // namespace kelvane::board
