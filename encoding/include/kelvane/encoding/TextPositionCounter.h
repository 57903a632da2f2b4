// Line and column of a place in a text that is read piece by piece.
#pragma once

#include "kelvane/encoding/NotationEncoder.h"

namespace kelvane {

// Counts lines and columns as textPositionOf does, over pieces that continue each other.
class TextPositionCounter {
public:
    // Moves the position over the next piece of the text.
    void advance(NotationText piece);

    // The position just after the pieces counted so far.
    TextPosition position() const { return position_; }

private:
    TextPosition position_;
    bool afterCarriageReturn_ = false; // a line feed right after it ends no further line
};

} // namespace kelvane
