/*
 * Runs the import program as a separate process and checks what its user meets: exit status,
 * notation on standard output and messages on standard error. A test typically writes its song to
 * a TemporaryFile, hands the path to runProgram and compares the captured result, keeping the file
 * object in scope while the program runs. The statuses pinned here are 0 for success, 1 for a song
 * without notes, 2 for bad arguments or input that cannot be read, and 3 for output that cannot be
 * written.
 */
#include "ImportProgram.h"
#include "MidiBytes.h"
#include "RunProgram.h"
#include "SongFixtures.h"

#include <gtest/gtest.h>

using kelvane::testing::runProgram;
using kelvane::testing::TemporaryFile;

namespace {

using kelvane::testing::Program;

// Finds the newline before the last line and takes what follows, leaving out one closing newline.
// For "a\nbc\n" end is 4, the search from 3 finds the newline at 1, and two characters from 2 give
// "bc". With a single line rfind gives npos, and npos + 1 wraps to 0, so the text is taken from
// its start.
std::string lastLine(const std::string& text) {
    const std::size_t end = text.size() - (text.ends_with('\n') ? 1 : 0);
    return text.substr(text.rfind('\n', end - 1) + 1, end - text.rfind('\n', end - 1) - 1);
}

TEST(ImportCli, ImportPrintsTheNotationAndEndsWithThePlayCall) {
    const TemporaryFile file(kelvane::testing::twoTrackMidi(), "waltz.mid");
    const auto run = runProgram(Program, {file.path()});
    EXPECT_EQ(run.exitCode, 0);
    // Standard output is compared whole, so a message straying into it fails the test; of standard
    // error only the last line is fixed.
    EXPECT_EQ(run.out, " 1, 5, 2_, 3_,| 4, -,\n");
    EXPECT_EQ(lastLine(run.err), file.path() + ": play with Play(Music_Code, 7, 2, 100)");
}

TEST(ImportCli, ListShowsTheTracksAndATrackIsChosenByItsNumber) {
    const TemporaryFile file(kelvane::testing::tiedScoreMxl(), "song.mxl");
    const auto list = runProgram(Program, {"--list", file.path()});
    EXPECT_EQ(list.exitCode, 0);
    // The part named like a voice is the default, and says so.
    EXPECT_TRUE(list.out.starts_with("part 1 'Voice': 7 notes (default: named like a melody")) << list.out;
    // Start and end are matched apart, which leaves the wording between them, the rest of the
    // reason for the default, unchecked.
    EXPECT_TRUE(list.out.ends_with(")\npart 2 'Bass': 1 note\n")) << list.out;
    // The number is the one the listing prints, counted from 1, so 2 picks 'Bass' over the
    // default.
    const auto bass = runProgram(Program, {"--track", "2", file.path()});
    EXPECT_EQ(bass.exitCode, 0);
    EXPECT_EQ(bass.out, " 1, -, -,|\n");
}

TEST(ImportCli, AScoresRepeatIsPlayedUnlessTheBarsAreToBeReadAsTheyStand) {
    // One bar of a whole C between repeat signs.
    const TemporaryFile file(
        R"(<score-partwise><part-list><score-part id="P1"/></part-list><part id="P1">)"
        R"(<measure number="1"><attributes><divisions>1</divisions></attributes>)"
        R"(<note><pitch><step>C</step><octave>4</octave></pitch><duration>4</duration></note>)"
        R"(<barline location="right"><repeat direction="backward"/></barline>)"
        R"(</measure></part></score-partwise>)",
        "repeat.musicxml");
    // With one division to the quarter, a duration of 4 fills the bar; the backward repeat makes
    // it sound twice, hence two equal bars in the output.
    const auto played = runProgram(Program, {file.path()});
    EXPECT_EQ(played.exitCode, 0) << played.err;
    EXPECT_EQ(played.out, " 1, -, -,| 1, -, -,|\n");
    // The newline in front ties the match to the start of a line, one that is not the first of the
    // messages.
    EXPECT_NE(played.err.find("\nrepeats played: bars 1, 1\n"), std::string::npos) << played.err;
    const auto straight = runProgram(Program, {"--no-repeats", file.path()});
    EXPECT_EQ(straight.exitCode, 0) << straight.err;
    EXPECT_EQ(straight.out, " 1, -, -,|\n");
    EXPECT_NE(straight.err.find("\nrepeats not played: the bars are read as they stand\n"), std::string::npos)
        << straight.err;
}

// As with GNU tools and kelvane-encode, options may follow the file: the same options give the same
// output wherever they stand.
TEST(ImportCli, OptionsMayStandAfterTheFile) {
    const TemporaryFile file(kelvane::testing::tiedScoreMxl(), "song.mxl");
    const std::vector<std::string> optionSets[] = {{"--list"}, {"--track", "2"}, {"--track", "2", "--list"}};
    for (const auto& options : optionSets) {
        std::vector<std::string> before = options, after{file.path()};
        before.push_back(file.path());
        after.insert(after.end(), options.begin(), options.end());
        // The run with the options first serves as the reference, so no expected text has to be
        // kept here for each option set.
        const auto first = runProgram(Program, before), last = runProgram(Program, after);
        EXPECT_EQ(last.exitCode, 0) << last.err;
        EXPECT_EQ(last.out, first.out);
        // Two runs that both printed nothing would compare equal, so the output must also hold
        // something.
        EXPECT_FALSE(last.out.empty());
    }
    const auto twoFiles = runProgram(Program, {file.path(), "--list", file.path()});
    EXPECT_EQ(twoFiles.exitCode, 2);
    EXPECT_NE(twoFiles.err.find("more than one file given"), std::string::npos) << twoFiles.err;
}

TEST(ImportCli, ExitStatusSaysWhatWentWrong) {
    // A ringtone whose only event is the rest p: it can be read, yet has nothing to play. That
    // sets status 1 apart from the 2 given for text in no known format.
    const TemporaryFile silent("Silence:d=4,o=5,b=100:p", "silence.txt");
    const TemporaryFile text(" 1, 2, 3,|\n", "tune.txt");
    // Each case pairs the arguments with the status and a fragment of the message. The silent
    // ringtone appears twice: alone it ends with 1, but with --track 2 it ends with 2, because the
    // track choice is refused instead.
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
    // /dev/full can be opened but fails each write for want of space, while the other case gives
    // the program no open output at all. Both must end with 3, not 0.
    for (const kelvane::testing::Redirection& output : {full, closed}) {
        const auto run = runProgram(Program, {file.path()}, {}, output);
        EXPECT_EQ(run.exitCode, 3) << run.err;
        EXPECT_NE(run.err.find("kelvane-import: write error: "), std::string::npos) << run.err;
    }
}

// Out of memory the program says so and ends as for a file it cannot read, as the other tools do;
// before, an uncaught exception killed it (status 134). A million notes take far more than the 32 MiB
// of address space it is given here, and it starts in less than half of that.
TEST(ImportCli, OutOfMemoryIsSaidAndEndsAsForAnUnreadableFile) {
#ifdef KELVANE_SANITIZED_PROGRAMS
    // GTEST_SKIP returns from the test, so nothing below runs in such a build.
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space: no limit can be set";
#endif
    kelvane::testing::MidiBytes midi;
    midi.header(0, 1, 480).track();
    for (int i = 0; i < 1 << 20; ++i)
        midi.noteOn(1, 0, 40 + i % 48).noteOff(1, 0, 40 + i % 48);
    const TemporaryFile file(midi.endTrack().bytes(), "million.mid");
    // The first element spells out its type because the element type of the braced list is deduced
    // from it; {"--list"} alone would give none.
    for (const std::vector<std::string>& options : {std::vector<std::string>{}, {"--list"}}) {
        // The shell takes the argument after its script as $0 and the rest as "$@", so Program is
        // what exec starts. ulimit -v counts in KiB: 32768 is 32 MiB. The limit survives exec, and
        // as the program replaces the shell, the status seen is its own.
        std::vector<std::string> args{"-c", "ulimit -v 32768 && exec \"$0\" \"$@\"", Program};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(file.path());
        const auto run = runProgram("/bin/sh", args);
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_EQ(run.err, "kelvane-import: out of memory\n");
        EXPECT_EQ(run.out, "");
    }
}

TEST(ImportCli, VersionNamesTheProgram) {
    const auto run = runProgram(Program, {"--version"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.starts_with("kelvane-import ")) << run.out;
}

} // namespace
