/*
 * Looks up the compiler sdcc and the simulator s51 on the path, and builds the failures that
 * report either one missing, each with its own kind and the Debian package to install.
 */
#include "kelvane/board/Toolchain.h"

#include "kelvane/board/ChildProcess.h"

namespace kelvane::board {

Toolchain Toolchain::find() { return {findOnPath("sdcc"), findOnPath("s51")}; }

BuildFailure Toolchain::compilerMissing() {
    return {BuildFailure::Kind::CompilerMissing,
            std::string("SDCC, the 8051 compiler, is not installed: install the Debian package ") +
                CompilerPackage};
}

BuildFailure Toolchain::simulatorMissing() {
    return {BuildFailure::Kind::SimulatorMissing,
            std::string("the 8051 simulator s51 is not installed: install the Debian package ") +
                SimulatorPackage};
}

} // namespace kelvane::board
