// The proof before flashing: the image runs in the 8051 simulator with the board's crystal and chip,
// the beeper pin is followed note by note while the simulator records it, and every note is held
// against what the player makes of it and against equal temperament and its value in the notation.
#pragma once

#include "kelvane/board/FirmwareImage.h"
#include "kelvane/board/FirmwareProgram.h"
#include "kelvane/board/PinMeasure.h"
#include "kelvane/board/PlayerModel.h"
#include "kelvane/board/TuneFollower.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace kelvane::board {

struct Verification {
    static constexpr double PitchLimit = 0.005; // of the equal-tempered frequency
    static constexpr double LengthLimit = 0.01; // of the note's value
    static constexpr double TempoLimit = 0.001; // of the time from a tune's first note to its last
    // The longest music the proof follows: an hour takes minutes in the simulator.
    static constexpr double MaxMusicSeconds = 3600;

    bool finished = false;           // the tunes ended (a looping program: came round again) in time
    std::vector<std::string> faults; // notes not played as the player plays them, the pin moving at rest
    Worst worst;                     // against music, over every sounding note
    TempoDrift drift;                // the tune that drifts furthest from the music's tempo
    std::vector<MeasuredNote> notes; // as the pin shows them, in the order they played
    PinTrace start;                  // the beeper pin from the reset to the first note's start

    bool proven() const;
    // "pitch within 0.36%, lengths within 0.20%, tempo within 0.01% (0.22 ms early over 1:08.2)"
    std::string figures() const;
    // What is wrong, a line each; empty when proven.
    std::vector<std::string> problems() const;
};

// The share as a percentage for "within": two decimals rounded up, and never "0.00%", which would
// promise more than a recording of whole machine cycles resolves.
std::string percentBound(double share);

// How long the program's tunes play, once each, as the music asks.
double musicSeconds(const FirmwareProgram& program, const PlayerSettings& player);

// How far the proof has come: notes and rests followed, of all the tunes hold.
using ProofProgress = std::function<void(std::size_t followed, std::size_t all)>;

// Runs the image (an Intel HEX file) of the program in s51 until its tunes have played once, and
// follows the beeper pin. The player's settings come from its header. Throws SimulationError when
// the simulator cannot run it to the end: it cannot be started, hangs, takes too long or records far
// more than the tunes ask.
Verification verifyFirmware(const std::string& s51, const std::string& imagePath, const FirmwareImage& image,
                            const FirmwareProgram& program, const PlayerSettings& player,
                            const std::atomic<bool>* cancel, const ProofProgress& progress = {});

} // namespace kelvane::board
