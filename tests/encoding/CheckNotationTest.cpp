// The check an editor runs while the tune is typed: every fault of the text, read on past each one.
#include "OracleComparison.h"
#include "PlainNotationReader.h"
#include "RepeatedText.h"

#include "kelvane/encoding/NotationEncoder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kelvane {
namespace {

using kelvane::testing::repeated;
using Kind = NotationError::Kind;

// The table also fixes which flaw wins when a token has several. A foreign character comes before
// a misplaced mark, as in "5#x", a wrong degree before too many underscores, as in "8___", and two
// register dots before a plain misshape, as in ".1.".
struct FlawCase {
    std::string token;
    TokenFlaw flaw;
};

// Each illegal token, and what a person would call wrong with it.
const FlawCase FlawCases[] = {
    {"", TokenFlaw::Empty},
    {"x", TokenFlaw::ForeignCharacter},
    {"1x", TokenFlaw::ForeignCharacter},
    {"\t1", TokenFlaw::ForeignCharacter},
    {"\xE4\xB8\xAD", TokenFlaw::ForeignCharacter},
    {"R", TokenFlaw::ForeignCharacter},
    {"5#x", TokenFlaw::ForeignCharacter},
    {"#1", TokenFlaw::MarkNotAlone},
    {"4#", TokenFlaw::MarkNotAlone},
    {"1-", TokenFlaw::MarkNotAlone},
    {"--", TokenFlaw::MarkNotAlone},
    {"~0", TokenFlaw::MarkNotAlone},
    {"5(.)", TokenFlaw::MarkNotAlone},
    {"(.)(.)", TokenFlaw::MarkNotAlone},
    {"(.", TokenFlaw::Misshapen},
    {".)", TokenFlaw::Misshapen},
    {"(..)", TokenFlaw::Misshapen},
    {"12", TokenFlaw::MissingComma},
    {"52", TokenFlaw::MissingComma},
    {"1.2", TokenFlaw::MissingComma},
    {"10", TokenFlaw::MissingComma},
    {"1_2__", TokenFlaw::MissingComma},
    {"8", TokenFlaw::NotADegree},
    {"9", TokenFlaw::NotADegree},
    {"0_", TokenFlaw::NotADegree},
    {".0", TokenFlaw::NotADegree},
    {"9.__", TokenFlaw::NotADegree},
    {"8___", TokenFlaw::NotADegree},
    {".1.", TokenFlaw::BothRegisterDots},
    {".7.__", TokenFlaw::BothRegisterDots},
    {"1___", TokenFlaw::TooManyUnderscores},
    {"1.___", TokenFlaw::TooManyUnderscores},
    {".7____", TokenFlaw::TooManyUnderscores},
    {".", TokenFlaw::Misshapen},
    {"__", TokenFlaw::Misshapen},
    {"_1", TokenFlaw::Misshapen},
    {"1_.", TokenFlaw::Misshapen},
    {"..1", TokenFlaw::Misshapen},
    {"1..", TokenFlaw::Misshapen},
    {"r___", TokenFlaw::TooManyUnderscores},
    {".r", TokenFlaw::DottedRest},
    {"r._", TokenFlaw::DottedRest},
    {"1r", TokenFlaw::MissingComma},
    {"rr", TokenFlaw::MissingComma},
    {"r#", TokenFlaw::MarkNotAlone},
    {"_r", TokenFlaw::Misshapen},
    // Judged by the bytes kept of a very long token.
    {std::string(300, '1'), TokenFlaw::MissingComma},
    {std::string(300, '_') + "x", TokenFlaw::Misshapen},
};

TEST(CheckNotation, SaysWhatIsWrongWithEachIllegalToken) {
    for (const FlawCase& c : FlawCases) {
        // The token stands between two legal notes, so finding exactly one fault also shows that
        // neither neighbour is drawn into it. With an empty token the text is " 1, , 2,", where
        // the space is layout and the token still counts as empty.
        const std::string text = " 1, " + c.token + ", 2,";
        const NotationCheck check = CheckNotation(text);
        // This has to stop the test on failure, since the lines below index the first fault.
        ASSERT_EQ(check.faults.size(), 1u) << c.token;
        EXPECT_EQ(check.faults[0].kind, Kind::IllegalToken) << c.token;
        EXPECT_EQ(check.faults[0].flaw, c.flaw) << c.token;
        // DiagnoseNotation reports a single fault, and it must name the same flaw as the full
        // check. The result is dereferenced directly, so a token it took for legal would break the
        // test here instead of failing neatly.
        EXPECT_EQ(DiagnoseNotation(text)->flaw, c.flaw) << c.token;
    }
}

// Offsets count bytes from 0, and end is one past the last byte. The token text leaves out layout,
// so it can be shorter than the range: x, a line break and 4_ cover bytes 5 to 10 but read "x4_".
// An empty token has the range of the comma that ends it.
struct ExpectedFault {
    Kind kind;
    std::size_t offset;
    std::size_t end;
    std::string token;
};

// The number of notes includes rests and legal notes past the limit, but neither marks nor illegal
// tokens. A full tune followed by "1,#,.2__," therefore counts 2049, while "9,5," after it adds
// only one.
struct ReadOnCase {
    std::string name;
    std::string text;
    std::vector<ExpectedFault> faults;
    std::size_t notes;
};

// This is 2047 notes of two bytes each, so text appended to it starts at offset 4094. It must stay
// above ReadOnCases, which copies it while being initialised; objects at this level in one file
// are set up in the order they are written.
const std::string FullTune = repeated("1,", 2047);

const ReadOnCase ReadOnCases[] = {
    {"one typo", "1, 2, 9, 3,", {{Kind::IllegalToken, 6, 7, "9"}}, 3},
    {"every kind of slip in one line",
     ",1,x,,2 2,#3,",
     {{Kind::IllegalToken, 0, 1, ""},
      {Kind::IllegalToken, 3, 4, "x"},
      {Kind::IllegalToken, 5, 6, ""},
      {Kind::IllegalToken, 6, 9, "22"},
      {Kind::IllegalToken, 10, 12, "#3"}},
     1},
    {"a token broken across lines", "1,\r\n x\r\n4_,5,", {{Kind::IllegalToken, 5, 10, "x4_"}}, 2},
    {"what follows the last comma is no token", "9,8", {{Kind::IllegalToken, 0, 1, "9"}}, 0},
    {"the 2048th and 2049th notes",
     FullTune + "1,#,.2__,",
     {{Kind::TooManyNotes, 4094, 4095, "1"}, {Kind::TooManyNotes, 4098, 4102, ".2__"}},
     2049},
    {"a typo past the limit",
     FullTune + "9,5,",
     {{Kind::IllegalToken, 4094, 4095, "9"}, {Kind::TooManyNotes, 4096, 4097, "5"}},
     2048},
    {"marks a rest cannot take",
     " r, #, r_, -, ~, 1, ~,",
     {{Kind::MarkAfterRest, 4, 5, "#"}, {Kind::MarkAfterRest, 14, 15, "~"}},
     3},
    {"a rest past the limit, and its mark",
     FullTune + "r,0,",
     {{Kind::TooManyNotes, 4094, 4095, "r"}, {Kind::MarkAfterRest, 4096, 4097, "0"}},
     2048},
    {"a clean tune", " 1, 2_, #, .3__, (.),|\r\n 4., -,", {}, 4},
};

TEST(CheckNotation, ReadsOnPastEveryFault) {
    for (const ReadOnCase& c : ReadOnCases) {
        const NotationCheck check = CheckNotation(c.text);
        EXPECT_EQ(check.notes, c.notes) << c.name;
        // faultCount is the number of faults found and faults the list of those kept. They agree
        // here because these texts stay below the limit on what is kept.
        EXPECT_EQ(check.faultCount, c.faults.size()) << c.name;
        // One fault of whatever kind is enough to leave the check without a tune, even though
        // reading goes on to the end.
        EXPECT_EQ(check.tune.has_value(), c.faults.empty()) << c.name;
        ASSERT_EQ(check.faults.size(), c.faults.size()) << c.name;
        for (std::size_t i = 0; i < c.faults.size(); ++i) {
            EXPECT_EQ(check.faults[i].kind, c.faults[i].kind) << c.name << ", fault " << i;
            EXPECT_EQ(check.faults[i].offset, c.faults[i].offset) << c.name << ", fault " << i;
            EXPECT_EQ(check.faults[i].end, c.faults[i].end) << c.name << ", fault " << i;
            EXPECT_EQ(check.faults[i].token, c.faults[i].token) << c.name << ", fault " << i;
        }

        // The plain reading of the rules lists the same faults.
        const oracle::PlainReading plain = oracle::readNotationPlainly(c.text);
        // The second reader is compared only by the place and number of its faults and by its note
        // count. The size has to match first, because the loop indexes both lists.
        ASSERT_EQ(plain.faults.size(), c.faults.size()) << c.name;
        for (std::size_t i = 0; i < c.faults.size(); ++i) {
            EXPECT_EQ(plain.faults[i].offset, c.faults[i].offset) << c.name << ", fault " << i;
            EXPECT_EQ(plain.faults[i].end, c.faults[i].end) << c.name << ", fault " << i;
        }
        EXPECT_EQ(oracle::disagreementWithOracle(c.text), std::nullopt) << c.name;
        EXPECT_EQ(plain.notes, c.notes) << c.name;
    }
}

// The token is kept without its layout and cut to 64 bytes, while offset and end still cover all
// of it. "1,3 |3" gives "33" from byte 2 to 6, and 300 digits after "1," give 64 of them with the
// range 2 to 302 and the cut flag set.
struct TrailingCase {
    std::string text;
    std::optional<TrailingToken> trailing; // position, offset, end and token matter
};

// A comma ends every token, so whatever but layout follows the last one is left unread.
const TrailingCase TrailingCases[] = {
    {"1,2,3", TrailingToken{4, 5, {1, 5}, "3", false}},
    {"1,2,3,", std::nullopt},
    {"", std::nullopt},
    {" 1, 2, | \r\n  ", std::nullopt},
    {" 1, 2,\r\n 3 |", TrailingToken{9, 10, {2, 2}, "3", false}},
    {"1,3 |3", TrailingToken{2, 6, {1, 3}, "33", false}},
    {"1,x", TrailingToken{2, 3, {1, 3}, "x", false}},
    {"1,\xE4\xB8\xAD", TrailingToken{2, 5, {1, 3}, "\xE4\xB8\xAD", false}},
    {" 9, 5", TrailingToken{4, 5, {1, 5}, "5", false}},
    {"1," + std::string(300, '2'), TrailingToken{2, 302, {1, 3}, std::string(64, '2'), true}},
    {"5", TrailingToken{0, 1, {1, 1}, "5", false}},
};

// A trailing token is reported beside faults, as in " 9, 5", and is not judged itself, so "1,x"
// gives one as well. It is left out of the tune: "1,2,3" yields two notes of two bytes and the
// closing pair, 6 bytes in all.
TEST(CheckNotation, FindsWhatFollowsTheLastComma) {
    for (const TrailingCase& c : TrailingCases) {
        const NotationCheck check = CheckNotation(c.text);
        ASSERT_EQ(check.trailing.has_value(), c.trailing.has_value()) << c.text;
        // Both optionals are empty at this point, so going on would read a token that is not
        // there.
        if (!c.trailing)
            continue;
        EXPECT_EQ(check.trailing->offset, c.trailing->offset) << c.text;
        EXPECT_EQ(check.trailing->end, c.trailing->end) << c.text;
        EXPECT_EQ(check.trailing->position.line, c.trailing->position.line) << c.text;
        EXPECT_EQ(check.trailing->position.column, c.trailing->position.column) << c.text;
        EXPECT_EQ(check.trailing->token, c.trailing->token) << c.text;
        EXPECT_EQ(check.trailing->tokenCut, c.trailing->tokenCut) << c.text;
    }
    // The tune stays as the encoder gives it: the token is not a note of it.
    EXPECT_EQ(CheckNotation("1,2,3").tune->count, 6u);
}

TEST(CheckNotation, NumbersTheNotesPastTheLimit) {
    // With 2050 notes and a limit of 2047, numbers 2048 to 2050 are one fault each.
    const NotationCheck check = CheckNotation(repeated(" 5,", 2050));
    ASSERT_EQ(check.faults.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(check.faults[i].noteNumber, 2048 + i);
        // Each note takes three columns, a space, the digit and a comma, and the digit is the
        // second of them. The 2048th therefore stands at 3 * 2047 + 2 = 6143.
        EXPECT_EQ(check.faults[i].position.column, 3 * (2047 + i) + 2);
    }
}

TEST(CheckNotation, FindsAnIllegalTokenAfterTenThousandLegalOnes) {
    // Two thousand notes, each with four marks: ten thousand legal tokens, under the note limit.
    const std::string text = repeated(" 1, -, ~, #, (.),", 2000) + "\r\n 9,";
    const NotationCheck check = CheckNotation(text);
    ASSERT_EQ(check.faults.size(), 1u);
    // The text ends in "9,", so the 9 is the second byte from the end.
    EXPECT_EQ(check.faults[0].offset, text.size() - 2);
    EXPECT_EQ(check.faults[0].position.line, 2u);
    EXPECT_EQ(check.faults[0].position.column, 2u);
    EXPECT_EQ(check.faults[0].flaw, TokenFlaw::NotADegree);
    EXPECT_EQ(check.notes, 2000u);
}

TEST(CheckNotation, KeepsTheFirstFaultsOfATextFarFromNotation) {
    // Each comma here ends an empty token, so fault number i, counted from 0, has offset i. Seven
    // more are made than are kept; the count goes on past the limit, while the list stops at it
    // and holds the earliest ones.
    const NotationCheck check = CheckNotation(std::string(NotationCheck::MostFaultsKept + 7, ','));
    EXPECT_EQ(check.faultCount, NotationCheck::MostFaultsKept + 7);
    ASSERT_EQ(check.faults.size(), NotationCheck::MostFaultsKept);
    EXPECT_EQ(check.faults.back().offset, NotationCheck::MostFaultsKept - 1);
}

} // namespace
} // namespace kelvane
