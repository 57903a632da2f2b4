// Plays the test tunes on the simulated 8051, in each build of the player the tests make, and checks
// the beeper pin against the note code format: equal temperament and the notes' values.
#include "PinMeasure.h"
#include "RunProgram.h"
#include "Simulator.h"

#include "kelvane/encoding/NotationEncoder.h"
#include "kelvane/preview/TonbrekModel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

namespace kelvane::testing {
namespace {

const std::string TestsDir = KELVANE_PLAYER_TESTS_DIR;
const std::string FirmwareDir = KELVANE_FIRMWARE_DIR;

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
    bool idleHigh = true; // the level the beeper pin rests at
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

Build idleLowBuild() {
    std::vector<NamedCall> calls;
    PLAYER_CASES_IDLE_LOW(PLAY_CASE)
    return {"PlayerTestIdleLow", "C52", 12e6, 0x95, calls, false};
}
#undef PLAY_CASE
#undef TONBREK_SPEED_MAX

// Plays the build's calls and checks every note on the pin, the preview's model of it, and the chip
// left as it was found; prints the worst errors.
void checkBuild(const Build& build) {
    const PlayerSettings settings = PlayerSettings::fromHeader(readFile(KELVANE_TONBREK_HEADER));
    const SimulatorRun run = simulate({FirmwareDir + "/" + build.firmware + ".ihx",
                                       build.cpu,
                                       build.crystalHz,
                                       {build.beeperBit},
                                       ChipMismatchesAddress});
    ASSERT_TRUE(run.stoppedItself) << "Play did not return:\n" << run.output;
    EXPECT_EQ(run.xramByte, 0) << "tunes left timers or interrupts changed";

    // The pin rests at its idle level before, between and after the tunes; a note sounds from the
    // first change away from it. Measured as if it rested high.
    std::vector<PinEdge> edges = run.pins[0].edges;
    ASSERT_FALSE(edges.empty());
    EXPECT_EQ(edges.back().level, build.idleHigh) << "the pin does not rest at its idle level";
    for (PinEdge& edge : edges)
        edge.level = edge.level == build.idleHigh;
    const Measurement measured = measureCalls(edges, build.calls, settings);
    for (const std::string& fault : measured.faults)
        ADD_FAILURE() << fault;
    EXPECT_EQ(measured.edgesAfterLastCall, 0u) << "the pin moved after the last closing pair";
    EXPECT_GT(measured.notes.size(), 20u);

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

TEST(PlayerSimulation, WithTheBeeperRestingLow) { checkBuild(idleLowBuild()); }

} // namespace
} // namespace kelvane::testing
