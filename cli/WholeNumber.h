// Whole numbers given on the command line.
#pragma once

#include <optional>
#include <string_view>

namespace kelvane::cli {

// The text as a whole number from first to last, or nothing when it is anything else.
std::optional<int> wholeNumberIn(std::string_view text, int first, int last);

} // namespace kelvane::cli
