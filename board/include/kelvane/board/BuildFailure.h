// Why a board's program was not built, or not proven.
#pragma once

#include <string>

namespace kelvane::board {

struct BuildFailure {
    enum class Kind {
        CompilerMissing,  // SDCC is not installed
        SimulatorMissing, // ucsim's s51 is not installed (for a proof)
        Unprepared,       // the data folder's files or a temporary folder are missing
        CompileFailed,    // SDCC refused the program
        DoesNotFit,       // the program needs more flash or RAM than the chip has
        SimulationFailed, // the simulator did not run the program to its end
        ProofTooLong,     // the tunes play longer than the proof follows
        Cancelled,
    };

    Kind kind = Kind::CompileFailed;
    std::string message; // one or more lines, without the program's name
};

} // namespace kelvane::board
