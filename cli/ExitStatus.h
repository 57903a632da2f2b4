// Exit statuses the command-line programs share; 1 is each program's own "nothing to give".
#pragma once

namespace kelvane::cli {

constexpr int ExitMisuse = 2;     // misuse, or an input that cannot be read
constexpr int ExitWriteError = 3; // an output that cannot be written

} // namespace kelvane::cli
