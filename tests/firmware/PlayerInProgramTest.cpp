// The player inside a program that has more to do: its serial port, its own interrupts before,
// during and after tunes, stops from a high-priority interrupt, loop requests, and an interrupt of
// its own at high priority while notes sound. Each builds a test program and runs it in the simulator.
#include "RunProgram.h"
#include "ScratchFolder.h"
#include "TestFirmware.h"
#include "TestProgram.h"
#include "TestTunes.h"

#include "kelvane/board/PinMeasure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PlayerCases.h"

namespace kelvane::testing {
namespace {

using namespace board;

// Builds a test program with the given settings and runs it, recording the given pins.
SimulatorRun buildAndRun(const std::string& program, const std::vector<std::string>& definitions,
                         double crystalHz, const std::vector<int>& pins, const std::string& cpu = "C52") {
    ScratchFolder folder;
    std::vector<std::string> settings = definitions;
    settings.push_back("TONBREK_CRYSTAL_HZ=" + std::to_string(static_cast<long>(crystalHz)) + "UL");
    const BuiltProgram built = buildTestProgram({{TestsDir + "/" + program}, settings}, folder.path());
    if (!built.linked)
        throw std::runtime_error(program + " does not build:\n" + built.messages);
    return simulateTestProgram(built.ihx, cpu, crystalHz, pins);
}

std::vector<double> intervals(const std::vector<PinEdge>& edges, std::size_t first, std::size_t count) {
    std::vector<double> found;
    for (std::size_t i = first + 1; i < first + count; ++i)
        found.push_back(edges[i].seconds - edges[i - 1].seconds);
    return found;
}

struct UartCase {
    int baudTimer;
    int toneTimer;
    bool keepsWorkingDuringTune;
};

// 9600 baud at 11.0592 MHz from timer 1 or timer 2, the tone on the same timer or on the other: four
// bytes go out before a tune, four while it plays and four after. Each byte takes as long as before
// the tune after it, and while it plays where the tone has a timer of its own; main, which marks each
// byte, may see it leave late by as long as a tone interrupt runs (under 30 machine cycles).
TEST(PlayerInProgram, TheSerialPortKeepsItsBaudRate) {
    const double toneInterruptSeconds = 30 * 12 / 11059200.0;
    const UartCase cases[] = {{1, 2, true}, {2, 1, true}, {1, 1, false}, {2, 2, false}};
    for (const UartCase& c : cases) {
        SCOPED_TRACE("baud rate from timer " + std::to_string(c.baudTimer) + ", tone on timer " +
                     std::to_string(c.toneTimer));
        const SimulatorRun run = buildAndRun("UartTest.c",
                                             {"BAUD_TIMER=" + std::to_string(c.baudTimer),
                                              "TONBREK_TONE_TIMER=" + std::to_string(c.toneTimer)},
                                             11059200, {0x90, 0x95});
        ASSERT_TRUE(run.stoppedItself) << run.output;
        const std::vector<PinEdge>& sent = run.pins[0].edges;
        const std::vector<PinEdge>& beeper = run.pins[1].edges;
        ASSERT_EQ(sent.size(), 12u);
        ASSERT_FALSE(beeper.empty());
        const std::vector<double> before = intervals(sent, 0, 4);
        const double byteSeconds = before[0];
        for (double seconds : before)
            EXPECT_NEAR(seconds, byteSeconds, byteSeconds * 0.01);
        // The tune plays from its first beeper edge to its last; the middle bytes go out while it does.
        EXPECT_GT(sent[4].seconds, beeper.front().seconds);
        if (c.keepsWorkingDuringTune) {
            EXPECT_LT(sent[7].seconds, beeper.back().seconds);
            for (double seconds : intervals(sent, 4, 4))
                EXPECT_NEAR(seconds, byteSeconds, byteSeconds * 0.01 + toneInterruptSeconds)
                    << "while the tune plays";
        }
        EXPECT_GT(sent[8].seconds, beeper.back().seconds);
        for (double seconds : intervals(sent, 8, 4))
            EXPECT_NEAR(seconds, byteSeconds, byteSeconds * 0.01) << "after the tune";
    }
}

// A jingle started with interrupts off; the program then enables its own 1 ms tick. The tick goes on
// after the jingle ends. Play called with interrupts off gives them back off.
TEST(PlayerInProgram, TheProgramsInterruptsStayItsOwnAfterATune) {
    const SimulatorRun run = buildAndRun("InterruptsTest.c", {}, 12e6, {0x95, 0x91});
    ASSERT_TRUE(run.stoppedItself) << run.output;
    EXPECT_EQ(run.xramByte, 0) << "Play left interrupts enabled";
    const std::vector<PinEdge>& beeper = run.pins[0].edges;
    const std::vector<PinEdge>& tick = run.pins[1].edges;
    ASSERT_FALSE(beeper.empty());
    // The jingle (Short at 600, 375 ms) ends, then the program waits 100 ms before Play.
    const double jingleEnd = 0.375, playStart = jingleEnd + 0.1;
    std::size_t ticksAfterJingle = 0;
    for (const PinEdge& edge : tick)
        if (edge.seconds > jingleEnd && edge.seconds < playStart - 0.005)
            ++ticksAfterJingle;
    EXPECT_GT(ticksAfterJingle, 90u) << "the tick stopped when the jingle ended";
    // Play returns when its last note's silence is over, within a few milliseconds of the last edge.
    const double playEnd = beeper.back().seconds + 0.01;
    EXPECT_TRUE(std::none_of(tick.begin(), tick.end(), [&](const PinEdge& e) { return e.seconds > playEnd; }))
        << "the tick ran on after Play gave interrupts back off";
}

struct StopCase {
    const char* stops; // when the test program stops its tunes
    int toneTimer;
};

// Stops from the program's own interrupt routines: 1250 at random moments among the player's own
// interrupts, from either priority; one at every machine cycle across a note's start and its silence's,
// from either priority; one at every machine cycle across TonbrekStart of a looping tune, from high
// priority. Each must leave the player's timers, their interrupt bits and the beeper as found, and the
// tune silent.
TEST(PlayerInProgram, AStopAtAnyMomentLeavesTheChipAsFoundAndTheTuneSilent) {
    const StopCase cases[] = {
        {"STOPS_AT_RANDOM", 2},         {"STOPS_AT_RANDOM", 1},    {"STOPS_ACROSS_NOTE_START", 2},
        {"STOPS_ACROSS_NOTE_START", 1}, {"STOPS_ACROSS_START", 2}, {"STOPS_ACROSS_START", 1},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(std::string(c.stops) + ", tone timer " + std::to_string(c.toneTimer));
        const SimulatorRun run = buildAndRun(
            "StopTest.c",
            {std::string("STOPS=") + c.stops, "TONBREK_TONE_TIMER=" + std::to_string(c.toneTimer)}, 12e6,
            {0x95});
        ASSERT_TRUE(run.stoppedItself) << run.output;
        EXPECT_EQ(run.xramByte, 0) << "stops that left the chip changed or the tune playing";
        EXPECT_TRUE(run.pins[0].edges.empty() || run.pins[0].edges.back().level) << "the beeper is left low";
    }
}

// A loop request holds for the start that follows it: a beep after a stopped loop returns, a second
// start ends by itself, and Play never loops.
TEST(PlayerInProgram, ALoopRequestHoldsForOneStart) {
    const SimulatorRun run = buildAndRun("LoopTest.c", {}, 12e6, {0x95});
    ASSERT_TRUE(run.stoppedItself) << "a Play after a loop never returned:\n" << run.output;
    EXPECT_EQ(run.xramByte, 1) << "the second start looped";
}

// The frequency of the toggles strictly between two times, fitted to all of them (least squares), so
// that a few toggles held back move it little.
double fittedFrequency(const std::vector<PinEdge>& edges, double after, double before) {
    std::vector<double> times;
    for (const PinEdge& edge : edges)
        if (edge.seconds > after && edge.seconds < before)
            times.push_back(edge.seconds);
    const double n = static_cast<double>(times.size());
    double sumIndex = 0, sumTime = 0, sumIndexTime = 0, sumIndexSquared = 0;
    for (std::size_t i = 0; i < times.size(); ++i) {
        sumIndex += static_cast<double>(i);
        sumTime += times[i];
        sumIndexTime += static_cast<double>(i) * times[i];
        sumIndexSquared += static_cast<double>(i * i);
    }
    const double half = (n * sumIndexTime - sumIndex * sumTime) / (n * sumIndexSquared - sumIndex * sumIndex);
    return 1 / (2 * half);
}

// The program's own interrupt at high priority, 200 us of work every millisecond, holds the tone back
// while it runs: a toggle that falls due meanwhile waits, the next comes on time. Notes whose half
// period is longer keep their pitch over all their toggles; shorter ones lose toggles while it runs
// (printed, not held to the music). A note begins late by as long as the routine runs at most, and the
// next keeps its time.
TEST(PlayerInProgram, NotesLongerThanAHighPriorityInterruptKeepTheirPitch) {
    const PlayerSettings settings = PlayerSettings::fromHeader(readFile(KELVANE_TONBREK_HEADER));
    std::vector<NamedCall> calls;
#define PLAY_CASE(tune, key, octave, speed)                                                                  \
    calls.push_back({#tune, {testTuneBytes(#tune), key, octave, speed}});
    PLAYER_CASES_LOAD(PLAY_CASE)
#undef PLAY_CASE
    for (int toneTimer : {2, 1}) {
        SCOPED_TRACE("tone timer " + std::to_string(toneTimer));
        const SimulatorRun run = buildAndRun(
            "LoadTest.c", {"TONBREK_TONE_TIMER=" + std::to_string(toneTimer)}, 24e6, {0x95, 0x92});
        ASSERT_TRUE(run.stoppedItself) << run.output;
        const std::vector<PinEdge>& load = run.pins[1].edges;
        ASSERT_GT(load.size(), 100u);
        double longestLoad = 0;
        for (std::size_t i = 1; i < load.size(); ++i)
            if (!load[i].level)
                longestLoad = std::max(longestLoad, load[i].seconds - load[i - 1].seconds);
        EXPECT_NEAR(longestLoad, 200e-6, 20e-6);

        const Measurement measured = measureCalls(run.pins[0].edges, calls, settings, longestLoad + 0.1e-3);
        for (const std::string& fault : measured.faults)
            std::printf("under load, tone timer %d: %s\n", toneTimer, fault.c_str());
        std::size_t heldNotes = 0;
        double worstPitch = 0, worstOnset = 0;
        for (const MeasuredNote& note : measured.notes) {
            const double intended = note.expected.frequencyHz;
            if (1 / (2 * intended) <= 1.5 * longestLoad) {
                std::printf("under load, tone timer %d: %s %.1f Hz for %.1f Hz (%+.2f%%)\n", toneTimer,
                            note.where.c_str(), note.frequencyHz, intended,
                            100 * (note.frequencyHz / intended - 1));
                continue;
            }
            ++heldNotes;
            const double pitch =
                std::abs(fittedFrequency(run.pins[0].edges, note.begin, note.end.low) / intended - 1);
            EXPECT_LE(pitch, 0.005) << note.where;
            worstPitch = std::max(worstPitch, pitch);
            if (note.next) {
                const double onset =
                    std::abs(*note.next - note.begin - note.expected.soundingSeconds - note.expectedGap);
                EXPECT_LE(onset, longestLoad + 50e-6) << note.where << ": the next note begins off its time";
                worstOnset = std::max(worstOnset, onset);
            }
        }
        EXPECT_GT(heldNotes, 15u);
        std::printf("under load, tone timer %d: notes with half periods over %.0f us: worst pitch %.3f%%, "
                    "worst onset %.3f ms off\n",
                    toneTimer, 1.5 * longestLoad * 1e6, worstPitch * 100, worstOnset * 1e3);
    }
}

} // namespace
} // namespace kelvane::testing
