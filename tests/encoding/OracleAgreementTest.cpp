// The plain reading that the fuzzer trusts, checked here on cases worked out by hand from the rules, and
// held against the encoder on each of them.
#include "OracleComparison.h"
#include "PlainArrayWriter.h"
#include "PlainNotationReader.h"
#include "RepeatedText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace kelvane::oracle {
namespace {

using Verdict = PlainReading::Verdict;

using kelvane::testing::repeated;

// These two strings must stand above Cases, which is built from them: objects in one source file
// that need initialization at run time get it in the order of their definitions.
const std::string Blanks16(16, ' ');
// Two characters a note, so whatever is appended starts at offset 2 * MostNotesInATune, which the
// cap cases below count from.
const std::string FullTune = repeated("1,", MostNotesInATune);

// One text with the outcome worked out for it. The defaults let a row leave out what its verdict
// does not need.
struct OracleCase {
    std::string text;
    Verdict verdict;
    std::size_t offset = 0;               // when refused
    // Empty means "not compared", which cannot be mistaken for a result: even a text without notes
    // yields the closing pair.
    std::vector<std::uint8_t> bytes = {}; // when accepted and short enough to write out
};

// The earliest fault in the text decides: after a full tune, "x,1," is an illegal token but "1,x,"
// is one note too many. Marks take no room, so a full tune still accepts them. In
// ".7__,#,(.),0,-,-,-,-,-," the note starts as 37, 4; the sharp makes 137, the dot 104, staccato
// 124, four marks lengthen it to 120 and the fifth changes nothing. Offsets count bytes, ignored
// characters included: "1," and nine times "| " put the 8 at 2 + 18 = 20.
const OracleCase Cases[] = {
    {"", Verdict::Accepted, 0, {0, 0}},
    {" | \r\n|\r\n  ", Verdict::Accepted, 0, {0, 0}},
    {"1 2 3", Verdict::Accepted, 0, {0, 0}},
    {"1,2,3,", Verdict::Accepted, 0, {21, 2, 22, 2, 23, 2, 0, 0}},
    {"5.__,.7_,", Verdict::Accepted, 0, {15, 4, 37, 3, 0, 0}},
    {"| 1 , 2 |", Verdict::Accepted, 0, {21, 2, 0, 0}},
    {"1.,\r\n.1,", Verdict::Accepted, 0, {11, 2, 31, 2, 0, 0}},
    {"1\r\n.,", Verdict::Accepted, 0, {11, 2, 0, 0}},
    {"1,x", Verdict::Accepted, 0, {21, 2, 0, 0}},
    {"5,-,-,-,", Verdict::Accepted, 0, {25, 0, 0, 0}},
    {"6,~,0,", Verdict::Accepted, 0, {26, 12, 0, 0}},
    {"6,0,~,", Verdict::Accepted, 0, {26, 22, 0, 0}},
    {"4,#,(.),#,", Verdict::Accepted, 0, {124, 102, 0, 0}},
    {"1,~,(.),2,-,", Verdict::Accepted, 0, {21, 112, 22, 1, 0, 0}},
    {".7__,#,(.),0,-,-,-,-,-,", Verdict::Accepted, 0, {137, 120, 0, 0}},
    {"#,1,", Verdict::Accepted, 0, {21, 2, 0, 0}},
    // Layout long enough to be skipped a block at a time, around and inside tokens.
    {Blanks16 + "1" + Blanks16 + " ." + std::string(33, '|') + "_,", Verdict::Accepted, 0, {11, 3, 0, 0}},
    {repeated("\r\n", 20) + "3,", Verdict::Accepted, 0, {23, 2, 0, 0}},
    {"1," + repeated("| ", 9) + "8,", Verdict::IllegalToken, 20},
    {"1," + std::string(17, ' ') + ",", Verdict::IllegalToken, 19},
    {std::string(31, ' ') + "\t1,", Verdict::IllegalToken, 31},
    // Illegal tokens: the offset is the token's first character, or its comma when it is empty.
    {",1,", Verdict::IllegalToken, 0},
    {"1, ,2,", Verdict::IllegalToken, 3},
    {"1,2,9,3,", Verdict::IllegalToken, 4},
    {"#1,", Verdict::IllegalToken, 0},
    {"1___,", Verdict::IllegalToken, 0},
    {"1.__x,", Verdict::IllegalToken, 0},
    {".1.,", Verdict::IllegalToken, 0},
    {"0_,", Verdict::IllegalToken, 0},
    {"1,(.,", Verdict::IllegalToken, 2},
    {"1, \xE4\xB8\xAD,", Verdict::IllegalToken, 3},
    {std::string("1,\0,", 4), Verdict::IllegalToken, 2},
    {"1,\r2,\r\n\n \xE4\xB8\xAD \xE6\x96\x87x,\r\n8,", Verdict::IllegalToken, 9},
    {"1,\r\n2,\r\r 8,", Verdict::IllegalToken, 9},
    // Rests: silence (20) as long as a note of the same value, lengthened and dotted as a note is.
    {"r,r_,r__,", Verdict::Accepted, 0, {20, 2, 20, 3, 20, 4, 0, 0}},
    {"3,r,-,-,-,(.),(.),", Verdict::Accepted, 0, {23, 2, 20, 100, 0, 0}},
    {"r_ ,\r\n(.),", Verdict::Accepted, 0, {20, 103, 0, 0}},
    {"r,2,#,0,", Verdict::Accepted, 0, {20, 2, 122, 22, 0, 0}},
    {"#,~,r,", Verdict::Accepted, 0, {20, 2, 0, 0}},
    // Legato, staccato and sharp after a rest: refused at the mark.
    {"1,r,#,", Verdict::MarkAfterRest, 4},
    {"r,-,~,", Verdict::MarkAfterRest, 4},
    {"r__,\r\n 0,", Verdict::MarkAfterRest, 7},
    {"r,(.),x,", Verdict::IllegalToken, 6},
    {"r#,", Verdict::IllegalToken, 0},
    {"R,", Verdict::IllegalToken, 0},
    {"r___,", Verdict::IllegalToken, 0},
    {".r,", Verdict::IllegalToken, 0},
    {"1,r.,", Verdict::IllegalToken, 2},
    // The cap: 2047 notes fill the 4096 bytes; the 2048th note is refused where it starts.
    {FullTune, Verdict::Accepted},
    {FullTune + "#,-,~,(.),", Verdict::Accepted},
    {FullTune + "1", Verdict::Accepted},
    {FullTune + "1,", Verdict::TooManyNotes, 2 * MostNotesInATune},
    {FullTune + " | .7__ ,", Verdict::TooManyNotes, 2 * MostNotesInATune + 3},
    {FullTune + "x,1,", Verdict::IllegalToken, 2 * MostNotesInATune},
    {FullTune + "1,x,", Verdict::TooManyNotes, 2 * MostNotesInATune},
    {repeated(" 1,", MostNotesInATune + 1), Verdict::TooManyNotes, 3 * MostNotesInATune + 1},
    // A rest is one of the notes the tune holds.
    {repeated("r,", MostNotesInATune) + "-,", Verdict::Accepted},
    {FullTune + "r,", Verdict::TooManyNotes, 2 * MostNotesInATune},
    {repeated("r_,", MostNotesInATune) + "1,", Verdict::TooManyNotes, 3 * MostNotesInATune},
    {repeated("r_,", MostNotesInATune) + "0,1,", Verdict::MarkAfterRest, 3 * MostNotesInATune},
};

TEST(PlainReading, FollowsTheRulesAndTheEncoderAgrees) {
    for (const OracleCase& c : Cases) {
        // The cap cases run to thousands of characters, so a failure message shows just the start.
        const std::string shown = c.text.substr(0, 40);
        const PlainReading reading = readNotationPlainly(c.text);
        EXPECT_EQ(reading.verdict, c.verdict) << '"' << shown << '"';
        if (c.verdict == Verdict::Accepted && !c.bytes.empty()) {
            EXPECT_EQ(reading.bytes, c.bytes) << '"' << shown << '"';
        }
        if (c.verdict != Verdict::Accepted) {
            EXPECT_EQ(reading.offset, c.offset) << '"' << shown << '"';
        }
        // Runs for refused texts too, so a row tests both the hand-made expectation and the
        // agreement of the two readings.
        EXPECT_EQ(disagreementWithOracle(c.text), std::nullopt) << '"' << shown << '"';
    }
}

// Texts of notation with slips here and there, some of them starting close to the note limit.
std::string randomText(std::mt19937& random) {
    // Loose pieces such as "1", "." and "_" join with their neighbours into tokens, legal or not,
    // that the ready-made notes do not cover.
    static const std::string pieces[] = {" 1,", " 5_,", " .3__,", " 7.,", "-,", "~,", "0,",
                                         "#,",  "(.),", " |",     "\r\n", "\r", "\n", ",",
                                         "9",   "x",    "1",      ".",    "_",  "(",  "\xE4\xB8\xAD",
                                         " r,", " r_,", " r__,",  "r"};
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    // The loop below adds at most 80 pieces, far too few to reach the cap from an empty text. One
    // text in five therefore starts with 2030 to 2047 notes, which leaves room for 17 at most.
    std::string text = std::bernoulli_distribution(0.2)(random)
                           ? repeated("1,", std::uniform_int_distribution<std::size_t>(2030, 2047)(random))
                           : std::string();
    for (int i = std::uniform_int_distribution<int>(0, 80)(random); i > 0; --i)
        text += pieces[pick(random)];
    return text;
}

TEST(PlainReading, EncoderDiagnosisAndCheckAgreeOnRandomTexts) {
    // The fixed seed repeats the same texts on every run with the same standard library; the
    // distributions may draw differently in another one.
    std::mt19937 random(16);
    for (int round = 0; round < 4000; ++round) {
        const std::string text = randomText(random);
        const auto disagreement = disagreementWithOracle(text);
        // Stops at the first disagreement and prints the last 200 bytes, since a long text begins
        // with nothing but repeated notes.
        ASSERT_EQ(disagreement, std::nullopt)
            << '"' << text.substr(text.size() > 200 ? text.size() - 200 : 0) << '"';
    }
}

TEST(PlainReading, EncoderDiagnosisAndCheckAgreeOnTheFuzzSeedsAndExamples) {
    std::size_t files = 0;
    for (const char* folder : {KELVANE_FUZZ_SEEDS_DIR, KELVANE_EXAMPLES_DIR}) {
        // Looks at the files directly in each folder, not in subfolders, and throws if a folder
        // cannot be opened.
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() != ".txt")
                continue;
            // Binary mode keeps CR LF as two bytes on Windows too, so the readings see the file's
            // real bytes.
            std::ifstream file(entry.path(), std::ios::binary);
            const std::string text{std::istreambuf_iterator<char>(file), {}};
            EXPECT_EQ(disagreementWithOracle(text), std::nullopt) << entry.path().filename();
            ++files;
        }
    }
    // Without a minimum count, folders with no matching files would let the test pass having
    // compared nothing.
    EXPECT_GT(files, 10u);
}

TEST(PlainReading, FillsTheBufferToItsLastByteAtTheCap) {
    const PlainReading reading = readNotationPlainly(FullTune + "(.),");
    // Asserted before the fixed indexes below are used. The last of 2047 notes sits at 2 * 2046 =
    // 4092, its length 2 raised to 102 by the dot, and the closing pair fills the last two bytes.
    ASSERT_EQ(reading.bytes.size(), 4096u);
    EXPECT_EQ(reading.bytes[4092], 21);
    EXPECT_EQ(reading.bytes[4093], 102);
    EXPECT_EQ(reading.bytes[4094], 0);
    EXPECT_EQ(reading.bytes[4095], 0);
}

TEST(PlainArrayWriter, LaysOutFivePairsALine) {
    // Seven pairs, so the line breaks once, after the fifth. The pair 124, 102 shows three-digit
    // codes, which are 0x7C and 0x66 in hexadecimal.
    const std::vector<std::uint8_t> bytes = {21, 2, 22, 2, 23, 2, 24, 2, 25, 2, 124, 102, 0, 0};
    // The text up to and including "{ " is 34 characters long, so the second line starts under the
    // first pair. No blank is left before the break.
    const std::string continuation = "\r\n" + std::string(34, ' ');
    EXPECT_EQ(writeArrayPlainly(bytes, false),
              "unsigned char code Music_Code[]={ 0x15,0x02, 0x16,0x02, 0x17,0x02, "
              "0x18,0x02, 0x19,0x02," +
                  continuation + "0x7C,0x66, 0x00,0x00 };");
    EXPECT_EQ(writeArrayPlainly(bytes, true),
              "unsigned char code Music_Code[]={ 21,2, 22,2, 23,2, 24,2, 25,2," + continuation +
                  "124,102, 0,0 };");
    // A tune without notes still writes its closing pair, on one line.
    EXPECT_EQ(writeArrayPlainly({0, 0}, true), "unsigned char code Music_Code[]={ 0,0 };");
}

} // namespace
} // namespace kelvane::oracle
