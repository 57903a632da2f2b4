#include "kelvane/board/FirmwareVerification.h"

#include "kelvane/board/Simulator.h"

#include <cstdio>

namespace kelvane::board {
namespace {

constexpr int CyclesPerMachineCycle = 12;
// The simulation may take this much longer than the tunes before the program counts as stuck: Play's
// own set-up between tunes, and the start-up before the first.
constexpr double SpareShare = 0.05;
constexpr double SpareSeconds = 0.5;
// Wall-clock time allowed: the simulator runs a few times faster than the board on a busy machine.
constexpr double WallSecondsPerSecond = 40;
constexpr double WallSecondsAtLeast = 60;

std::string percent(double share) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%%", share * 100);
    return text;
}

} // namespace

bool Verification::proven() const {
    return finished && faults.empty() && !notes.empty() && worst.pitch <= PitchLimit &&
           worst.timing <= LengthLimit;
}

std::string Verification::figures() const {
    return "pitch within " + percent(worst.pitch) + ", lengths within " + percent(worst.timing);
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
    return problems;
}

Verification verifyFirmware(const std::string& s51, const std::string& imagePath, const FirmwareImage& image,
                            const FirmwareProgram& program, const PlayerSettings& player,
                            const std::atomic<bool>* cancel) {
    const Board& board = program.board();
    std::vector<NamedCall> calls;
    double seconds = 0;
    for (const ProgramTune& tune : program.tunes()) {
        const PlayCall call{{tune.notes.used().begin(), tune.notes.used().end()},
                            tune.play.key,
                            tune.play.octave,
                            tune.play.speed};
        for (const ExpectedNote& note : expectedNotes(call, player))
            seconds += note.valueSeconds();
        calls.push_back({tune.label, call});
    }
    const double spareSeconds = seconds * (1 + SpareShare) + SpareSeconds;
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
    };
    const SimulatorRun run = simulate(setup);

    Verification verification;
    verification.finished = run.stoppedItself;
    if (!run.stoppedItself) {
        verification.faults.push_back(
            std::string(program.loops() ? "the tunes had not begun again" : "the tunes had not ended") +
            " after " + std::to_string(static_cast<int>(spareSeconds + 0.5)) + " s");
        return verification;
    }
    // Measured as a pin that rests high: a beeper that rests low sounds the same edges upside down.
    std::vector<PinEdge> edges = run.pins[0].edges;
    if (board.beeperIdle == 0)
        for (PinEdge& edge : edges)
            edge.level = !edge.level;
    Measurement measured = measureCalls(edges, calls, player);
    verification.faults = std::move(measured.faults);
    if (measured.edgesAfterLastCall != 0)
        verification.faults.emplace_back("the beeper pin moved after the last tune");
    if (!edges.empty() && !edges.back().level)
        verification.faults.emplace_back(
            "the beeper pin is left at its sounding level, not at its idle level " +
            std::to_string(board.beeperIdle));
    for (const MeasuredNote& note : measured.notes)
        verification.worst.add(note, note.expected.frequencyHz, note.expected.soundingSeconds,
                               note.expectedGap);
    verification.notes = std::move(measured.notes);
    return verification;
}

} // namespace kelvane::board
