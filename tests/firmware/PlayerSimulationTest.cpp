// Plays the test tunes on the simulated 8051, in each build of the player the tests make, and checks
// the beeper pin against the note code format: equal temperament and the notes' values.
#include "RunProgram.h"
#include "TestFirmware.h"

#include "kelvane/board/PinMeasure.h"

#include "kelvane/encoding/NotationEncoder.h"
#include "kelvane/preview/TonbrekModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <regex>
#include <span>

namespace kelvane::testing {
namespace {

using namespace board;

const std::string TestsDir = KELVANE_PLAYER_TESTS_DIR;
// How far a note may begin from the time its notation gives: far below what an ear can tell.
constexpr double OnsetTolerance = 0.5e-3;

std::vector<std::uint8_t> tuneBytes(const std::string& name) {
    if (name == "Rests") {
        std::vector<std::uint8_t> bytes;
        const std::string codes = readFile(TestsDir + "/Rests.codes");
        const std::regex hex("0x([0-9A-Fa-f]{2})");
        for (auto it = std::sregex_iterator(codes.begin(), codes.end(), hex); it != std::sregex_iterator();
             ++it)
            bytes.push_back(static_cast<std::uint8_t>(std::stoi((*it)[1], nullptr, 16)));
        bytes.insert(bytes.end(), {0, 0});
        return bytes;
    }
    const std::optional<NoteCodeBuffer> tune = EncodeNotation(readFile(TestsDir + "/tunes/" + name + ".txt"));
    if (!tune)
        throw std::runtime_error("test tune " + name + " does not encode");
    return {tune->used().begin(), tune->used().end()};
}

// One build of the player and the calls its test firmware makes.
struct Build {
    std::string firmware;
    std::string cpu;
    double crystalHz;
    int beeperBit;
    std::vector<NamedCall> calls;
};

#define TONBREK_SPEED_MAX preview::PlayOptions::MaxSpeed
#define PLAY_CASE(tune, key, octave, speed) calls.push_back({#tune, {tuneBytes(#tune), key, octave, speed}});
#include "PlayerCases.h"

Build defaultBuild() {
    std::vector<NamedCall> calls;
    PLAYER_CASES_DEFAULT(PLAY_CASE)
    return {"PlayerTest", "C52", 12e6, 0x95, calls};
}

Build movedBuild() {
    std::vector<NamedCall> calls;
    PLAYER_CASES_MOVED(PLAY_CASE)
    return {"PlayerTestMoved", "C52", 11059200, 0xA3, calls};
}

Build timer1Build() {
    std::vector<NamedCall> calls;
    PLAYER_CASES_TIMER1(PLAY_CASE)
    return {"PlayerTestTimer1", "51", 12e6, 0x95, calls};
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

// Plays the build's calls and checks every note on the pin, the preview's model of it, and the chip
// left as it was found; prints the worst errors.
void checkBuild(const Build& build) {
    const PlayerSettings settings = PlayerSettings::fromHeader(readFile(KELVANE_TONBREK_HEADER));
    const SimulatorRun run =
        simulateTestFirmware(build.firmware, build.cpu, build.crystalHz, {build.beeperBit});
    ASSERT_TRUE(run.stoppedItself) << "Play did not return:\n" << run.output;
    EXPECT_EQ(run.xramByte, 0) << "tunes left timers or interrupts changed";

    const Measurement measured = measureCalls(run.pins[0].edges, build.calls, settings);
    for (const std::string& fault : measured.faults)
        ADD_FAILURE() << fault;
    EXPECT_EQ(measured.edgesAfterLastCall, 0u) << "the pin moved after the last closing pair";
    EXPECT_GT(measured.notes.size(), 20u);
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
                    build.firmware.c_str(), what, measured.notes.size(), worst->pitch * 100,
                    worst->timing * 100, worst->timingOfPart * 100);
    }
}

TEST(PlayerSimulation, At12MHzWithTimer2OnP1_5) { checkBuild(defaultBuild()); }

TEST(PlayerSimulation, At11_0592MHzOnP2_3) { checkBuild(movedBuild()); }

TEST(PlayerSimulation, WithTimer1OnAPlain8051) { checkBuild(timer1Build()); }

} // namespace
} // namespace kelvane::testing
