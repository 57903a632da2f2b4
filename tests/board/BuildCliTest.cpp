// kelvane-build as a user runs it: the boards it lists, what it refuses and with which status, and an
// image written whole or not at all.
#include "BuildProgram.h"
#include "HexRecords.h"
#include "NamedPipe.h"
#include "RepeatedText.h"
#include "RunProgram.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>

namespace kelvane {
namespace {

using testing::ProgramRun;
using testing::readFile;
using testing::runProgram;
using testing::ScratchFolder;
using testing::writeFile;

using testing::Builder;
using testing::Short;

// Names directly in the folder, hidden files and subfolders included. A set makes the comparison
// independent of the order in which the folder is read, and a temporary file left behind shows as
// an extra name.
std::set<std::string> filesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Counts line ends, so a last line without one is not counted. Tests that expect a count of 1
// thereby also require the message to end its line. The cast turns the signed count into the type
// of size().
std::size_t lineCount(const std::string& text) {
    return static_cast<std::size_t>(std::ranges::count(text, '\n'));
}

// The boards file's own board sections, read plainly.
std::vector<std::string> boardIds() {
    // Does not go through BoardCatalog, so a board that the catalog dropped or reordered can't
    // vanish from both sides of a comparison.
    const std::string file = readFile(std::string(KELVANE_FIRMWARE_SOURCE_DIR) + "/boards.conf");
    std::vector<std::string> ids;
    // The line feed before the bracket keeps out a section that is commented out or quoted within
    // a line. It also means that a section can't be the file's very first line.
    const std::regex section(R"(\n\[board ([^\]]+)\])");
    // The iterators point into `file`, which therefore has to be a variable. A default-constructed
    // iterator marks the end.
    for (auto it = std::sregex_iterator(file.begin(), file.end(), section); it != std::sregex_iterator();
         ++it)
        ids.push_back((*it)[1]);
    return ids;
}

TEST(BuildCli, ListsEveryBoardOfTheFileOneALine) {
    const ProgramRun run = runProgram(Builder, {"--list-boards"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> ids = boardIds();
    // A missing or extra board stops the test here, before the loop pairs lines with ids by
    // position.
    ASSERT_EQ(lineCount(run.out), ids.size()) << run.out;
    // id, chip, crystal in Hz, pin, tone timer, flash and RAM bytes (or '-' when given on the command line),
    // description
    const std::regex line(
        R"((\S+) +(\S+) +(\d{7,8}|-) +(P[0-3]\.[0-7]|-) +([12]|-) +(\d+|-) +(\d+|-) +\S.*)");
    std::istringstream lines(run.out);
    std::size_t index = 0;
    for (std::string text; std::getline(lines, text); ++index) {
        // regex_match needs the whole line to fit, so a column too many or a missing description
        // fails.
        std::smatch fields;
        ASSERT_TRUE(std::regex_match(text, fields, line)) << text;
        // Group 1 is the id. Comparing by position also fixes the order, which must be the file's.
        EXPECT_EQ(fields[1], ids[index]);
    }
    // One line with its exact blanks, since the pattern above accepts columns of any width.
    EXPECT_NE(run.out.find("89c52-11m-p23  89C52    11059200  P2.3  2  8192  256"), std::string::npos)
        << run.out;
}

TEST(BuildCli, AnswersAnUnknownBoardWithTheBoardsOneALine) {
    // This test makes no tune.txt: the unknown board has to be reported before the tune matters.
    const ProgramRun run = runProgram(Builder, {"--board", "c52", "tune.txt"});
    EXPECT_EQ(run.exitCode, 2);
    std::istringstream lines(run.err);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "kelvane-build: unknown board 'c52'; the boards are:");
    // Reads on from the same stream, so the ids must follow the heading at once and in the file's
    // order. The id goes into the pattern as it is, so it may hold no character that is special in
    // a regex; a hyphen is none there.
    for (const std::string& id : boardIds()) {
        ASSERT_TRUE(std::getline(lines, line)) << run.err;
        EXPECT_TRUE(std::regex_match(line, std::regex("  " + id + " +\\S.*"))) << line;
    }
    std::getline(lines, line);
    EXPECT_EQ(line, "Try 'kelvane-build --help'.");
    // Nothing may follow the hint.
    EXPECT_FALSE(std::getline(lines, line)) << run.err;
}

TEST(BuildCli, RefusesMisuseUnknownBoardsAndImpossibleSettings) {
    const ScratchFolder folder;
    const std::string tune = folder.file("tune.txt");
    writeFile(tune, Short);
    const std::string out = folder.file("out.hex");
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // Each row is a complete command line except for the output. The generic row already gives a
    // crystal, so its message must name the other four options and not that one. The last row
    // names the tune as its own output, which would overwrite the source.
    const Case cases[] = {
        {{tune}, "no board given"},
        {{"--board", "89c52-12m-p15"}, "no tune given"},
        {{"--board", "2051-12m-p37", "--beeper", "P2.3", tune},
         "the 89C2051 has no pin P2.3; its pins are P1.0-P1.7, P3.0-P3.5, P3.7"},
        {{"--board", "89c51-12m-p15", "--tone-timer", "2", tune}, "the 89C51 has no timer 2"},
        {{"--board", "89c52-12m-p15", "--crystal", "40000000", tune}, "6000000 to 24000000 Hz"},
        {{"--board", "89c52-12m-p15", "--beeper-idle", "3", tune},
         "1 (the pin rests high, for a PNP driver) or 0"},
        {{"--board", "generic", "--crystal", "12000000", tune},
         "needs --beeper, --tone-timer, --flash and --ram"},
        {{"--board", "89c52-12m-p15", "--beeper", "P5.1", tune}, "--beeper takes a pin of P0 to P3"},
        {{"--board", "89c52-12m-p15", "--key", "12", tune}, "--key takes a whole number from 0 to 11"},
        {{"--board", "89c52-12m-p15", "--speed", "0", tune}, "--speed takes a whole number from 1 to 1200"},
        {{"--board", "89c52-12m-p15", "--name", "../x", tune}, "--name takes letters"},
        {{"--board", "89c52-12m-p15", "--loudly", tune}, "unknown option '--loudly'"},
        {{"--board", "89c52-12m-p15", "--verify=yes", tune}, "'--verify' takes no value"},
        {{"--board", "89c52-12m-p15", folder.file("missing.txt")}, "missing.txt: cannot read: No such file"},
        {{"--board", "89c52-12m-p15", "-o", tune, tune}, "is the tune"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // Rows without -o get one inside the scratch folder, so an image written by mistake would
        // be caught by the listing below. The row that tests -o keeps its own.
        if (std::ranges::find(args, "-o") == args.end())
            args.insert(args.begin(), {"-o", out});
        const ProgramRun run = runProgram(Builder, args);
        // Status 2 stands for a command that can't be carried out as given, 1 for a tune that is
        // refused, and 3 for output that can't be written; the tests below keep the three apart.
        EXPECT_EQ(run.exitCode, 2) << c.says << "\n" << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        // Checked after each row, so a stray file is blamed on the row that left it.
        EXPECT_EQ(filesIn(folder.path()), std::set<std::string>{"tune.txt"}) << c.says;
        EXPECT_EQ(readFile(tune), Short);
    }
}

// Port 0 of an 8051 and the 2051's P1.0 and P1.1 have no pull-ups, so a pin there cannot drive a beeper
// high; P3.0 and P3.1 are the UART's, which serial loaders use. The image is built all the same.
TEST(BuildCli, WarnsOfABeeperOnAPinThatCannotDriveItOrThatTheSerialPortUses) {
    const ScratchFolder folder;
    writeFile(folder.file("tune.txt"), Short);
    // What the generic board needs apart from the pin, which each row adds.
    const std::string Generic[] = {"--board", "generic", "--crystal", "12000000", "--tone-timer",
                                   "1",       "--flash", "4096",      "--ram",    "128"};
    const struct {
        std::vector<std::string> board;
        const char* pin;
        std::string says; // nothing when no warning is due
    } cases[] = {
        {{"--board", "89c52-12m-p15"}, "P0.3", "warning: the beeper's pin P0.3 is open-drain on the 89C52"},
        {{"--board", "2051-12m-p37"}, "P1.1", "warning: the beeper's pin P1.1 is open-drain on the 89C2051"},
        {{"--board", "2051-12m-p37"}, "P1.0", "warning: the beeper's pin P1.0 is open-drain"},
        {{"--board", "89c51-12m-p15"}, "P3.1", "warning: the beeper's pin P3.1 is one of the serial port's"},
        {{std::begin(Generic), std::end(Generic)},
         "P3.0",
         "warning: the beeper's pin P3.0 is one of the serial"},
        {{std::begin(Generic), std::end(Generic)}, "P0.0", "warning: the beeper's pin P0.0 is open-drain"},
        {{"--board", "2051-12m-p37"}, "P1.2", ""},
        {{"--board", "89c52-12m-p15"}, "P3.2", ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.board;
        // --beeper comes after the preset and replaces its pin, so one preset serves for several
        // pins.
        args.insert(args.end(), {"--beeper", c.pin, "-o", folder.file("out.hex"), folder.file("tune.txt")});
        const ProgramRun run = runProgram(Builder, args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // A row without a warning needs standard error to be quite empty. The others need one line
        // that starts with the program's name and the warning.
        if (c.says.empty())
            EXPECT_EQ(run.err, "");
        else
            EXPECT_TRUE(run.err.starts_with("kelvane-build: " + c.says) && lineCount(run.err) == 1)
                << run.err;
        EXPECT_TRUE(std::filesystem::exists(folder.file("out.hex"))) << c.pin;
        // Removed so that the next row's check can't be met by this row's image.
        std::filesystem::remove(folder.file("out.hex"));
    }
}

TEST(BuildCli, NamesTheDebianPackageWhenSdccOrTheSimulatorIsMissing) {
    const ScratchFolder folder;
    writeFile(folder.file("tune.txt"), Short);
    // Only SDCC on the way: the simulator is missing; nothing at all: SDCC is missing.
    ASSERT_EQ(symlink(KELVANE_SDCC, folder.file("sdcc").c_str()), 0);
    // "empty" is never created, so that search path leads to no program at all. The line end in
    // each expected text matters: without it the ending "sdcc" could not be told from a longer
    // package name.
    const std::pair<std::string, const char*> cases[] = {
        {folder.path(), "install the Debian package sdcc-ucsim\n"},
        {folder.file("empty"), "install the Debian package sdcc\n"}};
    for (const auto& [path, says] : cases) {
        // env changes PATH for the build alone and leaves the test's own as it is. Builder must be
        // a path with a slash, because env would otherwise look for it in the new PATH. --verify
        // brings in the simulator, whose absence is one of the cases.
        const ProgramRun run =
            runProgram("/usr/bin/env", {"PATH=" + path, Builder, "--board", "89c52-12m-p15", "--verify", "-o",
                                        folder.file("out.hex"), folder.file("tune.txt")});
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_EQ(lineCount(run.err), 1u) << run.err;
        EXPECT_TRUE(run.err.ends_with(says)) << run.err;
        EXPECT_FALSE(std::filesystem::exists(folder.file("out.hex")));
    }
}

TEST(BuildCli, WritesAProvenImageWholeAndReportsItsSizeAgainstTheChip) {
    const ScratchFolder folder;
    writeFile(folder.file("tune.txt"), Short);
    writeFile(folder.file("out.hex"), "the old image");
    // 0640 is unlike the 0644 that a new file commonly gets, so an image that merely took the
    // default permissions would be noticed further down.
    chmod(folder.file("out.hex").c_str(), 0640);
    const ProgramRun run = runProgram(Builder, {"--board", "89c52-12m-p15", "--speed", "600", "--verify",
                                                "-o", folder.file("out.hex"), folder.file("tune.txt")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The matches point into run.out, which has to stay unchanged until figures[1] is read below.
    std::smatch figures;
    ASSERT_TRUE(std::regex_search(
        run.out, figures,
        std::regex(R"(out\.hex: code (\d+) of 8192 bytes \(\d+%\), internal RAM (\d+) of 256)")))
        << run.out;
    // The digits in the pattern are the tolerances: pitch at most 0.49%, lengths at most 0.99%,
    // tempo at most 0.09%, and a tune shorter than ten seconds. A larger error fails the match
    // even when the program calls the image proven.
    EXPECT_TRUE(std::regex_search(
        run.out,
        std::regex(R"(out\.hex: proven in the simulator: pitch within 0\.[0-4]\d%, lengths within 0\.\d\d%, )"
                   R"(tempo within 0\.0\d% \(\d+\.\d\d ms (early|late) over 0:0\d\.\d\)\n)")))
        << run.out;
    const std::vector<testing::HexRecord> records = testing::hexRecords(readFile(folder.file("out.hex")));
    ASSERT_FALSE(records.empty());
    // Type 1 is the end-of-file record of Intel HEX; a file cut short would lack it.
    EXPECT_EQ(records.back().type, 1);
    // Finds the first address past the image. A record of 16 bytes at address 256 gives 272, and
    // the largest such sum wins, so the order of the records does not matter. It equals the code
    // size because the code begins at address 0. The end record carries no data and changes
    // nothing.
    int end = 0;
    for (const testing::HexRecord& record : records)
        end = std::max(end, record.address + record.count);
    EXPECT_EQ(end, std::stoi(figures[1])) << "the code figure is the image's";
    struct stat info {};
    ASSERT_EQ(stat(folder.file("out.hex").c_str(), &info), 0);
    // The mask leaves out the bits that tell the file's type.
    EXPECT_EQ(info.st_mode & 0777, 0640u) << "the replaced file's permissions";
    EXPECT_EQ(filesIn(folder.path()), (std::set<std::string>{"tune.txt", "out.hex"}));
}

TEST(BuildCli, WritesNothingForATuneItRefusesAndLeavesTheOldImage) {
    const ScratchFolder folder;
    // The blanks count as columns: the 8 is the eighth character of the line, hence "1:8" in the
    // expected message.
    writeFile(folder.file("bad.txt"), " 1, 2, 8,");
    // Meant to outgrow the 2048 bytes of the 2051 board used below; on a chip with more flash the
    // same tune might fit.
    writeFile(folder.file("big.txt"), testing::repeated(" 1_,", 400));
    writeFile(folder.file("empty.txt"), " | \n");
    writeFile(folder.file("out.hex"), "the old image");
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"bad.txt"}, "bad.txt:1:8: error: illegal token '8'"},
        {{"big.txt"}, "out.hex not written: code "},
        {{"empty.txt"}, "empty.txt: no notes to play"},
    };
    for (const auto& [tunes, says] : cases) {
        std::vector<std::string> args{"--board", "2051-12m-p37", "-o", folder.file("out.hex")};
        for (const std::string& tune : tunes)
            args.push_back(folder.file(tune));
        const ProgramRun run = runProgram(Builder, args);
        // Status 1, since the command is in order and the tune is at fault.
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find(says), std::string::npos) << run.err;
        // Checked after each row, because all three aim at the same old image.
        EXPECT_EQ(readFile(folder.file("out.hex")), "the old image");
    }
    EXPECT_EQ(filesIn(folder.path()), (std::set<std::string>{"bad.txt", "big.txt", "empty.txt", "out.hex"}));
}

TEST(BuildCli, ReportsOutputsThatCannotBeWritten) {
    const ScratchFolder folder;
    writeFile(folder.file("tune.txt"), Short);
    // A regular file where --keep needs a folder.
    writeFile(folder.file("file"), "");
    // In the first row the image's folder is missing. In the other two the image could be written,
    // but the folder for the sources can't be used. The last shows that --keep does not make
    // missing parent folders.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"-o", folder.file("missing/out.hex")}, "cannot write"},
        {{"-o", folder.file("out.hex"), "--keep", folder.file("file")}, "not a folder"},
        {{"-o", folder.file("out.hex"), "--keep", folder.file("missing/kept")}, "cannot make"},
    };
    for (const auto& [outputs, says] : cases) {
        std::vector<std::string> args{"--board", "89c52-12m-p15"};
        args.insert(args.end(), outputs.begin(), outputs.end());
        args.push_back(folder.file("tune.txt"));
        const ProgramRun run = runProgram(Builder, args);
        EXPECT_EQ(run.exitCode, 3) << run.err;
        EXPECT_NE(run.err.find(says), std::string::npos) << run.err;
    }
    // out.hex is absent too: a --keep that fails must stop the image as well.
    EXPECT_EQ(filesIn(folder.path()), (std::set<std::string>{"tune.txt", "file"}));
}

// The report on standard output says what was written: when it cannot be written, neither is the image,
// nor any temporary file beside it.
TEST(BuildCli, WritesNoImageWhenTheReportCannotBeWritten) {
    const ScratchFolder folder;
    writeFile(folder.file("tune.txt"), Short);
    // The program comes first because bash needs it in the list; the rows that run it directly
    // skip it with begin() + 1.
    const std::vector<std::string> build{
        Builder, "--board", "89c52-12m-p15", "-o", folder.file("out.hex"), folder.file("tune.txt")};
    // bash runs the build with its standard output into a pipe that no one reads, and answers with the
    // build's status.
    std::vector<std::string> unread{"-c", "set -o pipefail; \"$0\" \"$@\" | true"};
    // bash takes the first word after the command text as $0 and the rest as $@, so Builder
    // becomes $0. With pipefail the pipeline answers with the last status that is not 0; `true`
    // gives 0, so the build's 3 comes through.
    unread.insert(unread.end(), build.begin(), build.end());
    // Writing to /dev/full fails with "No space left on device". In the pipe row the build must
    // outlive the broken pipe signal, or it would end without a message and without status 3.
    const struct {
        const char* what;
        std::string program;
        std::vector<std::string> args;
        testing::Redirection output;
        const char* says;
    } cases[] = {
        {"a full disk", Builder, {build.begin() + 1, build.end()}, {{}, "/dev/full", false}, "No space left"},
        {"a closed output", Builder, {build.begin() + 1, build.end()}, {{}, {}, true}, "Bad file descriptor"},
        {"a pipe no one reads", "/bin/bash", unread, {}, "Broken pipe"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = runProgram(c.program, c.args, {}, c.output);
        EXPECT_EQ(run.exitCode, 3) << c.what << "\n" << run.err;
        EXPECT_NE(run.err.find("kelvane-build: write error: " + std::string(c.says)), std::string::npos)
            << c.what << "\n"
            << run.err;
        // Covers the temporary file as well as out.hex: the folder must look as it did before the
        // run.
        EXPECT_EQ(filesIn(folder.path()), std::set<std::string>{"tune.txt"}) << c.what;
    }
}

// A named pipe or a device in place of the image is refused at once, never opened: opening a pipe to
// write waits for a reader.
TEST(BuildCli, RefusesAnImageThatIsNoRegularFile) {
    const ScratchFolder folder;
    writeFile(folder.file("tune.txt"), Short);
    // Lives in a folder of its own, which is listed at the end.
    const testing::NamedPipe pipe;
    for (const std::string& image : {pipe.path(), std::string("/dev/null")}) {
        const ProgramRun run =
            runProgram(Builder, {"--board", "89c52-12m-p15", "-o", image, folder.file("tune.txt")});
        EXPECT_EQ(run.exitCode, 3) << image << "\n" << run.err;
        // Compared whole, so no warning or second error may come with it. For the pipe, reaching
        // this line at all shows that the build did not wait for a reader.
        EXPECT_EQ(run.err, "kelvane-build: cannot write '" + image + "': not a regular file\n");
        EXPECT_EQ(run.out, "");
    }
    // The pipe is still there and nothing was put beside it.
    EXPECT_EQ(filesIn(pipe.folder()), std::set<std::string>{"pipe"});
}

TEST(BuildCli, KeepsTheProgramsSourcesAndAMakefile) {
    const ScratchFolder folder;
    writeFile(folder.file("tune.txt"), Short);
    // The folder "kept" does not exist yet, so the program has to make it; only its parent is
    // there.
    const ProgramRun run =
        runProgram(Builder, {"--board", "2051-12m-p37", "--name", "jingle", "--loop", "--keep",
                             folder.file("kept"), "-o", folder.file("jingle.hex"), folder.file("tune.txt")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // An exact set: a file added to what --keep writes has to be added here.
    EXPECT_EQ(filesIn(folder.file("kept")),
              (std::set<std::string>{"main.c", "Makefile", "Tonbrek.h", "board.h", "tunes.h", "board.mk",
                                     ".kelvane-kept"}));
    // The header must be the firmware's own, byte for byte.
    EXPECT_EQ(readFile(folder.file("kept/Tonbrek.h")),
              readFile(std::string(KELVANE_FIRMWARE_SOURCE_DIR) + "/Tonbrek.h"));
    // The line end in the search makes sure that the name is "jingle" and not merely begins with
    // it.
    EXPECT_NE(readFile(folder.file("kept/board.mk")).find("NAME = jingle\n"), std::string::npos);
}

} // namespace
} // namespace kelvane
