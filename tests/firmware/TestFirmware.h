// What the player's test programs share with the tests that run them.
#pragma once

#include "kelvane/board/Simulator.h"

#include <string>
#include <vector>

namespace kelvane::testing {

// Where the test firmware counts the tunes that left timers or interrupts changed.
constexpr int ChipMismatchesAddress = 0x0100;

// Runs a test firmware of this build until it stops the simulator itself.
inline board::SimulatorRun simulateTestFirmware(const std::string& name, const std::string& cpu,
                                                double crystalHz, const std::vector<int>& pinBits) {
    board::SimulatorSetup setup;
    setup.simulator = KELVANE_S51;
    setup.firmware = std::string(KELVANE_FIRMWARE_DIR) + "/" + name + ".ihx";
    setup.cpu = cpu;
    setup.crystalHz = crystalHz;
    setup.pinBits = pinBits;
    setup.xramByteToRead = ChipMismatchesAddress;
    return board::simulate(setup);
}

} // namespace kelvane::testing
