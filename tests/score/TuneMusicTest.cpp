// The tune read as music: each note with the value and marks the notation gives it, the bar lines and
// faulty tokens where the text has them, and the stretch of text each comes from.
#include "RepeatedText.h"

#include "kelvane/score/TuneMusic.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvane::score {
namespace {

using kelvane::testing::repeated;

std::string tokenAt(std::string_view text, const SourceSpan& span) {
    return std::string(text.substr(span.offset, span.end - span.offset));
}

struct ValueCase {
    const char* notation;
    Ticks ticks; // eight to a quarter
    bool dotted;
    Articulation articulation;
};

// Note values as music counts them: a quarter is two eighths or four sixteenths, a dot adds half.
const ValueCase ValueCases[] = {
    {"1,", 8, false, NormalArticulation},
    {"1_,", 4, false, NormalArticulation},
    {"1__,", 2, false, NormalArticulation},
    {"1, -,", 16, false, NormalArticulation},
    {"1, -, -,", 32, false, NormalArticulation},
    {"1, -, -, -,", 32, false, NormalArticulation}, // a whole note is the longest
    {"1__, -, -, -, -,", 32, false, NormalArticulation},
    {"1, (.),", 12, true, NormalArticulation},
    {"1__, (.),", 3, true, NormalArticulation},
    {"1, -, (.),", 24, true, NormalArticulation},
    {"1, -, -, (.),", 48, true, NormalArticulation},
    {"1, (.), (.),", 12, true, NormalArticulation}, // a mark given twice acts once
    {"1, ~,", 8, false, Legato},
    {"1, 0,", 8, false, Staccato},
    {"1, 0, ~,", 8, false, Staccato}, // the first articulation holds
    {"r_, (.),", 6, true, NormalArticulation},
};

TEST(TuneMusic, NotesHaveTheValueTheirMarksGive) {
    for (const ValueCase& c : ValueCases) {
        const TuneMusic music = readTuneMusic(c.notation);
        ASSERT_EQ(music.notes.size(), 1u) << c.notation;
        EXPECT_EQ(music.notes[0].ticks(), c.ticks) << c.notation;
        EXPECT_EQ(music.notes[0].dotted(), c.dotted) << c.notation;
        EXPECT_EQ(music.notes[0].articulation(), c.articulation) << c.notation;
    }
}

TEST(TuneMusic, PitchIsDegreeRegisterAndSharp) {
    const TuneMusic music = readTuneMusic(".1, 5., 4, #, #, r__,");
    ASSERT_EQ(music.notes.size(), 4u);
    EXPECT_EQ(music.notes[0].degree(), 1);
    EXPECT_EQ(music.notes[0].octave(), 1);
    EXPECT_EQ(music.notes[1].octave(), -1);
    EXPECT_TRUE(music.notes[2].sharp());
    EXPECT_FALSE(music.notes[1].sharp());
    EXPECT_TRUE(music.notes[3].isRest());
    EXPECT_EQ(music.notes[3].degree(), 0);
}

TEST(TuneMusic, EveryNoteAndMarkKeepsItsToken) {
    const std::string text = " 1, -, #,|\r\n .2_, (.), ~, -,";
    const TuneMusic music = readTuneMusic(text);
    ASSERT_EQ(music.notes.size(), 2u);
    const MusicNote& first = music.notes[0];
    EXPECT_EQ(tokenAt(text, first.token), "1");
    EXPECT_EQ(first.token.offset, 1u);
    EXPECT_EQ(tokenAt(text, first.sharpMark), "#");
    ASSERT_EQ(first.lengthenings, 1u);
    EXPECT_EQ(first.lengthenMarks[0].offset, 4u);
    const MusicNote& second = music.notes[1];
    EXPECT_EQ(tokenAt(text, second.token), ".2_");
    EXPECT_EQ(second.token.position.line, 2u);
    EXPECT_EQ(second.token.position.column, 2u);
    EXPECT_EQ(tokenAt(text, second.dotMark), "(.)");
    EXPECT_EQ(tokenAt(text, second.articulationMark), "~");
    EXPECT_EQ(second.lengthenMarks[0].offset, text.rfind('-'));
    ASSERT_EQ(music.barLines.size(), 1u);
    EXPECT_EQ(music.barLines[0].notesBefore, 1u);
    EXPECT_EQ(tokenAt(text, music.barLines[0].source), "|");
}

TEST(TuneMusic, BarLinesInARowAreOne) {
    const TuneMusic music = readTuneMusic("|1,|| |\r\n|2,|");
    ASSERT_EQ(music.barLines.size(), 3u);
    EXPECT_EQ(music.barLines[0].notesBefore, 0u);
    EXPECT_EQ(music.barLines[1].notesBefore, 1u);
    EXPECT_EQ(music.barLines[2].notesBefore, 2u);
}

TEST(TuneMusic, FaultyTokensAreKeptWhereTheyStandAndTheRestIsRead) {
    const std::string text = "1, 9, r, #, 2, xyz,";
    const TuneMusic music = readTuneMusic(text);
    ASSERT_EQ(music.notes.size(), 3u);
    ASSERT_EQ(music.faults.size(), 3u);
    EXPECT_EQ(music.faults[0].error.token, "9");
    EXPECT_EQ(music.faults[0].notesBefore, 1u);
    EXPECT_EQ(music.faults[1].error.token, "#");
    EXPECT_EQ(music.faults[1].error.kind, NotationError::Kind::MarkAfterRest);
    EXPECT_EQ(music.faults[1].notesBefore, 2u);
    EXPECT_EQ(tokenAt(text, music.faults[2].source()), "xyz");
    EXPECT_FALSE(music.notes[1].sharp()); // the rest is no sharp rest
}

TEST(TuneMusic, NotesPastThePlayersLimitAreNotesLikeAnyOther) {
    const std::string text = repeated(" 1,", 2100) + " 5, #, ~,";
    const TuneMusic music = readTuneMusic(text);
    ASSERT_EQ(music.notes.size(), 2101u);
    EXPECT_TRUE(music.faults.empty());
    EXPECT_TRUE(music.notes.back().sharp());
    EXPECT_EQ(music.notes.back().articulation(), Legato);
    EXPECT_FALSE(music.cut);
}

TEST(TuneMusic, AHugeTextIsCutWhereAScoreEnds) {
    const TuneMusic music = readTuneMusic(" 9," + repeated(" 1,", TuneMusic::MostItems));
    EXPECT_TRUE(music.cut);
    EXPECT_EQ(music.faults.size(), 1u);
    EXPECT_EQ(music.notes.size(), TuneMusic::MostItems - 1);
}

TEST(TuneMusic, TheNoteAtAnOffsetOwnsTheMarksAfterIt) {
    const std::string text = " 1, -, ~,| 2,";
    const TuneMusic music = readTuneMusic(text);
    EXPECT_EQ(noteAtOffset(music, 0), -1);
    EXPECT_EQ(noteAtOffset(music, 1), 0);
    EXPECT_EQ(noteAtOffset(music, text.find('~')), 0);
    EXPECT_EQ(noteAtOffset(music, text.find('2')), 1);
    EXPECT_EQ(noteAtOffset(music, text.size()), 1);
}

} // namespace
} // namespace kelvane::score
