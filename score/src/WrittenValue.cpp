#include "WrittenValue.h"

namespace kelvane::score {
namespace {

constexpr int QuarterExponent = 2;

// Further beats of an undotted value: a half has one, a whole three.
int furtherBeatsOf(int exponent) { return exponent < QuarterExponent ? (4 >> exponent) - 1 : 0; }

} // namespace

WrittenValue writtenValue(const MusicNote& note) {
    const int exponent = note.exponent();
    if (exponent < QuarterExponent)
        return {0, false, note.ticks() / TicksPerQuarter - 1};
    return {exponent - QuarterExponent, note.dotted(), 0};
}

const SourceSpan& furtherBeatSource(const MusicNote& note, int beat) {
    // Lengthening never goes past a whole note, so each "-" that took effect halved the exponent once.
    const int written = note.exponent() + static_cast<int>(note.lengthenings);
    for (std::size_t mark = 0; mark < note.lengthenings; ++mark)
        if (beat < furtherBeatsOf(written - static_cast<int>(mark) - 1))
            return note.lengthenMarks[mark];
    return note.dotted() ? note.dotMark : note.token;
}

} // namespace kelvane::score
