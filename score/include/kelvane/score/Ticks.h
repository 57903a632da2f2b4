// Musical time in the score: the shortest value the notation writes, a dotted sixteenth, is three ticks.
#pragma once

namespace kelvane::score {

using Ticks = int;

inline constexpr Ticks TicksPerWhole = 32;
inline constexpr Ticks TicksPerQuarter = TicksPerWhole / 4;

} // namespace kelvane::score
