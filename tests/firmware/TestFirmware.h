// What the player's test programs share with the tests that run them.
#pragma once

#include "kelvane/board/Simulator.h"

#include <string>
#include <vector>

namespace kelvane::testing {

// Where a test program leaves its result byte in external RAM: for most, how many tunes left timers
// or interrupts changed.
constexpr int ResultAddress = 0x0100;

// Where the player's test programs are.
inline const std::string TestsDir = KELVANE_PLAYER_TESTS_DIR;

// The image of a test firmware this build compiled.
inline std::string testFirmware(const std::string& name) {
    return std::string(KELVANE_FIRMWARE_DIR) + "/" + name + ".ihx";
}

// Runs a test program's image until it stops the simulator itself, and reads its result byte.
inline board::SimulatorRun simulateTestProgram(const std::string& image, const std::string& cpu,
                                               double crystalHz, const std::vector<int>& pinBits) {
    board::SimulatorSetup setup;
    setup.simulator = KELVANE_S51;
    setup.firmware = image;
    setup.cpu = cpu;
    setup.crystalHz = crystalHz;
    setup.pinBits = pinBits;
    setup.xramByteToRead = ResultAddress;
    return board::simulate(setup);
}

} // namespace kelvane::testing
