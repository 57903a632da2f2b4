// The window program's command line, run without any display: what it answers on the terminal must
// never need the window, so a run that tried to open one would abort instead of exiting as expected.
#include "RunProgram.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvane {
namespace {

using testing::runProgram;

const std::string Window = KELVANE_WINDOW_PROGRAM;
// Compared with the whole output, so the newline counts and nothing may follow it.
const std::string Version = std::string("kelvane ") + KELVANE_PROJECT_VERSION + "\n";

TEST(WindowCommandLine, HelpAndVersionArePrinted) {
    const std::vector<std::string> calls[] = {{"--help"},
                                              {"-h"},
                                              {"--version"},
                                              {"-v"},
                                              // Qt's own options are Qt's to take, not unknown.
                                              {"-platform", "offscreen", "--version"},
                                              {"-reverse", "--help"}};
    for (const std::vector<std::string>& args : calls) {
        const testing::ProgramRun run = runProgram(Window, args);
        // The last argument decides which answer is expected, so a new row must end with the
        // option it asks for; Qt's options go in front.
        const bool help = args.back() == "--help" || args.back() == "-h";
        EXPECT_EQ(run.exitCode, 0) << args.back();
        EXPECT_EQ(run.err, "") << args.back();
        if (help) {
            // Searching backwards from position 0 can match only there, so this tests how the
            // output starts.
            EXPECT_EQ(run.out.rfind("Usage: ", 0), 0u) << run.out;
            for (const char* named : {"[FILE]", "--help", "--version", "MIDI"})
                EXPECT_NE(run.out.find(named), std::string::npos) << named << " not in\n" << run.out;
            EXPECT_EQ(run.out.find("platform"), std::string::npos) << "Qt's options are not listed";
        } else {
            EXPECT_EQ(run.out, Version);
        }
    }
}

TEST(WindowCommandLine, MisuseIsOneLineAndAHint) {
    // Unknown options, a value given to a flag, a Qt option lacking its value, and two files where
    // one is taken: after "--", even "--help" is a file name.
    const std::vector<std::string> calls[] = {
        {"--bogus"}, {"-x"}, {"--version=2"}, {"-style"}, {"--", "--help", "tune.txt"}, {"a.txt", "b.mid"},
    };
    for (const std::vector<std::string>& args : calls) {
        const testing::ProgramRun run = runProgram(Window, args);
        EXPECT_EQ(run.exitCode, 2) << args.front();
        EXPECT_EQ(run.out, "") << args.front();
        const std::size_t firstLineEnd = run.err.find('\n');
        // Has to stop the test here: npos + 1 wraps to 0, and the hint would be compared with the
        // whole text.
        ASSERT_NE(firstLineEnd, std::string::npos) << run.err;
        EXPECT_EQ(run.err.rfind("kelvane: ", 0), 0u) << run.err;
        // Takes everything after the first line, so a second line of explanation would fail as
        // well.
        EXPECT_EQ(run.err.substr(firstLineEnd + 1), "Try 'kelvane --help'.\n");
    }
}

// Opening /dev/full succeeds but writing to it fails as on a full disk; with a closed output there
// is nothing to write to. Both must end in exit code 3, apart from the 2 of misuse, so a script
// can tell lost output from a wrong call.
TEST(WindowCommandLine, AnOutputThatCannotBeWrittenIsAnError) {
    testing::Redirection full;
    full.outputPath = "/dev/full";
    testing::Redirection closed;
    closed.closeOutput = true;
    for (const testing::Redirection& output : {full, closed}) {
        const testing::ProgramRun run = runProgram(Window, {"--version"}, "", output);
        EXPECT_EQ(run.exitCode, 3) << output.outputPath;
        EXPECT_EQ(run.err.rfind("kelvane: write error: ", 0), 0u) << run.err;
    }
}

} // namespace
} // namespace kelvane
