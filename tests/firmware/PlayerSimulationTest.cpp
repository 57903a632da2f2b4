// Plays the test tunes on the simulated 8051, in each build of the player the tests make, and checks
// the beeper pin against the note code format: equal temperament and the notes' values.
#include "RunProgram.h"
#include "ScratchFolder.h"
#include "TestFirmware.h"
#include "TestProgram.h"
#include "TestTunes.h"

#include "kelvane/board/PinMeasure.h"

#include "kelvane/preview/TonbrekModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <span>

namespace kelvane::testing {
namespace {

using namespace board;

// How far a note may begin from the time its notation gives: far below what an ear can tell.
constexpr double OnsetTolerance = 0.5e-3;

// One build of the player and the calls its test firmware makes.
struct Build {
    std::string firmware; // the image's path
    std::string cpu;
    double crystalHz;
    int beeperBit;
    std::vector<NamedCall> calls;
    bool idleHigh = true; // the level the beeper pin rests at
};

#define TONBREK_SPEED_MAX preview::PlayOptions::MaxSpeed
#define PLAY_CASE(tune, key, octave, speed)                                                                  \
    calls.push_back({#tune, {testTuneBytes(#tune), key, octave, speed}});
#include "PlayerCases.h"

Build defaultBuild() {
    std::vector<NamedCall> calls;
    PLAYER_CASES_DEFAULT(PLAY_CASE)
    return {testFirmware("PlayerTest"), "C52", 12e6, 0x95, calls};
}

Build movedBuild() {
    std::vector<NamedCall> calls;
    PLAYER_CASES_MOVED(PLAY_CASE)
    return {testFirmware("PlayerTestMoved"), "C52", 11059200, 0xA3, calls};
}

Build timer1Build() {
    std::vector<NamedCall> calls;
    PLAYER_CASES_TIMER1(PLAY_CASE)
    return {testFirmware("PlayerTestTimer1"), "51", 12e6, 0x95, calls};
}

Build idleLowBuild(int toneTimer) {
    std::vector<NamedCall> calls;
    PLAYER_CASES_IDLE_LOW(PLAY_CASE)
    if (toneTimer == 1)
        return {testFirmware("PlayerTestIdleLowTimer1"), "51", 12e6, 0x95, calls, false};
    return {testFirmware("PlayerTestIdleLow"), "C52", 12e6, 0x95, calls, false};
}

std::vector<NamedCall> matrixCalls(bool whole) {
    std::vector<NamedCall> calls;
    if (whole) {
        PLAYER_CASES_MATRIX_WHOLE(PLAY_CASE)
    } else {
        PLAYER_CASES_MATRIX_SLICE(PLAY_CASE)
    }
    return calls;
}
#undef PLAY_CASE
#undef TONBREK_SPEED_MAX

// A tune as a musician reads its notation: each sounding note's pitch as played (semitones from
// middle C, the call's octave shift included), its value and the rest after it, in quarter notes.
struct ReadNote {
    int semitones;
    double quarters;
    double restQuarters;
};

// tunes/WrittenRests.txt, played an octave up.
const ReadNote WrittenRestsAsRead[] = {
    {24, 1, 1},       // .1, r,
    {26, 0.5, 0.5},   // .2_, r_,
    {28, 0.25, 0.25}, // .3__, r__,
    {29, 1, 2},       // .4, r, -,
    {31, 1, 1.5},     // .5, r, (.),
    {33, 0.5, 0.75},  // .6_, r_, (.),
    {35, 0.25, 0.5},  // .7__, r__, -,
    {24, 1, 1.75},    // .1, r, r_, r__,
    {12, 1, 6},       // 1, r, -, -, (.),
    {13, 1, 0},       // 1, #,
};

// The call's notes against the musician's reading: each begins when the values and rests before it
// have passed, sounds its part of its value (ordinary notes all), and the pin stays silent from there
// to the next note, through the rests.
void checkAsRead(const Measurement& measured, std::size_t call, std::span<const ReadNote> reading, int speed,
                 const PlayerSettings& settings) {
    std::vector<const MeasuredNote*> played;
    for (const MeasuredNote& note : measured.notes)
        if (note.call == call)
            played.push_back(&note);
    ASSERT_EQ(played.size(), reading.size()) << "sounding notes of call " << call + 1;

    const double quarterSeconds = 60.0 / speed;
    const double soundingPart = settings.soundingEighths / 8.0;
    double onset = 0, worstOnset = 0;
    for (std::size_t i = 0; i < reading.size(); ++i) {
        const MeasuredNote& note = *played[i];
        const ReadNote& read = reading[i];
        const double value = read.quarters * quarterSeconds, rest = read.restQuarters * quarterSeconds;
        const double begin = note.begin - played[0]->begin;
        worstOnset = std::max(worstOnset, std::abs(begin - onset));
        EXPECT_NEAR(begin, onset, OnsetTolerance) << note.where << " begins late or early";
        const double intended = 261.6255653 * std::pow(2.0, read.semitones / 12.0);
        EXPECT_NEAR(note.frequencyHz, intended, intended * 0.005) << note.where;
        const Span sounded{note.end.low - note.begin, note.end.high - note.begin};
        EXPECT_LE(sounded.error(value * soundingPart, value), 0.01) << note.where << " sounds too long";
        if (i + 1 < reading.size()) {
            ASSERT_TRUE(note.next.has_value()) << note.where;
            const Span silent{*note.next - note.end.high, *note.next - note.end.low};
            EXPECT_LE(silent.error(value * (1 - soundingPart) + rest, value + rest), 0.01)
                << note.where << ": silent " << silent.low << " s to " << silent.high << " s";
        }
        onset += value + rest;
    }
    std::printf("call %zu against its notation as read: worst onset %.3f ms off\n", call + 1,
                worstOnset * 1000);
}

// How each sound begins on the pin: with one edge, the first half period as long as the others (within
// the few cycles an interrupt may wait for the instruction under way), and, after a legato note, no edge
// just before it: the pin goes on from the level the last note left.
void checkSoundBeginnings(const std::vector<PinEdge>& edges, const Measurement& measured, const Build& build,
                          const PlayerSettings& settings) {
    const double cycle = 12 / build.crystalHz;
    double worstFirstHalf = 0;
    for (const MeasuredNote& note : measured.notes) {
        const auto begin = std::lower_bound(edges.begin(), edges.end(), note.begin,
                                            [](const PinEdge& edge, double t) { return edge.seconds < t; });
        ASSERT_TRUE(begin != edges.end() && begin + 1 != edges.end()) << note.where;
        const double firstHalf = (begin + 1)->seconds - begin->seconds, half = 1 / (2 * note.frequencyHz);
        worstFirstHalf = std::max(worstFirstHalf, std::abs(firstHalf - half));
        EXPECT_LE(std::abs(firstHalf - half), 5 * cycle)
            << note.where << ": first half period " << firstHalf / cycle << " cycles for " << half / cycle;
        const std::vector<ExpectedNote> expected = expectedNotes(build.calls[note.call].call, settings);
        const bool afterLegato = note.index > 0 && expected[note.index - 1].frequencyHz != 0 &&
                                 expected[note.index - 1].silenceSeconds == 0;
        if (afterLegato && begin != edges.begin()) {
            EXPECT_GE(begin->seconds - (begin - 1)->seconds, 8 * cycle)
                << note.where << ": the pin moved just before the note began";
        }
    }
    std::printf("%s: worst first half period %.1f cycles off the others\n",
                std::filesystem::path(build.firmware).stem().c_str(), worstFirstHalf / cycle);
}

// Plays the build's calls and checks every note on the pin, the preview's model of it, and the chip
// left as it was found; prints the worst errors and returns those against the music.
Worst checkBuild(const Build& build) {
    const PlayerSettings settings = PlayerSettings::fromHeader(readFile(KELVANE_TONBREK_HEADER));
    const SimulatorRun run =
        simulateTestProgram(build.firmware, build.cpu, build.crystalHz, {build.beeperBit});
    if (!run.stoppedItself) {
        ADD_FAILURE() << "Play did not return:\n" << run.output;
        return {1, 1, 1, "", ""};
    }
    EXPECT_EQ(run.xramByte, 0) << "tunes left timers or interrupts changed";

    // The pin rests at its idle level before, between and after the tunes; a note sounds from the
    // first change away from it. Measured as if it rested high.
    std::vector<PinEdge> edges = run.pins[0].edges;
    if (edges.empty()) {
        ADD_FAILURE() << "nothing was played";
        return {1, 1, 1, "", ""};
    }
    EXPECT_EQ(edges.back().level, build.idleHigh) << "the pin does not rest at its idle level";
    for (PinEdge& edge : edges)
        edge.level = edge.level == build.idleHigh;
    const Measurement measured = measureCalls(edges, build.calls, settings);
    for (const std::string& fault : measured.faults)
        ADD_FAILURE() << fault;
    EXPECT_EQ(measured.edgesAfterLastCall, 0u) << "the pin moved after the last closing pair";
    EXPECT_GT(measured.notes.size(), 20u);
    checkSoundBeginnings(edges, measured, build, settings);
    for (std::size_t call = 0; call < build.calls.size(); ++call)
        if (build.calls[call].name == "WrittenRests")
            checkAsRead(measured, call, WrittenRestsAsRead, build.calls[call].call.speed, settings);

    Worst pin, model;
    for (const MeasuredNote& note : measured.notes) {
        const NamedCall& call = build.calls[note.call];
        pin.add(note, note.expected.frequencyHz, note.expected.soundingSeconds, note.expectedGap);
        NoteCodeBuffer tune;
        for (std::uint8_t byte : call.call.tune)
            tune.bytes[tune.count++] = byte;
        const std::vector<preview::ModelNote> notes = preview::modelTune(
            tune, {call.call.key, call.call.octave, call.call.speed, static_cast<int>(build.crystalHz)});
        const preview::ModelNote& modelled = notes[note.index];
        double modelGap = modelled.silenceSeconds;
        for (std::size_t rest = note.index + 1; rest < notes.size() && notes[rest].frequencyHz == 0; ++rest)
            modelGap += notes[rest].silenceSeconds;
        model.add(note, modelled.frequencyHz, modelled.soundingSeconds, modelGap);
    }
    for (const auto& [worst, what] :
         {std::pair{&pin, "equal temperament and note values"}, std::pair{&model, "the preview's model"}}) {
        EXPECT_LE(worst->pitch, 0.005) << what << ": " << worst->pitchWhere;
        EXPECT_LE(worst->timing, 0.01) << what << ": " << worst->timingWhere;
        std::printf("%s against %s over %zu notes: worst pitch %.3f%%, worst sounding or silence %.3f%% of "
                    "the note's value (%.3f%% of the part)\n",
                    std::filesystem::path(build.firmware).stem().c_str(), what, measured.notes.size(),
                    worst->pitch * 100, worst->timing * 100, worst->timingOfPart * 100);
    }
    return pin;
}

TEST(PlayerSimulation, At12MHzWithTimer2OnP1_5) { checkBuild(defaultBuild()); }

TEST(PlayerSimulation, At11_0592MHzOnP2_3) { checkBuild(movedBuild()); }

TEST(PlayerSimulation, WithTimer1OnAPlain8051) { checkBuild(timer1Build()); }

TEST(PlayerSimulation, WithTheBeeperRestingLow) {
    for (int toneTimer : {2, 1})
        checkBuild(idleLowBuild(toneTimer));
}

// A point of the matrix of crystals, tone timers and memory models.
struct MatrixPoint {
    long crystalHz;
    int toneTimer;
    bool largeModel;
};

std::string describe(const MatrixPoint& point) {
    char text[64];
    std::snprintf(text, sizeof text, "%.4f MHz, tone timer %d, %s model", point.crystalHz / 1e6,
                  point.toneTimer, point.largeModel ? "large" : "small");
    return text;
}

void PrintTo(const MatrixPoint& point, std::ostream* out) { *out << describe(point); }

std::string testName(const ::testing::TestParamInfo<MatrixPoint>& info) {
    return std::to_string(info.param.crystalHz) + "Hz_Timer" + std::to_string(info.param.toneTimer) +
           (info.param.largeModel ? "_Large" : "_Small");
}

// Builds the test firmware for the point, plays every note value and every semitone on it and holds
// them to the music; prints a line for the matrix table.
void checkMatrixPoint(const MatrixPoint& point, bool whole) {
    ScratchFolder folder;
    const BuiltProgram built = buildTestProgram(
        {{TestsDir + "/PlayerTest.c"},
         {std::string("PLAYER_CASES=") + (whole ? "PLAYER_CASES_MATRIX_WHOLE" : "PLAYER_CASES_MATRIX_SLICE"),
          "TONBREK_CRYSTAL_HZ=" + std::to_string(point.crystalHz) + "UL",
          "TONBREK_TONE_TIMER=" + std::to_string(point.toneTimer)},
         point.largeModel},
        folder.path());
    ASSERT_TRUE(built.linked) << built.messages;
    const Worst worst = checkBuild({built.ihx, point.toneTimer == 2 ? "C52" : "51",
                                    static_cast<double>(point.crystalHz), 0x95, matrixCalls(whole)});
    std::printf("matrix: %s | %.3f%% | %.3f%%\n", describe(point).c_str(), worst.pitch * 100,
                worst.timing * 100);
}

// Both ends of the crystal range and a baud-rate crystal, each tone timer and memory model at least once.
class PlayerMatrix : public ::testing::TestWithParam<MatrixPoint> {};

TEST_P(PlayerMatrix, EveryNoteValueAndSemitoneHoldsToTheMusic) { checkMatrixPoint(GetParam(), false); }

INSTANTIATE_TEST_SUITE_P(Slice, PlayerMatrix,
                         ::testing::Values(MatrixPoint{6000000, 1, true}, MatrixPoint{11059200, 2, true},
                                           MatrixPoint{24000000, 1, false}, MatrixPoint{6000000, 2, false}),
                         testName);

// The whole matrix, every note value at speeds 60, 120 and the top one, as tools/player-matrix runs it:
// seven crystals, both tone timers, both memory models.
class PlayerWholeMatrix : public ::testing::TestWithParam<MatrixPoint> {};

TEST_P(PlayerWholeMatrix, EveryNoteValueAndSemitoneHoldsToTheMusic) { checkMatrixPoint(GetParam(), true); }

std::vector<MatrixPoint> wholeMatrix() {
    std::vector<MatrixPoint> points;
    for (long crystal : {6000000L, 8000000L, 11059200L, 12000000L, 16000000L, 20000000L, 24000000L})
        for (int timer : {2, 1})
            for (bool large : {false, true})
                points.push_back({crystal, timer, large});
    return points;
}

INSTANTIATE_TEST_SUITE_P(DISABLED_Whole, PlayerWholeMatrix, ::testing::ValuesIn(wholeMatrix()), testName);

} // namespace
} // namespace kelvane::testing
