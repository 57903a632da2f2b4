#pragma once

#include <optional>
#include <string>

namespace kelvane::preview {

// The arguments of the player's Play call besides the tune, and the board's crystal.
struct PlayOptions {
    static constexpr int MaxKey = 11;   // semitones up, from 0
    static constexpr int MinOctave = 1; // 1 down, 2 as written, 3 up
    static constexpr int MaxOctave = 3;
    static constexpr int MaxSpeed = 1200; // quarter notes a minute, from 1: the player's TONBREK_SPEED_MAX
    static constexpr int SampleTuneSpeed = 120;       // the speed the player's sample tunes use
    static constexpr int DefaultCrystalHz = 12000000; // the player's TONBREK_CRYSTAL_HZ
    static constexpr int MinCrystalHz = 6000000;      // the range the player accepts
    static constexpr int MaxCrystalHz = 24000000;
    // Eighths of its value an ordinary note sounds before the rest of it is silence: the player's
    // TONBREK_SOUNDING_EIGHTHS.
    static constexpr int OrdinarySoundingEighths = 7;

    int key = 0;
    int octave = 2;
    int speed = SampleTuneSpeed;
    int crystalHz = DefaultCrystalHz;
};

// Why the options are out of the player's range, or nothing when they are in it.
std::optional<std::string> playOptionsError(const PlayOptions& options);

} // namespace kelvane::preview
