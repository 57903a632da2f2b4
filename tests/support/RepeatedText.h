// Long texts for tests: a piece written many times over.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvane::testing {

// The piece written the given number of times, one after another.
std::string repeated(std::string_view piece, std::size_t times);

} // namespace kelvane::testing
