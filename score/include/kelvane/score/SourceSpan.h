// Where in the notation text something drawn comes from.
#pragma once

#include "kelvane/encoding/NotationEncoder.h"

#include <cstddef>

namespace kelvane::score {

// A token's stretch of the text in bytes, as the reader found it, and where it begins as line and column.
struct SourceSpan {
    std::size_t offset = 0;
    std::size_t end = 0;
    TextPosition position;

    bool empty() const { return end == offset; }
};

} // namespace kelvane::score
