// The proof before flashing: the image runs in the 8051 simulator with the board's crystal and chip,
// the beeper pin is recorded, and every note is held against equal temperament and its value in the
// notation.
#pragma once

#include "kelvane/board/FirmwareImage.h"
#include "kelvane/board/FirmwareProgram.h"
#include "kelvane/board/PinMeasure.h"
#include "kelvane/board/PlayerModel.h"

#include <atomic>
#include <string>
#include <vector>

namespace kelvane::board {

struct Verification {
    static constexpr double PitchLimit = 0.005; // of the equal-tempered frequency
    static constexpr double LengthLimit = 0.01; // of the note's value

    bool finished = false;           // the tunes ended (a looping program: came round again) in time
    std::vector<std::string> faults; // notes not played as written, the pin moving when it should rest
    Worst worst;                     // against music, over every sounding note
    std::vector<MeasuredNote> notes; // as the pin shows them, in the order they played

    bool proven() const;
    // "pitch within 0.36%, lengths within 0.20%"
    std::string figures() const;
    // What is wrong, a line each; empty when proven.
    std::vector<std::string> problems() const;
};

// Runs the image (an Intel HEX file) of the program in s51 until its tunes have played once, and
// measures the beeper pin. The player's settings come from its header.
Verification verifyFirmware(const std::string& s51, const std::string& imagePath, const FirmwareImage& image,
                            const FirmwareProgram& program, const PlayerSettings& player,
                            const std::atomic<bool>* cancel);

} // namespace kelvane::board
