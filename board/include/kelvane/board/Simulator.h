// Runs a firmware image in ucsim's 8051 simulator (s51), recording pins of port bits. The recording
// comes through a pipe and is read while the simulator writes it.
#pragma once

#include "kelvane/board/PinTrace.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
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

    // Each change of a recorded pin as the simulator makes it, in time order: the pin's index in
    // pinBits, and the change. Returning false ends the run. Without it the changes are gathered in
    // SimulatorRun::pins.
    std::function<bool(std::size_t pin, const PinEdge& edge)> onEdge{};
    // The recording is cut off (SimulatorRun::End::RecordingTooLong) past this many bytes.
    std::uint64_t recordingLimit = std::uint64_t{1} << 30;
};

struct SimulatorRun {
    enum class End {
        Finished,         // ran until the firmware stopped it, the breakpoint or the instruction limit
        Stopped,          // onEdge wanted no more
        Cancelled,        // by SimulatorSetup::cancel
        TimedOut,         // still running after the time limit
        Hung,             // it did no work for SimulatorRun::HungAfter
        RecordingTooLong, // past SimulatorSetup::recordingLimit
    };
    // A simulator that uses no processor time for this long is stuck (stopped, or waiting on
    // something that never comes).
    static constexpr std::chrono::seconds HungAfter{30};

    End end = End::Finished;
    std::string output;         // what the simulator printed
    bool stoppedItself = false; // the firmware reached its end: stopped the simulator, or the breakpoint
    bool cancelled = false;
    std::vector<PinTrace> pins; // in the order of pinBits, without onEdge; the end and the
                                // initial levels with it too
    int xramByte = -1;          // the byte asked for, -1 when it could not be read
};

// Why a simulation could not be run, or not followed to its end.
struct SimulationError : std::runtime_error {
    enum class Cause { NotRun, TimedOut, Hung, RecordingTooLong };
    SimulationError(const std::string& what, Cause cause, int systemError = 0, long long number = 0)
        : std::runtime_error(what), cause(cause), systemError(systemError), number(number) {}

    Cause cause;
    int systemError;  // errno, when the system said why
    long long number; // seconds, or MiB of recording
};

// Throws SimulationError when the simulation cannot be set up or the simulator cannot be started.
SimulatorRun simulate(const SimulatorSetup& setup);

} // namespace kelvane::board
