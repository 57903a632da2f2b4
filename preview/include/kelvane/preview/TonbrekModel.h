// What the Tonbrek player makes of a tune, worked out with the player's own settings, tables and
// integer arithmetic (read from its header) for the board's crystal, so a preview is exactly as in
// or out of tune and time as the board.
#pragma once

#include "kelvane/encoding/NoteCodeBuffer.h"
#include "kelvane/preview/PlayOptions.h"

#include <cstdint>
#include <vector>

namespace kelvane::preview {

// A note as the player times it, in machine cycles: the tone's period (0 for a rest), toggled at
// each half, the long half first; then its sounding and silent parts, each timed from the overflow
// that began it.
struct PlayerNote {
    std::uint32_t periodCycles = 0;
    std::uint32_t soundingCycles = 0;
    std::uint32_t silenceCycles = 0;

    std::uint32_t longHalf() const { return (periodCycles + 1) / 2; }
    std::uint32_t shortHalf() const { return periodCycles / 2; }
    std::uint32_t valueCycles() const { return soundingCycles + silenceCycles; }
};

struct ModelNote {
    double frequencyHz = 0; // of the square wave on the pin; 0 while silent (a rest)
    double soundingSeconds = 0;
    double silenceSeconds = 0;
};

// The notes up to the closing pair, in machine cycles. The options must be in range
// (playOptionsError).
std::vector<PlayerNote> playerNotes(const NoteCodeBuffer& tune, const PlayOptions& options);

// The same in seconds and hertz.
std::vector<ModelNote> modelTune(const NoteCodeBuffer& tune, const PlayOptions& options);

// How long one machine cycle, the unit the player times everything in, lasts with this crystal.
double machineCycleSeconds(int crystalHz);

} // namespace kelvane::preview
