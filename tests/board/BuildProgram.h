// kelvane-build as its tests run it, and the short tune most of them build.
#pragma once

#include <string>

namespace kelvane::testing {

inline const std::string Builder = KELVANE_BUILD_PROGRAM;
inline const std::string Short = " 1_, 5_, .1__,";

} // namespace kelvane::testing
