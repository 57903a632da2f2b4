// Plays the test tunes on the simulated 8051 and checks the beeper pin against the note code format.
#include "PinTrace.h"
#include "PlayerModel.h"
#include "RunProgram.h"

#include "kelvane/encoding/NotationEncoder.h"
#include "kelvane/preview/TonbrekModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <regex>

namespace kelvane::testing {
namespace {

const std::string TestsDir = KELVANE_PLAYER_TESTS_DIR;

struct NamedCall {
    std::string name;
    PlayCall call;
};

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

std::vector<NamedCall> playerCases() {
    std::vector<NamedCall> calls;
#define PLAY_CASE(tune, key, octave, speed) calls.push_back({#tune, {tuneBytes(#tune), key, octave, speed}});
#include "PlayerCases.h"
    PLAYER_CASES(PLAY_CASE)
#undef PLAY_CASE
    return calls;
}

// A time the pin can only bound: it lies in [low, high].
struct Span {
    double low;
    double high;

    // How far the expected value lies outside the span, relative to scale.
    double error(double expected, double scale) const {
        const double outside = expected < low ? low - expected : expected > high ? expected - high : 0.0;
        return outside / scale;
    }
};

struct MeasuredNote {
    std::string where;
    std::size_t call = 0; // index in playerCases()
    ExpectedNote expected;
    double expectedGap = 0; // its silence and the rests after it, up to the next sounding note
    double frequencyHz = 0;
    double begin = 0;           // the pin's first fall
    Span end{0, 0};             // when the sound stopped
    std::optional<double> next; // the next sounding note's begin, in the same call
};

struct Simulation {
    std::string simulatorOutput;
    std::vector<MeasuredNote> notes;
    std::vector<std::string> faults;
    std::size_t edgesAfterLastNote = 0;
};

// Finds each expected note on the pin. Notes follow each other at the times the format gives, so
// the note due at a time owns the edges up to the next note's due time.
void measure(const std::vector<PinEdge>& edges, const std::vector<NamedCall>& calls,
             const PlayerSettings& settings, Simulation& run) {
    constexpr double guard = 0.2e-3; // tick and instruction jitter around a due time
    std::size_t cursor = 0;
    double due = 0;
    for (std::size_t callIndex = 0; callIndex < calls.size(); ++callIndex) {
        const NamedCall& named = calls[callIndex];
        // A call's first note starts with the pin's first fall after the last call.
        while (cursor < edges.size() && edges[cursor].level)
            ++cursor;
        if (cursor == edges.size()) {
            run.faults.push_back(named.name + ": nothing was played");
            return;
        }
        due = edges[cursor].seconds;
        // The call's last sounding note so far, by index: the list grows as notes are found.
        std::optional<std::size_t> lastSounding;
        for (const ExpectedNote& note : expectedNotes(named.call, settings)) {
            std::vector<PinEdge> window;
            while (cursor < edges.size() && edges[cursor].seconds < due + note.valueSeconds() - guard)
                window.push_back(edges[cursor++]);
            MeasuredNote measured{named.name + " (key " + std::to_string(named.call.key) + ", octave " +
                                      std::to_string(named.call.octave) + ", speed " +
                                      std::to_string(named.call.speed) + ") note " +
                                      std::to_string(run.notes.size() + 1),
                                  callIndex,
                                  note,
                                  note.silenceSeconds,
                                  0,
                                  0,
                                  {0, 0},
                                  std::nullopt};
            // A rise right at the due time is the end of the previous sound (a legato one).
            if (!window.empty() && window.front().level && lastSounding &&
                window.front().seconds < due + guard) {
                run.notes[*lastSounding].end = Span{window.front().seconds, window.front().seconds};
                window.erase(window.begin());
            }
            due += note.valueSeconds();
            if (note.frequencyHz == 0) {
                if (!window.empty())
                    run.faults.push_back(measured.where + ": the pin moved during a rest");
                if (lastSounding)
                    run.notes[*lastSounding].expectedGap += note.valueSeconds();
                continue;
            }
            if (window.size() < 4 || window.front().level) {
                run.faults.push_back(measured.where + ": " + std::to_string(window.size()) + " edges");
                return;
            }
            // The pin falls at the start, then the tone toggles it every half period; the last edge is
            // either a toggle or the rise that ends the sound. After a toggle the sound ended within
            // the next half period.
            measured.begin = window.front().seconds;
            const double firstToggle = window[1].seconds;
            const double half = (window[window.size() - 2].seconds - firstToggle) / double(window.size() - 3);
            measured.frequencyHz = 1 / (2 * half);
            const double last = window.back().seconds;
            const double halves = (last - firstToggle) / half;
            const bool lastIsToggle = std::abs(halves - std::round(halves)) < 0.1 || !window.back().level;
            measured.end = lastIsToggle ? Span{last, last + half} : Span{last, last};
            if (lastSounding)
                run.notes[*lastSounding].next = measured.begin;
            run.notes.push_back(measured);
            lastSounding = run.notes.size() - 1;
        }
    }
    for (; cursor < edges.size(); ++cursor)
        ++run.edgesAfterLastNote;
}

Simulation runPlayer() {
    Simulation run;
    const PlayerSettings settings = PlayerSettings::fromHeader(readFile(KELVANE_TONBREK_HEADER));
    const std::string folder = ::testing::TempDir() + "kelvane-player";
    std::filesystem::create_directories(folder);
    const std::string commands = folder + "/commands", dump = folder + "/pin.vcd";
    // The beeper pin P1.5 is bit 0x95 of the bit space.
    writeFile(commands, "load \"" + std::string(KELVANE_PLAYER_FIRMWARE) + "\"\n" +
                            "set hw simif xram 0xffff\n"
                            "set hw vcd[0] output \"" +
                            dump + "\"\n" +
                            "set hw vcd[0] add bits[0x95]\n"
                            "set hw vcd[0] start\n"
                            "run\n"
                            "set hw vcd[0] stop\n"
                            "quit\n");
    const std::string crystal = std::to_string(static_cast<long>(settings.crystalHz));
    const ProgramRun simulator =
        runProgram("/usr/bin/timeout", {"300", KELVANE_S51, "-t", "C52", "-X", crystal, "-C", commands});
    run.simulatorOutput = simulator.out + simulator.err;
    measure(PinTrace::fromVcd(readFile(dump), "bits_0x95.0").edges, playerCases(), settings, run);
    return run;
}

const Simulation& simulation() {
    static const Simulation run = runPlayer();
    return run;
}

TEST(PlayerSimulation, PlaysEveryNoteThenStopsAndReturns) {
    const Simulation& run = simulation();
    for (const std::string& fault : run.faults)
        ADD_FAILURE() << fault;
    EXPECT_GT(run.notes.size(), 50u);
    EXPECT_EQ(run.edgesAfterLastNote, 0u) << "the pin moved after the closing pair";
    EXPECT_NE(run.simulatorOutput.find("Program stopped itself"), std::string::npos)
        << "Play did not return:\n"
        << run.simulatorOutput;
}

TEST(PlayerSimulation, PitchesWithinOnePercent) {
    double worst = 0;
    for (const MeasuredNote& note : simulation().notes) {
        const double error =
            std::abs(note.frequencyHz - note.expected.frequencyHz) / note.expected.frequencyHz;
        worst = std::max(worst, error);
        EXPECT_LE(error, 0.01) << note.where << ": " << note.frequencyHz << " Hz for "
                               << note.expected.frequencyHz;
    }
    std::printf("worst pitch error over %zu notes: %.3f%%\n", simulation().notes.size(), worst * 100);
}

TEST(PlayerSimulation, SoundingAndSilenceWithinTwoPercent) {
    double worstSounding = 0, worstSilence = 0;
    for (const MeasuredNote& note : simulation().notes) {
        const Span sounding{note.end.low - note.begin, note.end.high - note.begin};
        const double soundingError =
            sounding.error(note.expected.soundingSeconds, note.expected.soundingSeconds);
        worstSounding = std::max(worstSounding, soundingError);
        EXPECT_LE(soundingError, 0.02) << note.where << ": sounded " << sounding.low << " s to "
                                       << sounding.high << " s for " << note.expected.soundingSeconds;
        if (!note.next)
            continue;
        const Span silence{*note.next - note.end.high, *note.next - note.end.low};
        // A legato note has no silence: its error is taken against the note's value.
        const double scale = note.expectedGap > 0 ? note.expectedGap : note.expected.valueSeconds();
        const double silenceError = silence.error(note.expectedGap, scale);
        worstSilence = std::max(worstSilence, silenceError);
        EXPECT_LE(silenceError, 0.02)
            << note.where << ": silent " << silence.low << " s to " << silence.high << " s for "
            << note.expectedGap << " (begin " << note.begin << ", end " << note.end.low << " to "
            << note.end.high << ", next " << *note.next << ")";
    }
    std::printf("worst sounding error: %.3f%%, worst silence error: %.3f%%\n", worstSounding * 100,
                worstSilence * 100);
}

} // namespace
} // namespace kelvane::testing

namespace kelvane::testing {
namespace {

// The preview's model of the player, held against what the simulated player did.
TEST(PlayerSimulation, PreviewModelAgreesWithThePin) {
    const std::vector<NamedCall> calls = playerCases();
    double worstPitch = 0, worstSounding = 0, worstSilence = 0;
    std::size_t measured = 0;
    for (std::size_t call = 0; call < calls.size(); ++call) {
        NoteCodeBuffer tune;
        for (std::uint8_t byte : calls[call].call.tune)
            tune.bytes[tune.count++] = byte;
        const std::vector<preview::ModelNote> model =
            preview::modelTune(tune, {calls[call].call.key, calls[call].call.octave, calls[call].call.speed});
        for (std::size_t k = 0; k < model.size(); ++k) {
            if (model[k].frequencyHz == 0)
                continue;
            ASSERT_LT(measured, simulation().notes.size());
            const MeasuredNote& pin = simulation().notes[measured++];
            ASSERT_EQ(pin.call, call);
            const double pitch = std::abs(model[k].frequencyHz - pin.frequencyHz) / pin.frequencyHz;
            const Span sounding{pin.end.low - pin.begin, pin.end.high - pin.begin};
            const double soundingError = sounding.error(model[k].soundingSeconds, model[k].soundingSeconds);
            worstPitch = std::max(worstPitch, pitch);
            worstSounding = std::max(worstSounding, soundingError);
            EXPECT_LE(pitch, 0.01) << pin.where;
            EXPECT_LE(soundingError, 0.02) << pin.where;
            if (!pin.next)
                continue;
            double gap = model[k].silenceSeconds;
            for (std::size_t rest = k + 1; rest < model.size() && model[rest].frequencyHz == 0; ++rest)
                gap += model[rest].soundingSeconds + model[rest].silenceSeconds;
            const Span silence{*pin.next - pin.end.high, *pin.next - pin.end.low};
            const double silenceError =
                silence.error(gap, gap > 0 ? gap : model[k].soundingSeconds + model[k].silenceSeconds);
            worstSilence = std::max(worstSilence, silenceError);
            EXPECT_LE(silenceError, 0.02) << pin.where;
        }
    }
    EXPECT_EQ(measured, simulation().notes.size());
    std::printf("preview model against the pin: worst pitch %.3f%%, sounding %.3f%%, silence %.3f%%\n",
                worstPitch * 100, worstSounding * 100, worstSilence * 100);
}

} // namespace
} // namespace kelvane::testing
