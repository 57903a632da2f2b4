// TonbrekStart, TonbrekBusy, TonbrekStop and TonbrekLoop on the simulated 8051: the main loop goes on
// while a tune plays, and what it marks on its own pins is held against the beeper.
#include "TestFirmware.h"

#include "kelvane/board/PinTrace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace kelvane::testing {
namespace {

using board::PinEdge;

// P1.5 the beeper, P1.0 toggled by the loop that waits for TonbrekBusy, P1.2 low while TonbrekStop
// is called.
enum Pin { Beeper, BusyLoop, Stop };

std::vector<PinEdge> between(const std::vector<PinEdge>& edges, double from, double to) {
    std::vector<PinEdge> found;
    std::copy_if(edges.begin(), edges.end(), std::back_inserter(found),
                 [&](const PinEdge& e) { return e.seconds >= from && e.seconds < to; });
    return found;
}

double frequencyOf(const std::vector<PinEdge>& toggles) {
    return (toggles.size() - 1) / (2 * (toggles.back().seconds - toggles.front().seconds));
}

double equalTempered(int semitonesFromA4) { return 440 * std::pow(2.0, semitonesFromA4 / 12.0); }

TEST(PlayerBackground, MainLoopRunsWhileTunesPlayStopAndLoop) {
    const board::SimulatorRun run = simulateTestFirmware("BackgroundTest", "C52", 12e6, {0x95, 0x90, 0x92});
    ASSERT_TRUE(run.stoppedItself) << run.output;
    EXPECT_EQ(run.xramByte, 0) << "timers or interrupts left changed";
    const std::vector<PinEdge>& beeper = run.pins[Beeper].edges;
    const std::vector<PinEdge>& busyLoop = run.pins[BusyLoop].edges;
    std::vector<PinEdge> stops;
    for (const PinEdge& e : run.pins[Stop].edges)
        if (!e.level)
            stops.push_back(e);
    ASSERT_GE(beeper.size(), 10u);

    // 1. Short at 600: five notes of 100, 100, 100, 50 and 25 ms, the busy loop running throughout.
    const double tuneStart = beeper.front().seconds, tuneEnd = tuneStart + 0.375;
    const std::vector<PinEdge> loopDuringTune = between(busyLoop, tuneStart, tuneEnd);
    ASSERT_GT(loopDuringTune.size(), 1000u) << "the main loop stood still while the tune played";
    double longestPause = 0;
    for (std::size_t i = 1; i < loopDuringTune.size(); ++i)
        longestPause = std::max(longestPause, loopDuringTune[i].seconds - loopDuringTune[i - 1].seconds);
    EXPECT_LT(longestPause, 1e-3) << "the main loop waited that long for an interrupt";
    // TonbrekBusy went to 0 when the last note's value was over.
    EXPECT_NEAR(busyLoop.back().seconds, tuneEnd, 0.5e-3);

    // 2. A dotted whole A4 at speed 1 (315 s of sound), stopped about a second in.
    const std::vector<PinEdge> afterFirst = between(beeper, tuneEnd + 0.01, 1e9);
    ASSERT_FALSE(afterFirst.empty());
    const double wholeStart = afterFirst.front().seconds;
    const auto firstStopAfter = [&](double t) {
        return *std::find_if(stops.begin(), stops.end(), [t](const PinEdge& e) { return e.seconds > t; });
    };
    const double stopped = firstStopAfter(wholeStart).seconds;
    EXPECT_GT(stopped - wholeStart, 0.8);
    const std::vector<PinEdge> whole = between(beeper, wholeStart + 1e-3, stopped);
    EXPECT_NEAR(frequencyOf(whole), equalTempered(0), equalTempered(0) * 0.005);
    const std::vector<PinEdge> afterStop = between(beeper, stopped, stopped + 0.04);
    EXPECT_LE(afterStop.size(), 1u) << "the tone went on after TonbrekStop";
    EXPECT_TRUE(afterStop.empty() || (afterStop[0].level && afterStop[0].seconds < stopped + 50e-6))
        << "TonbrekStop left the pin low or silenced it late";

    // 3. The loop tune (C4 and G5 eighths, an E4 sixteenth: 125 ms a round) begins again after its
    // closing pair, until it is stopped in its third round.
    const std::vector<PinEdge> looped = between(beeper, stopped + 0.04, 1e9);
    ASSERT_FALSE(looped.empty());
    const double loopStart = looped.front().seconds;
    const double loopStopped = firstStopAfter(loopStart).seconds;
    ASSERT_GT(loopStopped - loopStart, 0.26) << "stopped before its third round";
    const std::pair<double, int> notes[] = {{0, -9}, {0.05, 10}, {0.1, -5}}; // start, semitones from A4
    for (int round = 0; round < 2; ++round)
        for (const auto& [offset, semitones] : notes) {
            const double begin = loopStart + round * 0.125 + offset;
            const std::vector<PinEdge> sound = between(beeper, begin - 50e-6, begin + 0.02);
            ASSERT_GT(sound.size(), 4u) << "round " << round << ", note at " << offset;
            EXPECT_NEAR(sound.front().seconds, begin, 50e-6);
            EXPECT_FALSE(sound.front().level);
            const std::vector<PinEdge> toggles(sound.begin() + 1, sound.end());
            EXPECT_NEAR(frequencyOf(toggles), equalTempered(semitones), equalTempered(semitones) * 0.005);
        }
    EXPECT_TRUE(between(beeper, loopStopped + 50e-6, 1e9).empty()) << "the pin moved after TonbrekStop";
    EXPECT_TRUE(beeper.back().level) << "the pin is left low";
}

} // namespace
} // namespace kelvane::testing
