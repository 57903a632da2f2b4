#include "kelvane/board/FirmwareVerification.h"

#include "kelvane/board/Simulator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace kelvane::board {
namespace {

constexpr int CyclesPerMachineCycle = 12;
// The simulation may take this much longer than the tunes before the program counts as stuck: Play's
// own set-up between tunes, and the start-up before the first.
constexpr double SpareShare = 0.05;
constexpr double SpareSeconds = 0.5;
// Wall-clock time allowed: the simulator runs about ten times faster than the board, a few times
// slower than that on a busy machine.
constexpr double WallSecondsPerSecond = 10;
constexpr double WallSecondsAtLeast = 60;
// The recording of one change of the pin takes about 25 bytes; one that outgrows this many bytes for
// each change the tunes ask is cut off.
constexpr double RecordingBytesPerEdge = 64;
// The edges kept from the reset until the first note: the pin settling at its idle level.
constexpr std::size_t StartEdges = 16;

std::string percent(double share) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%%", share * 100);
    return text;
}

std::string clock(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%d:%04.1f", static_cast<int>(seconds / 60),
                  seconds - 60 * static_cast<int>(seconds / 60));
    return text;
}

std::vector<NamedCall> callsOf(const FirmwareProgram& program) {
    std::vector<NamedCall> calls;
    for (const ProgramTune& tune : program.tunes())
        calls.push_back({tune.label,
                         {{tune.notes.used().begin(), tune.notes.used().end()},
                          tune.play.key,
                          tune.play.octave,
                          tune.play.speed}});
    return calls;
}

// Throws what kept the simulator from the end of the tunes.
void throwIfCutShort(SimulatorRun::End end, const SimulatorSetup& setup) {
    using Cause = SimulationError::Cause;
    switch (end) {
    case SimulatorRun::End::TimedOut: {
        const long long seconds = setup.timeLimit.count() / 1000;
        throw SimulationError("the simulator did not finish within " + std::to_string(seconds) + " s",
                              Cause::TimedOut, 0, seconds);
    }
    case SimulatorRun::End::Hung: {
        const long long seconds = SimulatorRun::HungAfter.count();
        throw SimulationError("the simulator hung: it did no work for " + std::to_string(seconds) + " s",
                              Cause::Hung, 0, seconds);
    }
    case SimulatorRun::End::RecordingTooLong: {
        const auto mebibytes = static_cast<long long>(setup.recordingLimit >> 20);
        throw SimulationError("the simulator's recording of the pin outgrew " + std::to_string(mebibytes) +
                                  " MiB, far more than the tunes ask",
                              Cause::RecordingTooLong, 0, mebibytes);
    }
    default:
        return;
    }
}

} // namespace

bool Verification::proven() const {
    return finished && faults.empty() && !notes.empty() && worst.pitch <= PitchLimit &&
           worst.timing <= LengthLimit && std::abs(drift.share) <= TempoLimit;
}

std::string percentBound(double share) {
    constexpr double HundredthsPerWhole = 10000;
    return percent(std::max(1.0, std::ceil(share * HundredthsPerWhole - 1e-9)) / HundredthsPerWhole);
}

std::string Verification::figures() const {
    char drifted[64];
    std::snprintf(drifted, sizeof drifted, "%.2f ms %s over %s", std::abs(drift.seconds) * 1000,
                  drift.seconds > 0 ? "late" : "early", clock(drift.over).c_str());
    return "pitch within " + percentBound(worst.pitch) + ", lengths within " + percentBound(worst.timing) +
           ", tempo within " + percentBound(std::abs(drift.share)) + " (" + drifted + ")";
}

std::vector<std::string> Verification::problems() const {
    std::vector<std::string> problems = faults;
    if (notes.empty() && faults.empty())
        problems.emplace_back("no note sounded");
    if (worst.pitch > PitchLimit)
        problems.push_back("pitch off by " + percent(worst.pitch) + ", over " + percent(PitchLimit) + ": " +
                           worst.pitchWhere);
    if (worst.timing > LengthLimit)
        problems.push_back("length off by " + percent(worst.timing) + " of the note's value, over " +
                           percent(LengthLimit) + ": " + worst.timingWhere);
    if (std::abs(drift.share) > TempoLimit)
        problems.push_back("tempo off by " + percent(std::abs(drift.share)) + ", over " +
                           percent(TempoLimit) + ": " + drift.where);
    return problems;
}

double musicSeconds(const FirmwareProgram& program, const PlayerSettings& player) {
    double seconds = 0;
    for (const NamedCall& named : callsOf(program))
        for (const ExpectedNote& note : expectedNotes(named.call, player))
            seconds += note.valueSeconds();
    return seconds;
}

Verification verifyFirmware(const std::string& s51, const std::string& imagePath, const FirmwareImage& image,
                            const FirmwareProgram& program, const PlayerSettings& player,
                            const std::atomic<bool>* cancel, const ProofProgress& progress) {
    const Board& board = program.board();
    TuneFollower follower(callsOf(program), board.crystalHz, player);
    const double spareSeconds = musicSeconds(program, player) * (1 + SpareShare) + SpareSeconds;

    Verification verification;
    std::size_t shown = 0;
    if (progress)
        progress(0, follower.noteCount());
    SimulatorSetup setup{
        .simulator = s51,
        .firmware = imagePath,
        .cpu = board.chip.simulatorModel,
        .crystalHz = static_cast<double>(board.crystalHz),
        .pinBits = {board.beeper.bitAddress()},
        // Every instruction takes at least a machine cycle: as many instructions as the tunes take
        // cycles reach the end of a program that keeps time.
        .stopAt =
            SimulatorSetup::Breakpoint{
                program.loops() ? image.roundStart : image.tunesEnd, program.loops() ? 2 : 1,
                static_cast<long long>(spareSeconds * board.crystalHz / CyclesPerMachineCycle)},
        .timeLimit = std::chrono::milliseconds(
            static_cast<long long>(1000 * (WallSecondsAtLeast + WallSecondsPerSecond * spareSeconds))),
        .cancel = cancel,
        // Measured as a pin that rests at its idle level and leaves it to sound.
        .onEdge =
            [&](std::size_t, const PinEdge& edge) {
                if (verification.start.edges.size() < StartEdges)
                    verification.start.edges.push_back(edge);
                follower.edge(edge.seconds, edge.level != (board.beeperIdle == 1));
                if (progress && follower.notesFollowed() != shown)
                    progress(shown = follower.notesFollowed(), follower.noteCount());
                return !follower.lost();
            },
        .recordingLimit = static_cast<std::uint64_t>(
            RecordingBytesPerEdge * (2 * spareSeconds * board.crystalHz / CyclesPerMachineCycle / 100 + 1e5)),
    };
    const SimulatorRun run = simulate(setup);
    throwIfCutShort(run.end, setup);

    const PinTrace& pin = run.pins[0];
    follower.finish(pin.endSeconds, run.stoppedItself);
    verification.finished = run.stoppedItself;
    verification.faults = follower.faults();
    if (!run.stoppedItself && !follower.lost() && run.end == SimulatorRun::End::Finished)
        verification.faults.push_back(
            std::string(program.loops() ? "the tunes had not begun again" : "the tunes had not ended") +
            " after " + std::to_string(static_cast<int>(spareSeconds + 0.5)) + " s");
    verification.worst = follower.worst();
    verification.drift = follower.drift();
    verification.notes = follower.notes();
    if (progress)
        progress(follower.notesFollowed(), follower.noteCount());

    // The pin from the reset to the first note.
    verification.start.initialLevel = pin.initialLevel;
    const double firstNote = verification.notes.empty() ? pin.endSeconds : verification.notes.front().begin;
    std::erase_if(verification.start.edges, [&](const PinEdge& edge) { return edge.seconds >= firstNote; });
    verification.start.endSeconds = firstNote;
    return verification;
}

} // namespace kelvane::board
