// kelvane-import as its tests run it.
#pragma once

#include <string>

namespace kelvane::testing {

inline const std::string Program = KELVANE_IMPORT_PROGRAM;

} // namespace kelvane::testing
