// What SDCC made of a board's program: the code image, the internal RAM it takes, and where the
// program's rounds of tunes begin and end; and how that fits the board's chip.
#pragma once

#include "kelvane/board/Board.h"
#include "kelvane/board/BuildFailure.h"
#include "kelvane/board/HexImage.h"
#include "kelvane/board/TemporaryFolder.h"

#include <atomic>
#include <string>
#include <variant>

namespace kelvane::board {

struct FirmwareImage {
    HexImage hex;
    int ramBytes = 0;   // internal RAM below the stack: register bank, variables, bits
    int stackBytes = 0; // internal RAM left above them for the stack
    int roundStart = 0; // code address where each round of tunes begins
    int tunesEnd = 0;   // code address where the program rests once every tune has played

    int codeBytes() const { return hex.end(); }
};

// SDCC's build of the program main.c in the folder that holds its sources, for the board's memories.
std::variant<FirmwareImage, BuildFailure> compileFirmware(const std::string& sdcc,
                                                          const TemporaryFolder& folder, const Board& board,
                                                          const std::atomic<bool>* cancel);

// A program's needs against its chip.
struct ChipFit {
    // The deepest the stack goes: the player's interrupts on top of the calls of Play, 25 bytes
    // measured in the simulator with either tone timer, and a margin.
    static constexpr int StackNeeded = 32;

    int codeBytes = 0;
    int flashBytes = 0;
    int ramBytes = 0;
    int ramCapacity = 0;
    int stackBytes = 0;
    int notes = 0; // in all the tunes

    ChipFit(const FirmwareImage& image, const Board& board, int noteCount);

    bool codeFits() const { return codeBytes <= flashBytes; }
    bool stackFits() const { return stackBytes >= StackNeeded; }
    bool fits() const { return codeFits() && stackFits(); }
    // Notes that must go for the code to fit, each note being two bytes; more than notes when the
    // program does not fit even without them.
    int notesToRemove() const { return codeFits() ? 0 : (codeBytes - flashBytes + 1) / 2; }
    // What does not fit, with the figures; empty when it all fits.
    std::string problem(const std::string& chip) const;
};

} // namespace kelvane::board
