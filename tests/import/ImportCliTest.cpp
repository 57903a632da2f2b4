#include "RunProgram.h"
#include "SongFixtures.h"

#include <gtest/gtest.h>

using kelvane::testing::runProgram;
using kelvane::testing::TemporaryFile;

namespace {

const std::string Program = KELVANE_IMPORT_PROGRAM;

std::string lastLine(const std::string& text) {
    const std::size_t end = text.size() - (text.ends_with('\n') ? 1 : 0);
    return text.substr(text.rfind('\n', end - 1) + 1, end - text.rfind('\n', end - 1) - 1);
}

TEST(ImportCli, ImportPrintsTheNotationAndEndsWithThePlayCall) {
    const TemporaryFile file(kelvane::testing::twoTrackMidi(), "waltz.mid");
    const auto run = runProgram(Program, {file.path()});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, " 1, 5, 2_, 3_,| 4, -, (.), 0,|\n");
    EXPECT_EQ(lastLine(run.err), file.path() + ": play with Play(Music_Code, 7, 2, 100)");
}

TEST(ImportCli, ListShowsTheTracksAndATrackIsChosenByItsNumber) {
    const TemporaryFile file(kelvane::testing::tiedScoreMxl(), "song.mxl");
    const auto list = runProgram(Program, {"--list", file.path()});
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_EQ(list.out, "part 1 'Voice': 7 notes\npart 2 'Bass': 1 note\n");
    const auto bass = runProgram(Program, {"--track", "2", file.path()});
    EXPECT_EQ(bass.exitCode, 0);
    EXPECT_EQ(bass.out, " 1, -, -, ~,| 1, -, -, 0,|\n");
}

// As with GNU tools and kelvane-encode, options may follow the file.
TEST(ImportCli, OptionsMayStandAfterTheFile) {
    const TemporaryFile file(kelvane::testing::tiedScoreMxl(), "song.mxl");
    const struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{file.path(), "--list"}, "part 1 'Voice': 7 notes\npart 2 'Bass': 1 note\n"},
        {{file.path(), "--track", "2"}, " 1, -, -, ~,| 1, -, -, 0,|\n"},
        {{"--track", "2", file.path(), "--list"}, "part 1 'Voice': 7 notes\npart 2 'Bass': 1 note\n"},
    };
    for (const auto& c : cases) {
        const auto run = runProgram(Program, c.args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
    }
    const auto twoFiles = runProgram(Program, {file.path(), "--list", file.path()});
    EXPECT_EQ(twoFiles.exitCode, 2);
    EXPECT_NE(twoFiles.err.find("more than one file given"), std::string::npos) << twoFiles.err;
}

TEST(ImportCli, ExitStatusSaysWhatWentWrong) {
    const TemporaryFile silent("Silence:d=4,o=5,b=100:p", "silence.txt");
    const TemporaryFile text(" 1, 2, 3,|\n", "tune.txt");
    const struct {
        std::vector<std::string> args;
        int exitCode;
        std::string saying;
    } cases[] = {
        {{silent.path()}, 1, "has no notes"},
        {{text.path()}, 2, "neither a MIDI file"},
        {{text.path() + ".missing"}, 2, "cannot be opened"},
        {{}, 2, "no file given"},
        {{"--track", "0", text.path()}, 2, "--track takes a whole number"},
        {{"--tempo", text.path()}, 2, "unknown option '--tempo'"},
        {{"--track", "2", silent.path()}, 2, "one melody"},
    };
    for (const auto& c : cases) {
        const auto run = runProgram(Program, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_NE(run.err.find(c.saying), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST(ImportCli, AnOutputThatCannotBeWrittenIsAnErrorNotASuccess) {
    const TemporaryFile file(kelvane::testing::twoTrackMidi(), "waltz.mid");
    kelvane::testing::Redirection full, closed;
    full.outputPath = "/dev/full";
    closed.closeOutput = true;
    for (const kelvane::testing::Redirection& output : {full, closed}) {
        const auto run = runProgram(Program, {file.path()}, {}, output);
        EXPECT_EQ(run.exitCode, 3) << run.err;
        EXPECT_NE(run.err.find("kelvane-import: write error: "), std::string::npos) << run.err;
    }
}

TEST(ImportCli, VersionNamesTheProgram) {
    const auto run = runProgram(Program, {"--version"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.starts_with("kelvane-import ")) << run.out;
}

} // namespace
