#pragma once

#include "MeasureMarks.h"
#include "kelvane/import/ParseResult.h"

#include <cstddef>
#include <vector>

namespace kelvane {

// A score whose repeats play more bars than this is refused: it bounds the unrolled song.
inline constexpr std::size_t MaxPlayedMeasures = std::size_t{1} << 16;

// The measures (by index) in the order a notation program plays them. A repeat sign goes back to
// the last forward sign before it, or to the start, until the section has been played the times it
// gives, or as often as its endings need (twice without either). An ending is played on the passes
// it is numbered for. D.C. and D.S. jump once each; after a jump repeats are not played again, of
// each run of endings the last is played, To Coda goes on at the coda and Fine ends the piece.
ParseResult<std::vector<std::size_t>> playOrder(const std::vector<MeasureMarks>& measures);

} // namespace kelvane
