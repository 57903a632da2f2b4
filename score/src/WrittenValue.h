// How printed jianpu writes a note's value: the plain digit is a quarter; lines under it halve it, dashes
// after it add a beat each, a dot after it adds half.
#pragma once

#include "kelvane/score/TuneMusic.h"

namespace kelvane::score {

struct WrittenValue {
    int underlines = 0;           // 1 an eighth, 2 a sixteenth
    bool augmentationDot = false; // a dotted quarter or shorter; longer dotted values take dashes
    int furtherBeats = 0;         // dashes after a note, further 0s after a rest
};

WrittenValue writtenValue(const MusicNote& note);

// The mark that made a further beat: the "-" that lengthened the note to it, or the "(.)" whose half
// it is.
const SourceSpan& furtherBeatSource(const MusicNote& note, int beat);

} // namespace kelvane::score
