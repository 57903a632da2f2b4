// kelvane-score as a user runs it: the files it writes read back by other programs (poppler's pdfinfo,
// pdffonts and pdftotext, librsvg's rsvg-convert), its refusals and exit statuses.
#include "RepeatedText.h"
#include "RunProgram.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace kelvane {
namespace {

using testing::readFile;
using testing::repeated;
using testing::runProgram;
using testing::ScratchFolder;
using testing::writeFile;

// The build must define this macro, and the KELVANE_ ones naming the reading programs below, as
// string literals holding the program to run.
const std::string Score = KELVANE_SCORE_PROGRAM;

// Two tigers, as songbooks print it: four bars of 4/4.
const std::string Tigers = " 1, 2, 3, 1,| 1, 2, 3, 1,| 3, 4, 5, -,| 3, 4, 5, -,|";
// What digitsIn leaves of Tigers once commas, dashes and bar lines are gone: four bars give 4 + 4
// + 3 + 3 = 14 digits.
const std::string TigersDigits = "12311231345345";

// For the programs that read the score back, where any failure is a test failure. The check is an
// EXPECT, so the output is returned even after a non-zero exit and the caller goes on with
// whatever was printed.
std::string run(const std::string& program, const std::vector<std::string>& args) {
    const testing::ProgramRun ran = runProgram(program, args);
    EXPECT_EQ(ran.exitCode, 0) << program << ": " << ran.err;
    return ran.out;
}

// Takes the rest of the first line holding the field's name and a colon, without the padding
// spaces: "Pages:   1" gives "1". The field goes into the pattern as it is, so it must hold no
// regex metacharacters. A field that is not found gives "".
std::string infoOf(const std::string& pdf, const std::string& field) {
    std::smatch found;
    const std::string info = run(KELVANE_PDFINFO, {pdf});
    const std::regex line(field + ": *([^\n]*)");
    return std::regex_search(info, found, line) ? found[1].str() : "";
}

// Comparing digits alone keeps the tests independent of how pdftotext spaces a row and of its
// dashes and bars. Going byte by byte is sound for UTF-8 text, since no byte of a multi-byte
// character falls between '0' and '9'.
std::string digitsIn(const std::string& text) {
    std::string digits;
    std::ranges::copy_if(text, std::back_inserter(digits), [](char c) { return c >= '0' && c <= '9'; });
    return digits;
}

// The lines of text on a page, in the order the PDF holds them.
std::vector<std::string> textLinesOf(const std::string& pdf, int page) {
    std::istringstream text(
        run(KELVANE_PDFTOTEXT, {"-raw", "-f", std::to_string(page), "-l", std::to_string(page), pdf, "-"}));
    std::vector<std::string> lines;
    // pdftotext puts a form feed after each page; left in, it would count as a line of its own and
    // spoil both the line counts and lines.back().
    for (std::string line; std::getline(text, line);)
        if (!line.empty() && line != "\f")
            lines.push_back(line);
    return lines;
}

// Unlike run, this leaves the exit status unchecked, because the refusal tests expect it to be
// non-zero. The input goes to standard input, which the program reads where the arguments say "-".
testing::ProgramRun score(const std::vector<std::string>& args, const std::string& input = {}) {
    return runProgram(Score, args, input);
}

TEST(ScoreCli, WritesAnA4PdfWithItsFontsEmbeddedAndItsDigitsInReadingOrder) {
    const ScratchFolder folder;
    // No --title is given below, so the expected title, in the PDF's information and on the page,
    // is the input file's name without its extension.
    const std::string tune = folder.file("two-tigers.txt"), pdf = folder.file("tigers.pdf");
    writeFile(tune, Tigers);
    const testing::ProgramRun ran = score({tune, "-o", pdf});
    ASSERT_EQ(ran.exitCode, 0) << ran.err;
    EXPECT_EQ(ran.out, pdf + ": 1 page\n");
    EXPECT_EQ(ran.err, "");
    EXPECT_EQ(infoOf(pdf, "Pages"), "1");
    EXPECT_EQ(infoOf(pdf, "Page size"), "595.276 x 841.89 pts (A4)");
    EXPECT_EQ(infoOf(pdf, "Title"), "two-tigers");

    // Every font is embedded: the "emb" column of pdffonts says yes for each.
    std::istringstream fonts(run(KELVANE_PDFFONTS, {pdf}));
    std::vector<std::string> rows;
    for (std::string row; std::getline(fonts, row);)
        rows.push_back(row);
    // The first two rows are the column headings and the rule under them, so there must be a third
    // or the loop below would check no font at all.
    ASSERT_GT(rows.size(), 2u);
    // The column is found by its heading because its offset depends on the widths pdffonts gives
    // the columns before it.
    const std::size_t emb = rows[0].find("emb");
    for (std::size_t i = 2; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].substr(emb, 3), "yes") << rows[i];

    // The title, the header, and the notes as they are read.
    const std::vector<std::string> lines = textLinesOf(pdf, 1);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "two-tigers");
    EXPECT_EQ(lines[1], "1=C 4/4 ♩=120");
    EXPECT_EQ(digitsIn(lines[2]), TigersDigits);
}

TEST(ScoreCli, TheHeaderTakesTheOptions) {
    const ScratchFolder folder;
    const std::string pdf = folder.file("tune.pdf");
    // The "-" before -o takes the tune from standard input. The flat is typed after the letter,
    // "Bb", but printed before it, "♭B".
    const testing::ProgramRun ran = score({"--title", "两只老虎", "--key", "Bb", "--meter", "2/4", "--speed",
                                           "96", "--paper", "letter", "-", "-o", pdf},
                                          Tigers);
    ASSERT_EQ(ran.exitCode, 0) << ran.err;
    EXPECT_EQ(infoOf(pdf, "Page size"), "612 x 792 pts (letter)");
    const std::vector<std::string> lines = textLinesOf(pdf, 1);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "两只老虎");
    EXPECT_EQ(lines[1], "1=♭B 2/4 ♩=96");
}

TEST(ScoreCli, ALongTuneTypesetsWholeOnAsManyPagesAsItNeeds) {
    const ScratchFolder folder;
    const std::string pdf = folder.file("long.pdf");
    const int repeats = 160; // 2240 notes, past the player's 2047
    const testing::ProgramRun ran = score({"-", "-o", pdf}, repeated(Tigers, repeats));
    ASSERT_EQ(ran.exitCode, 0) << ran.err;
    // If pdfinfo gave no page count, infoOf returns "" and std::stoi throws, which ends the test
    // here.
    const int pages = std::stoi(infoOf(pdf, "Pages"));
    EXPECT_GT(pages, 2);
    EXPECT_EQ(ran.out, pdf + ": " + std::to_string(pages) + " pages\n");
    std::string digits;
    for (int page = 1; page <= pages; ++page) {
        std::vector<std::string> lines = textLinesOf(pdf, page);
        // Each page ends with its number; the first begins with the header.
        ASSERT_EQ(lines.back(), std::to_string(page));
        // The page number has to go before the digits are gathered, or it would be read as notes.
        lines.pop_back();
        // The header is a single line here, as standard input brings no title. Its "1=C 4/4 ♩=120"
        // would otherwise add 144120 in front of the tune.
        if (page == 1)
            lines.erase(lines.begin());
        for (const std::string& line : lines)
            digits += digitsIn(line);
    }
    // One comparison over all pages catches a note lost, doubled or out of order, also where one
    // page ends and the next begins.
    EXPECT_EQ(digits, repeated(TigersDigits, repeats));
}

// The width and height a PNG file's header gives.
std::pair<unsigned, unsigned> pngSize(const std::string& png) {
    // Reads four bytes, the highest first, as PNG stores its numbers: 00 00 03 1A gives 3 * 256 +
    // 26 = 794. The cast to unsigned char keeps a byte of 0x80 or more from being sign-extended
    // over the bits already read. A file that is too short makes at() throw.
    const auto at = [&](std::size_t offset) {
        unsigned value = 0;
        for (std::size_t i = 0; i < 4; ++i)
            value = value << 8 | static_cast<unsigned char>(png.at(offset + i));
        return value;
    };
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // Width and height open the IHDR chunk's data, after the 8-byte signature and the chunk's own
    // length and type of 4 bytes each.
    return {at(16), at(20)};
}

TEST(ScoreCli, PngIsDrawnAtTheResolutionAsked) {
    const ScratchFolder folder;
    const std::string png = folder.file("tigers.png");
    for (const int dpi : {72, 150, 300}) {
        const testing::ProgramRun ran = score({"--dpi", std::to_string(dpi), "-", "-o", png}, Tigers);
        ASSERT_EQ(ran.exitCode, 0) << ran.err;
        // A4 is 210 by 297 millimetres, 25.4 to the inch.
        const auto [width, height] = pngSize(readFile(png));
        // Part of a pixel counts as a whole one, so the page's edge is not cut off: at 72 dpi the
        // width 595.28 becomes 596 and the height 841.89 becomes 842.
        EXPECT_EQ(width, static_cast<unsigned>(std::ceil(210 / 25.4 * dpi)));
        EXPECT_EQ(height, static_cast<unsigned>(std::ceil(297 / 25.4 * dpi)));
    }
}

TEST(ScoreCli, SvgIsWellFormedAndASecondRendererDrawsIt) {
    const ScratchFolder folder;
    const std::string svg = folder.file("tigers.svg"), drawn = folder.file("drawn.png");
    ASSERT_EQ(score({"-", "-o", svg}, Tigers).exitCode, 0);
    const std::string text = readFile(svg);
    // rfind with position 0 can match only at the very start, so this asks whether the text begins
    // with the declaration.
    EXPECT_EQ(text.rfind("<?xml", 0), 0u);
    EXPECT_NE(text.find("width=\"595.275591pt\" height=\"841.889764pt\""), std::string::npos);
    // The last character that is not a newline should be the ">" of the closing tag; five back
    // from it is where the six characters of "</svg>" begin.
    EXPECT_EQ(text.substr(text.find_last_not_of("\n") - 5, 6), "</svg>");
    const testing::ProgramRun ran =
        runProgram(KELVANE_RSVG_CONVERT, {"--format", "png", "--output", drawn, svg});
    ASSERT_EQ(ran.exitCode, 0) << ran.err;
    const auto [width, height] = pngSize(readFile(drawn));
    // 595.2756 points * 96 / 72 = 793.7, rounded to 794; the height, 841.89 points, comes to
    // 1122.5 and so 1123.
    EXPECT_EQ(width, 794u); // the page at librsvg's 96 pixels an inch
    EXPECT_EQ(height, 1123u);
}

TEST(ScoreCli, SeveralPagesInSvgOrPngGoToAFileEach) {
    const ScratchFolder folder;
    for (const char* extension : {".svg", ".png"}) {
        const std::string out = folder.file(std::string("long") + extension);
        const testing::ProgramRun ran = score({"-", "-o", out}, repeated(Tigers, 160));
        ASSERT_EQ(ran.exitCode, 0) << ran.err;
        const std::string first = folder.file(std::string("long-1") + extension);
        EXPECT_EQ(ran.out.rfind(first + ": page 1 of ", 0), 0u) << ran.out;
        // The program reports one line for each file, so the newlines counted give the number of
        // pages to look for.
        const std::size_t pages = static_cast<std::size_t>(std::ranges::count(ran.out, '\n'));
        EXPECT_GT(pages, 2u);
        for (std::size_t page = 1; page <= pages; ++page)
            EXPECT_TRUE(std::filesystem::exists(folder.file("long-" + std::to_string(page) + extension)));
        // The path asked for only lends its name to the numbered files, "long.svg" becoming
        // "long-1.svg" and so on; nothing is written under the name itself.
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

TEST(ScoreCli, ASongIsTypesetWithItsSpeed) {
    const ScratchFolder folder;
    const std::string song = folder.file("scale.rtttl"), pdf = folder.file("scale.pdf");
    // A ringtone in RTTTL: quarter notes in octave 5 at 100 beats a minute, going up the scale of
    // C, hence the digits 1 to 7.
    writeFile(song, "scale:d=4,o=5,b=100:c,d,e,f,g,a,b\n");
    ASSERT_EQ(score({song, "-o", pdf}).exitCode, 0);
    const std::vector<std::string> lines = textLinesOf(pdf, 1);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "scale");
    EXPECT_EQ(lines[1], "1=C 4/4 ♩=100");
    EXPECT_EQ(digitsIn(lines[2]), "1234567");
    // Options outweigh what the song says of itself: 80 replaces its b=100. The key given as a
    // number counts semitones up from C, so 7 is G.
    EXPECT_EQ(score({"--speed", "80", "--key", "7", song, "-o", pdf}).exitCode, 0);
    EXPECT_EQ(textLinesOf(pdf, 1).at(1), "1=G 4/4 ♩=80");
}

struct RefusalCase {
    // Becomes part of the test's name, so it must be unique among the cases and hold only letters,
    // digits and underscores.
    const char* name;
    std::vector<std::string> args; // {out} stands for the score's path, {tune} for a file holding the input
    std::string input;
    // 1 where the notation itself is at fault or holds no notes, 2 where the command line is
    // misused.
    int status;
    std::string error; // standard error's first line, {out} and {tune} standing for the paths
};

// Illegal notation as kelvane-encode words it; misuse as the other tools word it.
const RefusalCase RefusalCases[] = {
    {"IllegalToken", {"-", "-o", "{out}"}, " 1, 2,\n 3, 9,", 1, "<stdin>:2:5: error: illegal token '9'"},
    {"MarkAfterRest", {"{tune}", "-o", "{out}"}, " r, #,", 1, "{tune}:1:5: error: '#' cannot follow a rest"},
    {"NoNotes", {"-", "-o", "{out}"}, " |", 1, "kelvane-score: <stdin>: no notes to typeset"},
    {"NoOutput", {"-"}, Tigers, 2, "kelvane-score: no score to write given (-o OUT.pdf, .svg or .png)"},
    {"UnknownFormat",
     {"-", "-o", "{out}.txt"},
     Tigers,
     2,
     "kelvane-score: -o '{out}.txt' names no format: end it in .pdf, .svg or .png"},
    {"BadMeter",
     {"--meter", "5/5", "-", "-o", "{out}"},
     Tigers,
     2,
     "kelvane-score: --meter takes a meter such as 3/4 or 6/8 (1 to 32 beats of 2, 4, 8 or 16), not '5/5'"},
    {"BadKey",
     {"--key", "H", "-", "-o", "{out}"},
     Tigers,
     2,
     "kelvane-score: --key takes a whole number from 0 to 11 or a key's name such as G, Bb or F#, not 'H'"},
    {"DpiWithoutPng",
     {"--dpi", "300", "-", "-o", "{out}"},
     Tigers,
     2,
     "kelvane-score: --dpi goes with a .png score"},
    {"TrackOfNotation",
     {"--track", "2", "-", "-o", "{out}"},
     Tigers,
     2,
     "kelvane-score: --track chooses from a song's tracks; <stdin> is notation"},
    {"UnknownOption",
     {"--colour", "-", "-o", "{out}"},
     Tigers,
     2,
     "kelvane-score: unknown option '--colour'"},
    {"OutputIsTheInput",
     {"{tune}", "-o", "{tune}"},
     Tigers,
     2,
     "kelvane-score: '{tune}' is the input '{tune}'; it would be overwritten"},
};

// GoogleTest finds this overload by the argument's type and uses it to show the parameter by its
// name in messages.
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

// Replaces each placeholder wherever it stands, so "{out}.txt" becomes the score's path with
// ".txt" after it. Each search starts again from the beginning, so neither path may contain a
// placeholder, or the loop would not end.
std::string replaced(std::string text, const std::string& out, const std::string& tune) {
    for (const auto& [name, path] :
         {std::pair{std::string("{out}"), out}, std::pair{std::string("{tune}"), tune}})
        for (std::size_t at; (at = text.find(name)) != std::string::npos;)
            text.replace(at, name.size(), path);
    return text;
}

TEST_P(Refusals, LeaveTheOldScoreAsItWas) {
    const RefusalCase& c = GetParam();
    const ScratchFolder folder;
    // The tune's file ends in .pdf so that the case naming it as the output has an acceptable
    // format and is refused for overwriting its input.
    const std::string out = folder.file("old.pdf"), tune = folder.file("tune.pdf");
    writeFile(out, "the old score");
    writeFile(tune, c.input);
    std::vector<std::string> args;
    for (const std::string& arg : c.args)
        args.push_back(replaced(arg, out, tune));
    // The same text is in the tune's file and on standard input; each case picks one by giving
    // {tune} or "-".
    const testing::ProgramRun ran = score(args, c.input);
    EXPECT_EQ(ran.exitCode, c.status);
    EXPECT_EQ(ran.out, "");
    // Only the first line is compared. With no newline in the text, find gives npos and substr
    // takes the whole of it.
    EXPECT_EQ(ran.err.substr(0, ran.err.find('\n')), replaced(c.error, out, tune));
    EXPECT_EQ(readFile(out), "the old score");
    EXPECT_EQ(readFile(tune), c.input);
    // Just the two files written above: a half-written score, a temporary file or a score under
    // another name would raise the count.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
}

// The last argument names each test after its case instead of its index.
INSTANTIATE_TEST_SUITE_P(ScoreCli, Refusals, ::testing::ValuesIn(RefusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScoreCli, AnOutputThatCannotBeWrittenIsAWriteError) {
    const ScratchFolder folder;
    // The folder in the path is never created, so opening the output fails however the tune is
    // typeset. Status 3 sets this apart from faulty notation (1) and misuse (2).
    const testing::ProgramRun ran = score({"-", "-o", folder.file("no-such-folder/tune.pdf")}, Tigers);
    EXPECT_EQ(ran.exitCode, 3);
    EXPECT_EQ(ran.err, "kelvane-score: cannot write '" + folder.file("no-such-folder/tune.pdf") +
                           "': No such file or directory\n");
    EXPECT_EQ(ran.out, "");
}

TEST(ScoreCli, HelpAndVersion) {
    const testing::ProgramRun help = score({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // Only the opening line is held fixed, so the list of options can change without touching this
    // test.
    EXPECT_EQ(help.out.rfind("Usage: kelvane-score [OPTION]... FILE -o OUT\n", 0), 0u);
    const testing::ProgramRun version = score({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "kelvane-score " KELVANE_PROJECT_VERSION "\n");
}

} // namespace
} // namespace kelvane
