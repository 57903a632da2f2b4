// Runs a firmware image in ucsim's 8051 simulator (s51), recording pins of port bits.
#pragma once

#include "kelvane/board/PinTrace.h"

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace kelvane::board {

struct SimulatorSetup {
    std::string simulator{};    // the s51 program
    std::string firmware{};     // the image, Intel HEX (.ihx or .hex)
    std::string cpu{};          // s51's -t: "C52", or "51" for a plain 8051
    double crystalHz = 0;       // s51's -X
    std::vector<int> pinBits{}; // bit addresses, e.g. 0x95 for P1.5
    int xramByteToRead = -1;    // an external RAM byte the firmware leaves a result in

    // How the run ends. A test firmware stops the simulator itself through its interface at 0xFFFF;
    // a board's program reaches a code address (after so many visits), within a number of
    // instructions.
    struct Breakpoint {
        int address = 0;
        int hits = 1;
        long long instructionLimit = 0;
    };
    std::optional<Breakpoint> stopAt{};
    std::chrono::milliseconds timeLimit{300'000};
    const std::atomic<bool>* cancel = nullptr;
};

struct SimulatorRun {
    std::string output;         // what the simulator printed
    bool stoppedItself = false; // the firmware reached its end: stopped the simulator, or the breakpoint
    bool cancelled = false;
    std::vector<PinTrace> pins; // in the order of pinBits
    int xramByte = -1;          // the byte asked for, -1 when it could not be read
};

// Throws std::runtime_error when the simulator leaves no recording to read.
SimulatorRun simulate(const SimulatorSetup& setup);

} // namespace kelvane::board
