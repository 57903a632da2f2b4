// The layout held to the rules of printed jianpu: what a reader sees on the page for short tunes, where
// each mark stands on its note, which notes share a line or an arc, where bars and systems end.
#include "PrintedScore.h"

#include "kelvane/score/ScoreLayout.h"
#include "kelvane/score/TuneMusic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace kelvane::score {
namespace {

using testing::arcs;
using testing::digitOf;
using testing::glyphsOf;
using testing::linesAt;
using testing::readRows;
using testing::stackOf;
using Strings = std::vector<std::string>;

ScoreLayout laidOut(std::string_view notation, const char* meter = "") {
    ScoreSettings settings;
    settings.meter = parseMeter(meter);
    return layoutScore(readTuneMusic(notation), settings);
}

struct PrintedCase {
    const char* name;
    const char* notation;
    const char* meter; // "" for none given
    const char* rows;  // as readRows gives them
    Strings eighthLines;
    Strings sixteenthLines;
};

// Short tunes and how a songbook prints them: the quarter is the plain digit, a line under it halves
// it, a dash adds a beat, a dot half the value; short notes in one beat share their lines.
const PrintedCase PrintedCases[] = {
    {"TwoEighthsShareABeat", "1_, 2_, 3, 4,", "", "1 2 3 4 ‖", {"0-1"}, {}},
    {"EighthThenTwoSixteenths", "1_, 2__, 3__, 5,", "", "1 2 3 5 ‖", {"0-2"}, {"1-2"}},
    {"TwoSixteenthsThenAnEighth", "1__, 2__, 3_, 5,", "", "1 2 3 5 ‖", {"0-2"}, {"0-1"}},
    {"DottedQuarterAndEighth", "5, (.), 6_, 5, 3,", "", "5· 6 5 3 ‖", {"1-1"}, {}},
    {"DottedEighthAndSixteenth", "5_, (.), 6__, 1,", "", "5· 6 1 ‖", {"0-1"}, {"1-1"}},
    {"HalfAndWholeHeldOverTheBar", "5, -, 3, -, -,", "4/4", "5 – 3 – | – – ‖", {}, {}},
    {"DottedHalf", "5, -, (.), 1,", "", "5 – – 1 ‖", {}, {}},
    {"HalfRestIsTwoZeros", "r, -, 1, 2,", "", "0 0 1 2 ‖", {}, {}},
    {"WholeRestIsFourZeros", "r, -, -,", "", "0 0 0 0 ‖", {}, {}},
    {"DottedQuarterRest", "r, (.), 1_,", "", "0· 1 ‖", {"1-1"}, {}},
    {"RestInsideABeatJoinsTheGroup", "1_, r_, r__, 2__, 3_,", "", "1 0 0 2 3 ‖", {"0-1", "2-4"}, {"2-3"}},
    {"SharpWithHighDot", ".4, #, 5,", "", "♯4 5 ‖", {}, {}},
    {"LowSixteenths", "5.__, 6.__, 7.__, 1__,", "", "5 6 7 1 ‖", {"0-3"}, {"0-3"}},
    {"GroupsBreakAtBeats",
     "1_, 2_, 3_, 4_, 5_, 6_, 7_, .1_,",
     "",
     "1 2 3 4 5 6 7 1 ‖",
     {"0-1", "2-3", "4-5", "6-7"},
     {}},
    {"CompoundTimeGroupsByDottedQuarter",
     "1_, 2_, 3_, 4_, 5_, 6_,",
     "6/8",
     "1 2 3 4 5 6 ‖",
     {"0-2", "3-5"},
     {}},
    {"ThreeEightGroupsByEighth",
     "1__, 2__, 3__, 4__, 5__, 6__,",
     "3/8",
     "1 2 3 4 5 6 ‖",
     {"0-1", "2-3", "4-5"},
     {"0-1", "2-3", "4-5"}},
    {"CutTimeGroupsByQuarter", "1_, 2_, 3_, 4_,", "2/2", "1 2 3 4 ‖", {"0-1", "2-3"}, {}},
    {"ANoteAcrossTheBeatStandsAlone", "1_, 2, 3_, 4,", "", "1 2 3 4 ‖", {"0-0", "2-2"}, {}},
    {"GroupsNeverCrossABarLine", "1_,| 2_,", "", "1 | 2 ‖", {"0-0", "1-1"}, {}},
    {"PickupCountsBeatsFromItsEnd", "5_, 6_, 7_,| 1, 2, 3, 4,|", "", "5 6 7 | 1 2 3 4 ‖", {"0-0", "1-2"}, {}},
    {"BarsFromTheText", "1, 2, 3,| 4, 5, 6,| 7,", "", "1 2 3 | 4 5 6 | 7 ‖", {}, {}},
    {"BarsFromTheMeter", "1, 2, 3, 4, 5, 6, 7, .1,", "4/4", "1 2 3 4 | 5 6 7 1 ‖", {}, {}},
    {"BarsFromAThreeFourMeter", "1, 2, 3, 4, 5, -,", "3/4", "1 2 3 | 4 5 – ‖", {}, {}},
    {"TextBarsOutweighTheMeter", "1, 2,| 3, 4,", "3/4", "1 2 | 3 4 ‖", {}, {}},
    {"ClosingBarLineIsTheFinalOne", "1, 2, 3, 4,|", "", "1 2 3 4 ‖", {}, {}},
    {"FaultyTokensStandWhereTyped", "1, 9, 2, r, #,", "", "1 [9] 2 0 [#] ‖", {}, {}},
    {"EmptyTokenShownAsItsComma", "1,, 2,", "", "1 [,] 2 ‖", {}, {}},
};

void PrintTo(const PrintedCase& c, std::ostream* out) { *out << c.notation; }

class Printed : public ::testing::TestWithParam<PrintedCase> {};

TEST_P(Printed, AsASongbookPrintsIt) {
    const PrintedCase& c = GetParam();
    const ScoreLayout layout = laidOut(c.notation, c.meter);
    EXPECT_EQ(readRows(layout), c.rows);
    EXPECT_EQ(linesAt(layout, 1), c.eighthLines);
    EXPECT_EQ(linesAt(layout, 2), c.sixteenthLines);
    EXPECT_TRUE(linesAt(layout, 3).empty());
}

INSTANTIATE_TEST_SUITE_P(ShortTunes, Printed, ::testing::ValuesIn(PrintedCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct StackCase {
    const char* name;
    const char* notation;
    int note;
    Strings stack; // from the top of the page down
};

// Dots above for the high register, below for the low and under any lines; the staccato wedge above
// all; the augmentation dot beside the digit.
const StackCase StackCases[] = {
    {"HighDotAboveTheDigit", ".5,", 0, {"dot", "digit"}},
    {"LowDotBelowTheDigit", "5.,", 0, {"digit", "dot"}},
    {"LowDotBelowTheEighthLine", "5._, 6_,", 0, {"digit", "line", "dot"}},
    {"LowDotBelowTheSixteenthLine", "5.__, 6__, 7_,", 0, {"digit", "line", "line", "dot"}},
    {"HighDotAboveASixteenth", ".1__, 7__, 6_,", 0, {"dot", "digit", "line", "line"}},
    {"WedgeAboveTheHighDot", ".1, 0,", 0, {"wedge", "dot", "digit"}},
    {"WedgeAboveTheDigit", "3, 0,", 0, {"wedge", "digit"}},
    {"SharpRaisedBeforeTheDigit", "4, #,", 0, {"sharp", "digit"}},
    {"DottedEighthWithItsLine", "5_, (.), 6__,", 0, {"digit", "aug", "line"}},
};

void PrintTo(const StackCase& c, std::ostream* out) { *out << c.notation; }

class Stacked : public ::testing::TestWithParam<StackCase> {};

TEST_P(Stacked, MarksStandWhereTheRulesPutThem) {
    const StackCase& c = GetParam();
    const ScoreLayout layout = laidOut(c.notation);
    EXPECT_EQ(stackOf(layout, c.note), c.stack);
    // What stands above or below the digit touches neither it nor the next thing in the stack.
    std::vector<Box> stacked;
    for (const ScorePage& page : layout.pages)
        for (const Glyph& glyph : page.glyphs)
            if ((glyph.note == c.note && glyph.kind != GlyphKind::Sharp &&
                 glyph.kind != GlyphKind::AugmentationDot && glyph.kind != GlyphKind::Arc) ||
                (glyph.kind == GlyphKind::Underline && glyph.note <= c.note && c.note <= glyph.lastNote))
                stacked.push_back(glyph.box);
    std::ranges::sort(stacked, {}, &Box::y);
    for (std::size_t i = 1; i < stacked.size(); ++i)
        EXPECT_GT(stacked[i].y, stacked[i - 1].bottom()) << "the " << i << "th from the top";
}

INSTANTIATE_TEST_SUITE_P(Marks, Stacked, ::testing::ValuesIn(StackCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScoreLayout, DotsAreCentredOnTheDigitAndTheAugmentationDotSitsAtMidHeight) {
    const ScoreLayout layout = laidOut(".5, 5., 5, (.), 6_,");
    const std::vector<const Glyph*> octaveDots = glyphsOf(layout, GlyphKind::OctaveDot);
    ASSERT_EQ(octaveDots.size(), 2u);
    for (const Glyph* dot : octaveDots)
        EXPECT_NEAR(dot->box.centreX(), digitOf(layout, dot->note)->box.centreX(), 0.01);
    const std::vector<const Glyph*> augmentation = glyphsOf(layout, GlyphKind::AugmentationDot);
    ASSERT_EQ(augmentation.size(), 1u);
    const Box& digit = digitOf(layout, 2)->box;
    EXPECT_GT(augmentation[0]->box.x, digit.right());
    EXPECT_NEAR(augmentation[0]->box.centreY(), digit.centreY(), 0.01);
    EXPECT_LT(augmentation[0]->box.width, octaveDots[0]->box.width); // smaller than an octave dot
}

TEST(ScoreLayout, UnderlinesRunUnderTheAugmentationDot) {
    const ScoreLayout layout = laidOut("5_, (.), 6__,");
    const Glyph* dot = glyphsOf(layout, GlyphKind::AugmentationDot).at(0);
    for (const Glyph* line : glyphsOf(layout, GlyphKind::Underline)) {
        if (line->note == 0) {
            EXPECT_GE(line->box.right(), dot->box.right());
        }
    }
}

TEST(ScoreLayout, TheSharpIsSmallerAndRaised) {
    const ScoreLayout layout = laidOut("4, #,");
    const Glyph* sharp = glyphsOf(layout, GlyphKind::Sharp).at(0);
    const Glyph* digit = digitOf(layout, 0);
    EXPECT_LT(sharp->fontSize, digit->fontSize);
    EXPECT_LT(sharp->box.bottom(), digit->box.bottom());
    EXPECT_LE(sharp->box.right(), digit->box.x);
}

TEST(ScoreLayout, LegatoIsAnArcToTheNextNoteEvenAcrossABarLine) {
    const ScoreLayout layout = laidOut("1, 2, 3, 4, ~,| 4, 3, 2, ~, 1, ~,");
    EXPECT_EQ(arcs(layout), (Strings{"3-4", "6-7", "7-7)"}));
    const Glyph* arc = glyphsOf(layout, GlyphKind::Arc).at(0);
    const Glyph* bar = glyphsOf(layout, GlyphKind::BarLine).at(0);
    EXPECT_LT(arc->box.x, bar->box.x);
    EXPECT_GT(arc->box.right(), bar->box.right());
    // Above both digits.
    EXPECT_LT(arc->box.bottom(), digitOf(layout, 3)->box.y);
    EXPECT_LT(arc->box.bottom(), digitOf(layout, 4)->box.y);
}

TEST(ScoreLayout, AnArcCutByASystemBreakRunsOpenOnBothSystems) {
    // Bars of four quarters, many more than a line holds; the legato joins the last note of one
    // system to the first of the next.
    std::string tune;
    for (int bar = 0; bar < 12; ++bar)
        tune += "1, 2, 3, 4, ~,|";
    const ScoreLayout layout = laidOut(tune);
    const std::vector<std::string> found = arcs(layout);
    ASSERT_GT(std::ranges::count_if(found, [](const std::string& a) { return a.front() == '('; }), 0);
    for (std::size_t i = 0; i + 1 < found.size(); ++i)
        if (found[i + 1].front() == '(') {
            EXPECT_EQ(found[i].back(), ')');
            EXPECT_EQ(found[i].substr(0, found[i].size() - 1), found[i + 1].substr(1));
        }
}

TEST(ScoreLayout, BarLinesAreAsTallAsTheDigitsWithTheirDots) {
    const ScoreLayout layout = laidOut(".1, 2, 3, 4,| 5._, 6__, 7__, 1, 2, 3,");
    const Glyph* bar = glyphsOf(layout, GlyphKind::BarLine).at(0);
    const Glyph* highDot = glyphsOf(layout, GlyphKind::OctaveDot).at(0);
    EXPECT_LE(bar->box.y, highDot->box.y);
    EXPECT_GE(bar->box.bottom(), digitOf(layout, 0)->box.bottom());
}

struct MeterCase {
    const char* name;
    const char* notation;
    const char* given;
    const char* shown; // "" for none
};

// The meter the header names: the one given, or the one the text's bars agree on (a short pickup and
// a short last bar agree with any), or 4/4 for a text without bars.
const MeterCase MeterCases[] = {
    {"ThreeFourFromBars", "1, 2, 3,| 4, 5, 6,|", "", "3/4"},
    {"FourFourWithPickupAndShortEnd", "5_,| 1, 2, 3, 4,| 5, -, -, -,| 1,", "", "4/4"},
    {"ThreeEightFromBarsOfEighths", "1_, 2_, 3_,| 4_, 5_, 6_,|", "", "3/8"},
    {"BarsThatDisagreeNameNone", "1, 2,| 3, 4, 5,| 6, 7,| 1,", "", ""},
    {"GivenOutweighsTheBars", "1, 2, 3,| 4, 5, 6,|", "6/8", "6/8"},
    {"NoBarsIsFourFour", "1, 2, 3, 4, 5,", "", "4/4"},
};

void PrintTo(const MeterCase& c, std::ostream* out) { *out << c.notation; }

class Meters : public ::testing::TestWithParam<MeterCase> {};

TEST_P(Meters, TheHeaderNamesTheMeter) {
    const MeterCase& c = GetParam();
    const ScoreLayout layout = laidOut(c.notation, c.given);
    EXPECT_EQ(layout.meter ? layout.meter->text() : "", c.shown);
    bool named = false;
    for (const Glyph* text : glyphsOf(layout, GlyphKind::Text))
        named = named || text->text == c.shown;
    EXPECT_EQ(named, *c.shown != '\0');
}

INSTANTIATE_TEST_SUITE_P(Header, Meters, ::testing::ValuesIn(MeterCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScoreLayout, TheHeaderHoldsTitleKeyAndSpeed) {
    ScoreSettings settings;
    settings.title = "送别";
    settings.key = 10;
    settings.speed = 90;
    const ScoreLayout layout = layoutScore(readTuneMusic("1, 2, 3, 4,|"), settings);
    Strings texts;
    for (const Glyph* text : glyphsOf(layout, GlyphKind::Text))
        texts.push_back(text->text);
    EXPECT_EQ(texts, (Strings{"送别", "1=♭B", "4/4", "♩=90"}));
    const Glyph* title = glyphsOf(layout, GlyphKind::Text).at(0);
    EXPECT_EQ(title->align, TextAlign::Centre);
    EXPECT_NEAR(title->box.centreX(), layout.page.width / 2, 0.01);
    EXPECT_LT(title->box.bottom(), digitOf(layout, 0)->box.y);
}

TEST(ScoreLayout, KeysAreNamedAsJianpuNamesThem) {
    const Strings names = {"C", "♭D", "D", "♭E", "E", "F", "♯F", "G", "♭A", "A", "♭B", "B"};
    for (int key = 0; key < 12; ++key) {
        EXPECT_EQ(keyName(key), names[static_cast<std::size_t>(key)]);
        EXPECT_EQ(keyOfName(names[static_cast<std::size_t>(key)]), key);
    }
    EXPECT_EQ(keyOfName("Bb"), 10);
    EXPECT_EQ(keyOfName("bB"), 10);
    EXPECT_EQ(keyOfName("F#"), 6);
    EXPECT_EQ(keyOfName("#F"), 6);
    EXPECT_EQ(keyOfName("Cb"), 11);
    for (const char* wrong : {"", "H", "g", "C##", "bb", "12"})
        EXPECT_FALSE(keyOfName(wrong)) << wrong;
}

TEST(ScoreLayout, PapersAreTheirStandardSizes) {
    EXPECT_NEAR(pageSizeOf(Paper::A4).width, 595.28, 0.01);
    EXPECT_NEAR(pageSizeOf(Paper::A4).height, 841.89, 0.01);
    EXPECT_EQ(pageSizeOf(Paper::Letter).width, 612);
    EXPECT_EQ(pageSizeOf(Paper::Letter).height, 792);
}

// A tune past the player's 2047 notes, in bars of four quarters.
std::string longTune(int bars) {
    std::string tune;
    for (int bar = 0; bar < bars; ++bar)
        tune += bar % 2 ? " 5_, 6_, 5__, 4__, 3_, 2, 1,|" : " 1, 2, 3, 4,|";
    return tune;
}

TEST(ScoreLayout, ALongTuneRunsOnToAsManyPagesAsItNeeds) {
    const TuneMusic music = readTuneMusic(longTune(1000));
    ASSERT_GT(music.notes.size(), 2047u);
    const ScoreLayout layout = layoutScore(music, {});
    EXPECT_GT(layout.pages.size(), 3u);
    ASSERT_EQ(layout.notePlaces.size(), music.notes.size());
    std::size_t digits = 0;
    for (std::size_t p = 0; p < layout.pages.size(); ++p) {
        // Every page is used, and nothing is drawn off it.
        EXPECT_FALSE(layout.pages[p].glyphs.empty());
        for (const Glyph& glyph : layout.pages[p].glyphs) {
            digits += glyph.kind == GlyphKind::Digit;
            EXPECT_GE(glyph.box.x, 0);
            EXPECT_GE(glyph.box.y, 0);
            EXPECT_LE(glyph.box.right(), layout.page.width);
            EXPECT_LE(glyph.box.bottom(), layout.page.height);
        }
    }
    EXPECT_EQ(digits, music.notes.size());
    EXPECT_EQ(placeOfNote(layout, static_cast<int>(music.notes.size()) - 1)->page, layout.pages.size() - 1);
}

// The notes each bar holds, "first-end" for the notes first to end - 1, bar by bar, system by system.
Strings barNotes(const ScoreLayout& layout) {
    Strings bars;
    for (const ScorePage& page : layout.pages)
        for (const ScoreSystem& system : page.systems)
            for (const ScoreBar& bar : system.bars)
                bars.push_back(std::to_string(bar.firstNote) + "-" + std::to_string(bar.endNote));
    return bars;
}

TEST(ScoreLayout, BarsHoldTheNotesTheirBarLinesEnclose) {
    struct BarCase {
        const char* notation;
        const char* meter;
        Strings bars;
    };
    const BarCase cases[] = {
        {"1, 2, 3,| 4, 5, 6,| 7,", "", {"0-3", "3-6", "6-7"}},
        {"1, 2, 3, 4, 5, 6, 7, .1,", "4/4", {"0-4", "4-8"}},
        {"5, -, 3, -, -,", "4/4", {"0-2", "2-2"}}, // the second bar holds dashes alone
        {"5_,| 1, 2, 3, 4,|", "", {"0-1", "1-5"}},
    };
    for (const BarCase& c : cases) {
        const ScoreLayout layout = laidOut(c.notation, c.meter);
        EXPECT_EQ(barNotes(layout), c.bars) << c.notation;
        // Each bar ends where its bar line stands, within its system, and the next begins there.
        const ScoreSystem& system = layout.pages.at(0).systems.at(0);
        const std::vector<const Glyph*> lines = glyphsOf(layout, GlyphKind::BarLine);
        for (std::size_t i = 0; i < system.bars.size(); ++i) {
            const Box& bar = system.bars[i].box;
            EXPECT_GE(bar.x, system.box.x);
            EXPECT_LE(bar.right(), system.box.right() + 0.01);
            if (i < lines.size()) {
                EXPECT_NEAR(bar.right(), lines[i]->box.centreX(), 0.01) << c.notation;
                EXPECT_NEAR(system.bars[i + 1].box.x, bar.right(), 0.01);
            }
        }
    }
}

TEST(ScoreLayout, NothingStandsOutsideTheMargins) {
    // Bars of every width, as many as fill a line or a little more, so that a last system ends wherever a
    // line can end; and faulty tokens long enough that two of them do not fit on one line with a note.
    const std::string longFaults = " 1,| 2, " + std::string(70, 'x') + ", " + std::string(14, 'y') + ",";
    const std::string bars[] = {" 1, 2, 3, 4,|", " 1_, 2_, 3__, 4__, 5__, 6__, 7, .1,|",
                                " #, 5, (.), 6_, -, 9,|", " 1__, 2__, 3__, 4__, 5__, 6__, 7__, .1__, .2, -,|",
                                longFaults};
    for (const std::string& bar : bars)
        for (int count = 1; count <= 24; ++count) {
            std::string tune;
            for (int i = 0; i < count; ++i)
                tune += bar;
            const ScoreLayout layout = laidOut(tune);
            // The margins are as wide as the key stands from the page's left edge.
            const double margin = glyphsOf(layout, GlyphKind::Text).at(0)->box.x;
            for (const ScorePage& page : layout.pages)
                for (const Glyph& glyph : page.glyphs) {
                    const Box& box = glyph.box;
                    ASSERT_TRUE(box.x >= margin - 0.01 && box.y >= margin - 0.01 &&
                                box.right() <= layout.page.width - margin + 0.01 &&
                                box.bottom() <= layout.page.height - margin / 2 + 0.01)
                        << count << " times" << bar;
                }
        }
}

TEST(ScoreLayout, SystemsBreakAtBarLinesAndAllButTheLastAreJustified) {
    const ScoreLayout layout = laidOut(longTune(38));
    // The line ends as far from the page's right edge as the key at its start stands from the left.
    const double lineEnd = layout.page.width - glyphsOf(layout, GlyphKind::Text).at(0)->box.x;
    const std::string rows = readRows(layout);
    std::size_t systems = 0;
    for (std::size_t at = 0; at != std::string::npos; at = rows.find(" / ", at + 1))
        ++systems;
    ASSERT_GT(systems, 3u);
    std::size_t shown = 0;
    for (const ScorePage& page : layout.pages)
        shown += page.systems.size();
    EXPECT_EQ(shown, systems);
    // Every system ends with a bar line: the rows read "... | / ...".
    for (std::size_t at = rows.find(" / "); at != std::string::npos; at = rows.find(" / ", at + 1))
        EXPECT_EQ(rows.substr(at - 1, 1), "|") << rows;
    // The bar lines ending full systems stand at one right edge; the last system is left short.
    std::vector<double> ends;
    for (const Glyph* bar : glyphsOf(layout, GlyphKind::BarLine))
        if (bar->box.centreX() > layout.page.width / 2 && bar->box.right() > lineEnd - 20)
            ends.push_back(bar->box.centreX());
    ASSERT_GE(ends.size(), systems - 1);
    for (const double end : ends)
        EXPECT_NEAR(end, ends.front(), 0.01);
    EXPECT_LT(glyphsOf(layout, GlyphKind::FinalBarLine).at(0)->box.right(), ends.front());
}

TEST(ScoreLayout, ABarLongerThanALineBreaksAtABeat) {
    std::string tune = "1, 2,|";
    for (int beat = 0; beat < 60; ++beat)
        tune += " 3_, 4_,";
    const ScoreLayout layout = laidOut(tune);
    const std::string rows = readRows(layout);
    ASSERT_NE(rows.find(" / "), std::string::npos);
    // No group of two eighths is cut by the break.
    for (const std::string& line : linesAt(layout, 1))
        EXPECT_EQ(std::stoi(line.substr(line.find('-') + 1)) - std::stoi(line), 1) << line;
}

TEST(ScoreLayout, EveryGlyphKeepsTheTokenItComesFrom) {
    const std::string tune = " 1, 2_, ~, .3__, 0,|\r\n 5., #, -, (.),";
    const ScoreLayout layout = laidOut(tune);
    const auto tokenOf = [&](const Glyph* glyph) {
        return tune.substr(glyph->source.offset, glyph->source.end - glyph->source.offset);
    };
    EXPECT_EQ(tokenOf(digitOf(layout, 2)), ".3__");
    EXPECT_EQ(digitOf(layout, 3)->source.position.line, 2u);
    EXPECT_EQ(digitOf(layout, 3)->source.position.column, 2u);
    EXPECT_EQ(tokenOf(glyphsOf(layout, GlyphKind::Arc).at(0)), "~");
    EXPECT_EQ(tokenOf(glyphsOf(layout, GlyphKind::StaccatoWedge).at(0)), "0");
    EXPECT_EQ(tokenOf(glyphsOf(layout, GlyphKind::Sharp).at(0)), "#");
    EXPECT_EQ(tokenOf(glyphsOf(layout, GlyphKind::BarLine).at(0)), "|");
    // A dotted half: its first further beat is the "-", its second the "(.)".
    const std::vector<const Glyph*> dashes = glyphsOf(layout, GlyphKind::Dash);
    ASSERT_EQ(dashes.size(), 2u);
    EXPECT_EQ(tokenOf(dashes[0]), "-");
    EXPECT_EQ(tokenOf(dashes[1]), "(.)");
}

TEST(ScoreLayout, FaultyTokensAreMarkedAndTheRestTypesets) {
    const ScoreLayout layout = laidOut("1, 8, 2_, r, ~, 3,");
    EXPECT_TRUE(layout.hasFaults);
    const std::vector<const Glyph*> faults = glyphsOf(layout, GlyphKind::FaultyToken);
    ASSERT_EQ(faults.size(), 2u);
    for (const Glyph* fault : faults)
        EXPECT_TRUE(fault->faulty);
    EXPECT_EQ(layout.notePlaces.size(), 4u);
    // The faulty "8" stands between the notes it stands between in the text.
    EXPECT_GT(faults[0]->box.x, digitOf(layout, 0)->box.right());
    EXPECT_LT(faults[0]->box.right(), digitOf(layout, 1)->box.x);
    for (int note = 0; note < 4; ++note)
        EXPECT_FALSE(digitOf(layout, note)->faulty);
}

TEST(ScoreLayout, AnEmptyTextIsAHeaderAlone) {
    const ScoreLayout layout = laidOut("");
    ASSERT_EQ(layout.pages.size(), 1u);
    for (const Glyph& glyph : layout.pages[0].glyphs)
        EXPECT_EQ(glyph.kind, GlyphKind::Text);
}

TEST(ScoreLayout, TheGlyphAtAPointIsTheNearestNote) {
    const ScoreLayout layout = laidOut(".1, 2_, 3_, 4, -,");
    for (int note = 0; note < 4; ++note) {
        const Box& digit = digitOf(layout, note)->box;
        const Glyph* found = glyphAt(layout.pages[0], digit.centreX(), digit.centreY(), 2);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->note, note);
        EXPECT_EQ(found->kind, GlyphKind::Digit);
    }
    const Glyph* dash = glyphsOf(layout, GlyphKind::Dash).at(0);
    EXPECT_EQ(glyphAt(layout.pages[0], dash->box.centreX(), dash->box.centreY(), 2), dash);
    EXPECT_FALSE(glyphAt(layout.pages[0], 1, 1, 2));
}

} // namespace
} // namespace kelvane::score
