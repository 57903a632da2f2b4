// The programs a board's image is built and proven with: SDCC and ucsim's s51 simulator.
#pragma once

#include "kelvane/board/BuildFailure.h"

#include <optional>
#include <string>

namespace kelvane::board {

struct Toolchain {
    // The Debian packages they come in, for the messages that ask for them.
    static constexpr const char* CompilerPackage = "sdcc";
    static constexpr const char* SimulatorPackage = "sdcc-ucsim";

    std::optional<std::string> sdcc;
    std::optional<std::string> s51;

    // Both as found in PATH.
    static Toolchain find();

    static BuildFailure compilerMissing();
    static BuildFailure simulatorMissing();
};

} // namespace kelvane::board
