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

    // The values the message is made of, for a window that words it in a language of its own.
    enum class Cause {
        Stated,              // the kind says it all
        DataUnreadable,      // subject: the data folder whose files cannot be read
        NoTemporaryFolder,   // systemError
        TemporaryFile,       // subject: the file's name; systemError
        CompilerNotStarted,  // systemError
        CompilerTimedOut,    // number: seconds
        CompilerRefused,     // number: SDCC's exit status; toolOutput: its own words
        CompilerCrashed,     // number: the signal that ended SDCC; toolOutput
        FileSizeLimit,       // SDCC's files cut short; number: the limit in bytes; toolOutput
        TemporaryFolderFull, // SDCC's files cut short; number: bytes free; toolOutput
        RamShortage,         // number: bytes of internal RAM; toolOutput
        CompilerOutput,      // subject: the file of SDCC's that cannot be read
        MusicTooLong,        // number: minutes the tunes play; limit: minutes the proof follows
        SimulatorNotRun,     // systemError when the system said why
        SimulatorTimedOut,   // number: seconds
        SimulatorHung,       // number: seconds
        RecordingTooLong,    // number: MiB
    };

    Kind kind = Kind::CompileFailed;
    std::string message; // one or more lines, without the program's name, in English
    Cause cause = Cause::Stated;
    std::string subject{};
    int systemError = 0; // errno
    long long number = 0;
    long long limit = 0;
    std::string toolOutput{};
};

} // namespace kelvane::board
