// The whole way from a song to a proven image, as the README shows it, for a full tune: from the
// notation of an example tune and from a MIDI file of the same song; and long tunes at speeds that are
// no round number on every preset board. The simulator plays each for 16 s to two minutes of board
// time, so these run under the ctest label "long" (ctest -L long).
#include "BuildProgram.h"
#include "MidiBytes.h"
#include "RunProgram.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <regex>
#include <sstream>

namespace kelvane {
namespace {

using testing::Builder;

// Two tigers (Frere Jacques) in C major at 120 quarter notes a minute: MIDI key numbers and lengths in
// eighth notes, each note held to the next.
std::string twoTigersMidi() {
    const std::pair<int, int> notes[] = {
        {60, 2}, {62, 2}, {64, 2}, {60, 2}, {60, 2}, {62, 2}, {64, 2}, {60, 2}, {64, 2}, {65, 2}, {67, 4},
        {64, 2}, {65, 2}, {67, 4}, {67, 1}, {69, 1}, {67, 1}, {65, 1}, {64, 2}, {60, 2}, {67, 1}, {69, 1},
        {67, 1}, {65, 1}, {64, 2}, {60, 2}, {60, 2}, {55, 2}, {60, 4}, {60, 2}, {55, 2}, {60, 4}};
    testing::MidiBytes midi;
    midi.header(0, 1, 480).track().tempo(0, 500000);
    for (const auto& [key, eighths] : notes)
        midi.noteOn(0, 0, key).noteOff(static_cast<std::uint32_t>(240 * eighths), 0, key);
    return midi.endTrack().bytes();
}

class LongBuild : public ::testing::TestWithParam<std::string> {};

TEST_P(LongBuild, GivesAProvenImageWithItsSizeAgainstThe89C52) {
    const std::string folder = ::testing::TempDir() + "kelvane-long-" + GetParam();
    std::filesystem::create_directories(folder);
    std::string tune = std::string(KELVANE_EXAMPLES_DIR) + "/two-tigers.txt";
    if (GetParam() == "midi") {
        tune = folder + "/two-tigers.mid";
        testing::writeFile(tune, twoTigersMidi());
    }
    const std::string image = folder + "/two-tigers.hex";
    const testing::ProgramRun run =
        testing::runProgram(Builder, {"--board", "89c52-12m-p15", "--verify", tune, "-o", image});
    std::filesystem::remove_all(folder);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(std::regex_search(run.out, std::regex(R"(two-tigers\.hex: code \d+ of 8192 bytes)")))
        << run.out;
    std::smatch figures;
    ASSERT_TRUE(std::regex_search(
        run.out, figures,
        std::regex(R"(proven in the simulator: pitch within (\d+\.\d+)%, lengths within (\d+\.\d+)%)")))
        << run.out;
    EXPECT_LE(std::stod(figures[1]), 0.5);
    EXPECT_LE(std::stod(figures[2]), 1.0);
    std::printf("%s: %s", GetParam().c_str(), run.out.c_str());
}

INSTANTIATE_TEST_SUITE_P(FromNotationAndMidi, LongBuild, ::testing::Values("notation", "midi"));

// The preset boards kelvane-build lists with a crystal of their own: id and flash bytes.
std::vector<std::pair<std::string, int>> presets() {
    const testing::ProgramRun run = testing::runProgram(Builder, {"--list-boards"});
    std::vector<std::pair<std::string, int>> boards;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream columns(line);
        std::string id, chip, crystal, beeper, toneTimer;
        int flash = 0;
        columns >> id >> chip >> crystal >> beeper >> toneTimer >> flash;
        if (crystal != "-")
            boards.emplace_back(id, flash);
    }
    return boards;
}

// Bars of 16 notes of every value, articulation and register, with rests, sharps and dots, legato to
// another pitch and to the same: 20 bars play for two minutes at 140 quarter notes a minute.
std::string longTune(int bars) {
    const char* bar =
        " 5__, 1_, ~, 6., 2__, 4_, 5._, r_, 7__, 3, ~, 3_, 0, 6_, ~, 3_, (.), 5, #, .1__, .2_, 1,";
    std::string tune;
    for (int i = 0; i < bars; ++i)
        tune += bar;
    return tune;
}

class LongTuneOnEveryBoard : public ::testing::TestWithParam<std::tuple<std::pair<std::string, int>, int>> {};

TEST_P(LongTuneOnEveryBoard, IsProvenToItsLastNote) {
    const auto& [preset, speed] = GetParam();
    const auto& [board, flash] = preset;
    const std::string folder = ::testing::TempDir() + "kelvane-long-" + board + "-" + std::to_string(speed);
    std::filesystem::create_directories(folder);
    // 320 notes; 160 where 2 KB of flash holds the player and some 200 notes.
    testing::writeFile(folder + "/long.txt", longTune(flash > 2048 ? 20 : 10));
    const testing::ProgramRun run =
        testing::runProgram(Builder, {"--board", board, "--speed", std::to_string(speed), "--verify",
                                      folder + "/long.txt", "-o", folder + "/long.hex"});
    std::filesystem::remove_all(folder);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(std::regex_search(run.out, std::regex(R"(tempo within 0\.0\d%)"))) << run.out;
    std::printf("%s at %d: %s", board.c_str(), speed, run.out.c_str());
}

INSTANTIATE_TEST_SUITE_P(Presets, LongTuneOnEveryBoard,
                         ::testing::Combine(::testing::ValuesIn(presets()), ::testing::Values(97, 140)),
                         [](const auto& info) {
                             std::string name;
                             for (char c : std::get<0>(info.param).first)
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name + "_at_" + std::to_string(std::get<1>(info.param));
                         });

} // namespace
} // namespace kelvane
