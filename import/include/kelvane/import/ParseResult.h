#pragma once

#include "kelvane/import/ImportError.h"

#include <variant>

namespace kelvane {

// What a reader returns instead of throwing: what it read, or why it could not, and where when that helps.
template <typename T> using ParseResult = std::variant<T, ImportError>;

} // namespace kelvane
