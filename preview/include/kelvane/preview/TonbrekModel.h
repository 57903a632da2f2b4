// What the Tonbrek player makes of a tune, worked out with the player's own settings, tables and
// integer arithmetic (read from its header) for the board's crystal, so a preview is exactly as in
// or out of tune and time as the board.
#pragma once

#include "kelvane/encoding/NoteCodeBuffer.h"
#include "kelvane/preview/PlayOptions.h"

#include <vector>

namespace kelvane::preview {

struct ModelNote {
    double frequencyHz = 0; // of the square wave on the pin; 0 while silent (a rest)
    double soundingSeconds = 0;
    double silenceSeconds = 0;
};

// The notes up to the closing pair. The options must be in range (playOptionsError).
std::vector<ModelNote> modelTune(const NoteCodeBuffer& tune, const PlayOptions& options);

// How long one machine cycle, the unit the player times everything in, lasts with this crystal.
double machineCycleSeconds(int crystalHz);

} // namespace kelvane::preview
