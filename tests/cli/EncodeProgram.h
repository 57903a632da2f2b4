// kelvane-encode as its tests run it, and the example tune they give it.
#pragma once

#include <string>

namespace kelvane::testing {

inline const std::string Encoder = KELVANE_ENCODE_PROGRAM;
inline const std::string Example = std::string(KELVANE_EXAMPLES_DIR) + "/two-tigers.txt";

} // namespace kelvane::testing
