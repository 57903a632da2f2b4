// The array text of a tune, written from the layout rules alone (no code shared with encoding/).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelvane::oracle {

// bytes: the notes' bytes and the closing pair 0, 0.
std::string writeArrayPlainly(const std::vector<std::uint8_t>& bytes, bool decimal);

} // namespace kelvane::oracle
