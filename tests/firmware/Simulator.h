// Runs a test firmware in ucsim's 8051 simulator, recording pins of port bits.
#pragma once

#include "PinTrace.h"

#include <string>
#include <vector>

namespace kelvane::testing {

struct SimulatorSetup {
    std::string firmware;     // the .ihx file
    std::string cpu;          // s51's -t: "C52", or "51" for a plain 8051
    double crystalHz = 0;     // s51's -X
    std::vector<int> pinBits; // bit addresses, e.g. 0x95 for P1.5
    int xramByteToRead = -1;  // an external RAM byte the firmware leaves a result in
};

struct SimulatorRun {
    std::string output;         // what the simulator printed
    bool stoppedItself = false; // the firmware reached its end and stopped the simulator
    std::vector<PinTrace> pins; // in the order of pinBits
    int xramByte = -1;          // the byte asked for, -1 when it could not be read
};

SimulatorRun simulate(const SimulatorSetup& setup);

} // namespace kelvane::testing
