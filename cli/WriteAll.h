// Writing a whole byte string to a file descriptor.
#pragma once

#include <string_view>

namespace kelvane::cli {

// Writes every byte, going on after interruptions and short writes; 0, or the errno of the failure.
int writeAll(int fd, std::string_view bytes);

} // namespace kelvane::cli
