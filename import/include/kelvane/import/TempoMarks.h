#pragma once

#include "kelvane/import/Melody.h"

#include <vector>

namespace kelvane {

struct TempoMark {
    Sixteenths at = 0;
    double quartersPerMinute = 120;
};

// Sets the melody's tempo to the one in force at its first note (the first mark when none comes
// before it, 120 when there is none) and counts the later changes to another tempo before its end.
// The melody's notes must be picked already.
void applyTempoMarks(std::vector<TempoMark> marks, Melody& melody);

} // namespace kelvane
