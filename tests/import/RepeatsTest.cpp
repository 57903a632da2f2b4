/*
 * Builds small one-part MusicXML scores in which every bar has its own pitch, imports them, and
 * turns the pitches heard back into bar numbers, so the order in which repeats and jumps are
 * played can be compared directly. The scores come from fragments placed around each bar's note,
 * and the import's report is checked beside the order. Further tests cover reading the bars
 * straight through and a score with no repeats at all.
 */
#include "ImportedSongs.h"
#include "MidiKeys.h"

#include <gtest/gtest.h>

using namespace kelvane;
using namespace kelvane::testing;

namespace {

using namespace kelvane::testing::keys;

// One bar of a score: what stands at its start and its end, and its directions.
struct Bar {
    // Raw MusicXML, inserted unescaped: left opens the measure, directions come just before the
    // note and right just after it.
    std::string left, directions, right;
};

const std::string Forward = R"(<barline location="left"><repeat direction="forward"/></barline>)";
const std::string Backward = R"(<barline location="right"><repeat direction="backward"/></barline>)";

// The bracket is a barline element of its own, so a bar that both closes an ending and repeats
// holds two right barlines. The numbers may list several passes, as in "1, 2".
std::string ending(const std::string& numbers, const std::string& location, const std::string& type) {
    return "<barline location=\"" + location + "\"><ending number=\"" + numbers + "\" type=\"" + type +
           "\"/></barline>";
}

std::string words(const std::string& text) {
    return "<direction><direction-type><words>" + text + "</words></direction-type></direction>";
}

// Takes the attributes ready quoted, for example dacapo="yes".
std::string sound(const std::string& attributes) {
    return "<direction><sound " + attributes + "/></direction>";
}

// Bar n holds one whole note n semitones above middle C, so that the bars played can be heard.
std::string scoreOf(const std::vector<Bar>& bars) {
    std::string measures;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        // Bar 9 becomes A in octave 4, nine semitones above C4; bar 12 wraps to C in octave 5. The
        // pitch rises with each bar, so no two bars share one.
        const int semitone = static_cast<int>(i + 1);
        static const char* const Steps[] = {"C", "C", "D", "D", "E", "F", "F", "G", "G", "A", "A", "B"};
        static const int Alters[] = {0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0};
        // Divisions and meter are stated in the first bar only and hold for the rest. With one
        // division a quarter, a duration of 4 fills the 4/4 bar.
        measures +=
            "<measure number=\"" + std::to_string(i + 1) + "\">" + bars[i].left +
            (i == 0 ? "<attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type>"
                      "</time></attributes>"
                    : "") +
            bars[i].directions + "<note><pitch><step>" + Steps[semitone % 12] + "</step><alter>" +
            std::to_string(Alters[semitone % 12]) + "</alter><octave>" + std::to_string(4 + semitone / 12) +
            "</octave></pitch><duration>4</duration><voice>1</voice></note>" + bars[i].right + "</measure>";
    }
    return "<score-partwise><part-list><score-part "
           "id=\"P1\"><part-name>Tune</part-name></score-part></part-list>"
           "<part id=\"P1\">" +
           measures + "</part></score-partwise>";
}

// The bars a player plays, by the notes the import sounds.
std::vector<int> barsPlayed(const ImportedSong& song) {
    std::vector<int> bars;
    // Undoes the pitch choice of scoreOf: a heard 69 is bar 9. A bar played twice appears twice.
    for (const Heard& note : heard(song))
        bars.push_back(note.midiPitch - C4);
    return bars;
}

struct RepeatCase {
    const char* what;
    std::vector<Bar> bars;
    std::vector<int> played; // as a musician plays the score
    const char* report;
};

// Repeats, first and second endings and D.S. al Coda, marked as notation programs write them: with
// sound attributes, or with direction words and signs alone.
std::vector<Bar> dalSegnoAlCoda(bool withSounds) {
    // The labels "s" and "c" tie each jump to its target in the sound form; the written form has
    // only the words and signs to go by.
    const std::string segno = withSounds ? sound("segno=\"s\"")
                                         : "<direction><direction-type><segno/></direction-type></direction>";
    const std::string toCoda = withSounds ? sound("tocoda=\"c\"") : words("To Coda");
    const std::string dalSegno = withSounds ? sound("dalsegno=\"s\"") : words("D.S. al Coda");
    const std::string coda =
        withSounds ? sound("coda=\"c\"") : "<direction><direction-type><coda/></direction-type></direction>";
    // Bars 1 to 3 repeat, with bar 4 replacing bar 3 the second time. To Coda in bar 6 is passed
    // over at first; after bar 8 sends the player back to the segno in bar 5, it leads from bar 6
    // to the coda in bar 9.
    return {{Forward, "", ""},
            {"", "", ""},
            {ending("1", "left", "start"), "", ending("1", "right", "stop") + Backward},
            {ending("2", "left", "start"), "", ending("2", "right", "discontinue")},
            {"", segno, ""},
            {"", toCoda, ""},
            {"", "", ""},
            {"", dalSegno, ""},
            {"", coda, ""},
            {"", "", ""}};
}

TEST(ScoreRepeats, AreUnrolledAsAPlayerPlaysThem) {
    // In the report a new range starts wherever the next bar played is not the following one, so
    // 1, 2, 3, 1, 2, 4 reads 1-3, 1-2, 4. A last pass that runs on past the repeat stays one
    // range, as in 1-4.
    const RepeatCase cases[] = {
        {"repeat, two endings, D.S. al Coda by sound attributes",
         dalSegnoAlCoda(true),
         {1, 2, 3, 1, 2, 4, 5, 6, 7, 8, 5, 6, 9, 10},
         "repeats played: bars 1-3, 1-2, 4-8, 5-6, 9-10"},
        {"the same by words and signs",
         dalSegnoAlCoda(false),
         {1, 2, 3, 1, 2, 4, 5, 6, 7, 8, 5, 6, 9, 10},
         "repeats played: bars 1-3, 1-2, 4-8, 5-6, 9-10"},
        {"D.C. al Fine",
         {{"", "", ""}, {"", words("Fine"), ""}, {"", "", ""}, {"", words("D.C. al Fine"), ""}},
         {1, 2, 3, 4, 1, 2},
         "repeats played: bars 1-4, 1-2"},
        {"a section played three times",
         {{Forward, "", ""},
          {"", "", R"(<barline location="right"><repeat direction="backward" times="3"/></barline>)"},
          {"", "", ""}},
         {1, 2, 1, 2, 1, 2, 3},
         "repeats played: bars 1-2, 1-2, 1-3"},
        {"a repeat without a forward sign goes back to the start",
         {{"", "", ""}, {"", "", ""}, {"", "", Backward}, {"", "", ""}},
         {1, 2, 3, 1, 2, 3, 4},
         "repeats played: bars 1-3, 1-4"},
        {"after D.C. only the last ending, and no repeat",
         {{Forward, "", ""},
          {ending("1", "left", "start"), "", ending("1", "right", "stop") + Backward},
          {ending("2", "left", "start"), "", ending("2", "right", "discontinue")},
          {"", sound("dacapo=\"yes\""), ""}},
         {1, 2, 1, 3, 4, 1, 3, 4},
         "repeats played: bars 1-2, 1, 3-4, 1, 3-4"},
        {"an ending for the first two passes and one for the third",
         {{Forward, "", ""},
          {ending("1, 2", "left", "start"), "", ending("1, 2", "right", "stop") + Backward},
          {ending("3", "left", "start"), "", ending("3", "right", "discontinue")}},
         {1, 2, 1, 2, 1, 3},
         "repeats played: bars 1-2, 1-2, 1, 3"},
    };
    for (const RepeatCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ImportedSong song = imported(scoreOf(c.bars));
        EXPECT_EQ(barsPlayed(song), c.played);
        EXPECT_TRUE(reports(song, c.report)) << reportText(song);
    }
}

TEST(ScoreRepeats, AreReadStraightThroughWhenNotToBePlayed) {
    // The same ten bars unroll to fourteen when repeats are played; here each sounds once, both
    // endings included.
    const ImportedSong song = imported(scoreOf(dalSegnoAlCoda(true)), std::nullopt, RepeatReading::Ignored);
    EXPECT_EQ(barsPlayed(song), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_TRUE(reports(song, "repeats not played: the bars are read as they stand"));
}

TEST(ScoreRepeats, AScoreWithoutThemSaysNothingOfThem) {
    const ImportedSong song = imported(scoreOf({{"", "", ""}, {"", "", ""}}));
    EXPECT_EQ(barsPlayed(song), (std::vector<int>{1, 2}));
    // Both report lines about repeats, played or not played, contain this word, so searching every
    // line rules out either.
    for (const std::string& line : englishReport(song.report))
        EXPECT_EQ(line.find("repeats"), std::string::npos) << line;
}

} // namespace
