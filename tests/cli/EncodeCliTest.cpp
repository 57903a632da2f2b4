/*
 * Runs the encoder program with chosen arguments and standard input, then checks its exit status
 * and what it wrote to standard output and standard error. Status 0 goes with a printed array,
 * even when a warning is given, 1 with refused notation, and 2 with misuse or input that cannot be
 * read. Expected arrays are either spelled out or built by calling EncodeNotation and
 * FormatCodeArray directly, so the program is held to the same result as the library. Most tests
 * walk a table of cases, and two of them also look at the WAV file the program leaves in the
 * temporary directory.
 */
#include "EncodeProgram.h"
#include "RepeatedText.h"
#include "RunProgram.h"

#include "kelvane/encoding/CodeArrayWriter.h"
#include "kelvane/encoding/NotationEncoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace kelvane {
namespace {

using testing::readFile;
using testing::runProgram;

using testing::Encoder;
using testing::Example;

// FormatCodeArray separates lines with "\r\n" and puts no break after the last one, while the
// program prints plain "\n" and ends its output with one. Erasing every '\r' and adding a final
// "\n" turns the first form into the second.
std::string withLineFeeds(std::string text) {
    std::erase(text, '\r');
    return text + "\n";
}

TEST(EncodeCli, ConvertsAFileOrStandardInput) {
    const std::string notation = readFile(Example);
    // The result is dereferenced without a check, so the example tune has to stay legal notation.
    const std::string hex = withLineFeeds(FormatCodeArray(*EncodeNotation(notation), false));
    const std::string decimal = withLineFeeds(FormatCodeArray(*EncodeNotation(notation), true));

    struct Call {
        std::vector<std::string> args;
        std::string input;
        std::string expected;
    };
    // An option may stand before or after the file name. Standard input is read both when no file
    // is named and when the name is "-", and "-" keeps that meaning even after "--", which ends
    // the options.
    const Call calls[] = {
        {{Example}, "", hex},
        {{"--decimal", Example}, "", decimal},
        {{Example, "--decimal"}, "", decimal},
        {{}, notation, hex},
        {{"-"}, notation, hex},
        {{"--decimal", "--", "-"}, notation, decimal},
    };
    for (const Call& call : calls) {
        const testing::ProgramRun run = runProgram(Encoder, call.args, call.input);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, call.expected);
        EXPECT_EQ(run.err, "");
    }
    // The gap is 34 spaces, the width of "unsigned char code Music_Code[]={ ", so pairs on later
    // lines stand below the first. This holds only while the example has more than five pairs, as
    // a shorter array fits on one line.
    EXPECT_NE(hex.find("\n                                  0x"), std::string::npos)
        << "lines continue lined up";
}

TEST(EncodeCli, EmptyInputIsTheClosingPair) {
    const testing::ProgramRun run = runProgram(Encoder, {}, "");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "unsigned char code Music_Code[]={ 0x00,0x00 };\n");
}

// The '|' between the tokens is layout and leaves no trace in the array. Marks after a rest change
// the rest before them instead of adding a pair, so four notes and rests with three marks give
// four pairs and the closing one.
TEST(EncodeCli, RestsAreSilenceOfTheirValue) {
    // Pitch 20, with the length of a quarter (2); an eighth (3) lengthened twice to a half (1); a dotted
    // sixteenth (104).
    const testing::ProgramRun run = runProgram(Encoder, {"--decimal"}, " 1, r,| r_, -, -, r__, (.),");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "unsigned char code Music_Code[]={ 21,2, 20,2, 20,1, 20,104, 0,0 };\n");
    EXPECT_EQ(run.err, "");
}

using kelvane::testing::repeated;

struct IllegalCase {
    std::string input;
    std::string message;
};

TEST(EncodeCli, IllegalNotationIsReportedWhereItStands) {
    // Lines and columns count from 1, and the place is that of the token's first byte: in " 3, 8,"
    // the 8 is at column 5. An empty token is placed at the comma that ends it. Layout inside a
    // token is dropped from the text shown, so x and 4_ on two lines read as 'x4_', but a tab is
    // not layout and belongs to the token. The text is cut at 64 bytes; after 63 letters a
    // three-byte character would cross that limit, so it is left out whole.
    const IllegalCase cases[] = {
        {" 1, 2,\n 3, 8,\n", "<stdin>:2:5: error: illegal token '8'\n"},
        {" 1, 2,\r\n 3, x\r\n4_,", "<stdin>:2:5: error: illegal token 'x4_'\n"},
        {" 1,, 2,", "<stdin>:1:4: error: illegal token ''\n"},
        {" 1, 2, \xE4\xB8\xAD\xE6\x96\x87x,",
         "<stdin>:1:8: error: illegal token '\xE4\xB8\xAD\xE6\x96\x87x'\n"},
        // Control characters, quotes and invalid UTF-8 are shown as shell escapes.
        {" 1,\t2,", "<stdin>:1:4: error: illegal token $'\\t''2'\n"},
        {" 1,\x01\"\\',\x1B[2J\xFF,", "<stdin>:1:4: error: illegal token $'\\001''\"\\'\\'\n"},
        {" 1, \x1B[2J\xFF\xE4\xB8,", "<stdin>:1:5: error: illegal token $'\\033''[2J'$'\\377\\344\\270'\n"},
        // A mark that a rest cannot take is named as such; a mark run into the rest is an illegal token.
        {" 1, 2, 3, 4,\n 5, r, #,\n", "<stdin>:2:8: error: '#' cannot follow a rest\n"},
        {" r, -, (.), ~,", "<stdin>:1:13: error: '~' cannot follow a rest\n"},
        {" r_, 0,", "<stdin>:1:6: error: '0' cannot follow a rest\n"},
        {" r#,", "<stdin>:1:2: error: illegal token 'r#'\n"},
        // Input is read in pieces: a token that spans several still has its place.
        {repeated("~,\n", 100000) + " x" + std::string(600000, ' ') + "y,",
         "<stdin>:100001:2: error: illegal token 'xy'\n"},
        // The line stays short however long the token; the cut keeps whole characters.
        {" 1, " + std::string(1000000, '\x80') + ",",
         "<stdin>:1:5: error: illegal token $'" + repeated("\\200", 64) + "'...\n"},
        {" 1, " + std::string(63, 'a') + "\xE4\xB8\xAD" + std::string(1000000, 'b') + ",",
         "<stdin>:1:5: error: illegal token '" + std::string(63, 'a') + "'...\n"},
    };
    // Only the first fault is printed, even where a later token is illegal too, and no part of the
    // array comes out before it.
    for (const IllegalCase& c : cases) {
        const testing::ProgramRun run = runProgram(Encoder, {}, c.input);
        EXPECT_EQ(run.exitCode, 1) << c.input;
        EXPECT_EQ(run.out, "") << c.input;
        EXPECT_EQ(run.err, c.message) << c.input;
    }
}

// The unfinished token is not judged as notation: 'x', a tab and 'y' would be an error before a
// comma, yet here it only brings a warning and status 0. If nothing but layout follows the last
// comma, as with " |\r\n", there is no warning.
TEST(EncodeCli, ATokenAfterTheLastCommaIsConvertedWithoutButWarnedOf) {
    struct WarnedCase {
        std::string input;
        std::string array; // of the notes before the last comma
        std::string warning;
    };
    const std::string header = "unsigned char code Music_Code[]={ ";
    const WarnedCase cases[] = {
        {"1,2,3", header + "0x15,0x02, 0x16,0x02, 0x00,0x00 };\n",
         "<stdin>:1:5: warning: '3' after the last comma is not converted (a comma ends every note)\n"},
        {" 1,\r\n 2 |\r\n", header + "0x15,0x02, 0x00,0x00 };\n",
         "<stdin>:2:2: warning: '2' after the last comma is not converted (a comma ends every note)\n"},
        {" 1, x\ty", header + "0x15,0x02, 0x00,0x00 };\n",
         "<stdin>:1:5: warning: 'x'$'\\t''y' after the last comma is not converted (a comma ends every "
         "note)\n"},
        {" 1, 2, |\r\n", header + "0x15,0x02, 0x16,0x02, 0x00,0x00 };\n", ""},
    };
    for (const WarnedCase& c : cases) {
        const testing::ProgramRun run = runProgram(Encoder, {}, c.input);
        EXPECT_EQ(run.exitCode, 0) << c.input;
        EXPECT_EQ(run.out, c.array) << c.input;
        EXPECT_EQ(run.err, c.warning) << c.input;
    }
}

TEST(EncodeCli, TooManyNotesNamesTheFirstNoteThatDoesNotFit) {
    std::string notation;
    // The division rounds down: 2047 / 7 is 292, so the loop writes 292 lines holding 2044 notes.
    for (int line = 0; line < 2047 / 7; ++line)
        notation += " 1, 2, 3, 4, 5, 6, 7,\n";
    notation += " 1, 2, 3, (.), 4, -,\n";
    // The leading :: is needed: inside kelvane, a bare testing means kelvane::testing, which would
    // hide the GoogleTest namespace.
    const std::string path = ::testing::TempDir() + "too-many.txt";
    testing::writeFile(path, notation);
    const testing::ProgramRun run = runProgram(Encoder, {path});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, path + ":293:16: error: too many notes (at most 2047)\n");
}

TEST(EncodeCli, MisuseAndUnreadableInputExitWithTwo) {
    // Mistakes in the command line end with the hint to try --help; a file that cannot be read
    // gives the system's reason instead, without the hint. The cases under /nonexistent need that
    // directory to be absent on the machine running the test.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--hex"}, "kelvane-encode: unknown option '--hex'\nTry 'kelvane-encode --help'.\n"},
        {{Example, Example},
         "kelvane-encode: more than one input file ('" + Example + "' and '" + Example +
             "')\nTry 'kelvane-encode --help'.\n"},
        {{"/nonexistent/tune.txt"},
         "kelvane-encode: cannot read '/nonexistent/tune.txt': No such file or directory\n"},
        {{KELVANE_EXAMPLES_DIR},
         std::string("kelvane-encode: cannot read '") + KELVANE_EXAMPLES_DIR + "': Is a directory\n"},
        // An empty name is a file that does not exist, not standard input.
        {{""}, "kelvane-encode: cannot read '': No such file or directory\n"},
        // Names reach the terminal quoted, their control characters and invalid UTF-8 escaped.
        {{"/nonexistent/a\nb\x1B[2J"},
         "kelvane-encode: cannot read '/nonexistent/a'$'\\n''b'$'\\033''[2J': No such file or directory\n"},
        {{"/nonexistent/it's-\xFF"},
         "kelvane-encode: cannot read '/nonexistent/it'\\''s-'$'\\377': No such file or directory\n"},
        {{"--decimal=yes"},
         "kelvane-encode: option '--decimal' takes no value\nTry 'kelvane-encode --help'.\n"},
        {{"--hex=3"}, "kelvane-encode: unknown option '--hex=3'\nTry 'kelvane-encode --help'.\n"},
        {{"-x"}, "kelvane-encode: unknown option '-x'\nTry 'kelvane-encode --help'.\n"},
        {{"--wav="}, "kelvane-encode: --wav needs a file name\nTry 'kelvane-encode --help'.\n"},
    };
    for (const auto& [args, message] : cases) {
        const testing::ProgramRun run = runProgram(Encoder, args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, message);
    }
}

TEST(EncodeCli, WritesThePreviewAsAWavFileBesidesTheArray) {
    const std::string wav = ::testing::TempDir() + "preview.wav";
    // The GNU forms: separate values, attached values, unique abbreviations, options after the file.
    const std::vector<std::string> calls[] = {
        {"--wav", wav, "--key", "2", "--octave", "3", "--speed", "240", Example},
        {"--wav=" + wav, "--key=2", "--oct=3", Example, "--speed=240"},
    };
    for (const std::vector<std::string>& args : calls) {
        // Both calls write to the same name. Without this, the second could pass on the file left
        // by the first, or the first on one from an earlier run.
        std::remove(wav.c_str());
        const testing::ProgramRun run = runProgram(Encoder, args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, withLineFeeds(FormatCodeArray(*EncodeNotation(readFile(Example)), false)));
        // Two tigers is 32 quarter notes: 8 s at 240 a minute.
        const testing::ProgramRun soxi = runProgram("/usr/bin/soxi", {"-s", wav});
        // soxi -s prints the number of samples, here 8 * 44100 = 352800, so the check covers the
        // tempo and the sample rate together. If soxi cannot be run, the comparison fails as well.
        EXPECT_EQ(soxi.out, std::to_string(8 * 44100) + "\n") << soxi.err;
    }
}

TEST(EncodeCli, NoPreviewOfIllegalNotation) {
    const std::string wav = ::testing::TempDir() + "refused.wav";
    // A file left by an earlier run would otherwise make the check below fail although this call
    // wrote nothing.
    std::remove(wav.c_str());
    const testing::ProgramRun run = runProgram(Encoder, {"--wav", wav}, " 1, 9,");
    EXPECT_EQ(run.exitCode, 1);
    // This compares content rather than existence: whatever is found under the name must hold no
    // bytes.
    EXPECT_EQ(readFile(wav), "");
}

// Numbers are tried outside their range, such as 12 for a key that ends at 11, along with a word
// in place of a number, settings given without --wav, and --wav without its value.
TEST(EncodeCli, PreviewSettingsOutOfRangeAreMisuse) {
    const std::string wav = ::testing::TempDir() + "x.wav";
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--wav", wav, "--key", "12"}, "--key takes a whole number from 0 to 11, not '12'"},
        {{"--wav", wav, "--octave", "0"}, "--octave takes a whole number from 1 to 3, not '0'"},
        {{"--wav", wav, "--speed", "1201"}, "--speed takes a whole number from 1 to 1200, not '1201'"},
        {{"--wav", wav, "--speed", "fast"}, "--speed takes a whole number from 1 to 1200, not 'fast'"},
        {{"--wav=" + wav, "--key=-1"}, "--key takes a whole number from 0 to 11, not '-1'"},
        {{"--wav", wav, "--crystal=4000000"},
         "--crystal takes a whole number from 6000000 to 24000000, not '4000000'"},
        {{"--key", "3"}, "--key, --octave, --speed and --crystal go with --wav"},
        {{"--wav"}, "option '--wav' needs a value"},
    };
    for (const auto& [args, message] : cases) {
        // The input is legal notation, so status 2 can come only from the arguments and not from
        // the tune.
        const testing::ProgramRun run = runProgram(Encoder, args, " 1,");
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        // The table holds just the middle of each message; the program name and the hint are the
        // same for every case and are added here.
        EXPECT_EQ(run.err, "kelvane-encode: " + message + "\nTry 'kelvane-encode --help'.\n");
    }
}

TEST(EncodeCli, HelpPrintsUsageWithTheExitStatuses) {
    const testing::ProgramRun run = runProgram(Encoder, {"--help"});
    EXPECT_EQ(run.exitCode, 0);
    // Only the start of the usage line and one exit status are compared, so the rest of the help
    // can be reworded without touching this test. The text has to go to standard output, as help
    // that was asked for is not an error.
    EXPECT_TRUE(run.out.starts_with("Usage: kelvane-encode [--decimal] [--wav=OUT.wav"));
    EXPECT_NE(run.out.find("  3  output that cannot be written"), std::string::npos);
    EXPECT_EQ(run.err, "");
}

TEST(EncodeCli, VersionPrintsTheProjectVersion) {
    const testing::ProgramRun run = runProgram(Encoder, {"--version"});
    EXPECT_EQ(run.exitCode, 0);
    // The version macro has to expand to a string literal, because it is joined with its
    // neighbours by the compiler.
    EXPECT_EQ(run.out, "kelvane-encode " KELVANE_PROJECT_VERSION "\n");
    EXPECT_EQ(run.err, "");
}

} // namespace
} // namespace kelvane
