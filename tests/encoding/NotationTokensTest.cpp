/*
 * Pins down the token table and the rules by which marks change a note code. The codes are read by
 * decimal digits: in a pitch the units are the degree, the tens the register and 100 a sharp; in a
 * length the units are the value, the tens the articulation and 100 a dot. Lookups go through
 * lookupToken, whose variant result tells notes, modifiers and illegal tokens apart, while
 * applyModifier is tried directly on codes, without any text.
 */
#include "kelvane/encoding/NotationTokens.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kelvane {
namespace {

// A token and the two codes it must give. For "5._" the dot behind the digit means the low
// register, so 15, and one underscore means length 3.
struct TokenCase {
    std::string token;
    PitchCode pitch;
    LengthCode length;
};

// One hand-written row per note form, spelled out independently of how the table is built.
const TokenCase NoteCases[] = {
    {"1.", 11, 2}, {"5._", 15, 3}, {"7.__", 17, 4}, //
    {"1", 21, 2},  {"4_", 24, 3},  {"6__", 26, 4},  //
    {".1", 31, 2}, {".7_", 37, 3}, {".3__", 33, 4}, //
    {"2.", 12, 2}, {"7", 27, 2},   {".5", 35, 2},
};

TEST(NotationTokens, EveryFormReadsAsItsRegisterAndValue) {
    for (const TokenCase& c : NoteCases) {
        const TokenMeaning meaning = lookupToken(c.token);
        // The kind is asserted first because std::get throws when the variant holds another
        // alternative.
        ASSERT_TRUE(std::holds_alternative<NoteCode>(meaning)) << c.token;
        EXPECT_EQ(std::get<NoteCode>(meaning), (NoteCode{c.pitch, c.length})) << c.token;
    }
}

TEST(NotationTokens, RestsAreSilenceAsLongAsANoteOfTheirValue) {
    // Degree 0 in the middle register; the length of a quarter, an eighth and a sixteenth note.
    const TokenCase rests[] = {{"r", 20, 2}, {"r_", 20, 3}, {"r__", 20, 4}};
    for (const TokenCase& c : rests) {
        const TokenMeaning meaning = lookupToken(c.token);
        ASSERT_TRUE(std::holds_alternative<NoteCode>(meaning)) << c.token;
        EXPECT_EQ(std::get<NoteCode>(meaning), (NoteCode{c.pitch, c.length})) << c.token;
        EXPECT_TRUE(isRest(c.pitch)) << c.token;
    }
    // Pitch 0 and pitch 20 both have the units digit 0, so a check of the degree alone would take
    // the closing pair for a rest.
    EXPECT_FALSE(isRest(0)) << "the closing pair is no rest";
    EXPECT_FALSE(isRest(21));
}

TEST(NotationTokens, SixtyThreeDistinctNotesInTheRangesOfTheFormat) {
    std::set<std::string_view> texts;
    std::set<int> pitches;
    // Sets drop duplicates, so the sizes below prove distinctness: 3 registers times 7 degrees
    // give 21 pitches, and 3 lengths for each give 63 texts.
    for (const NoteToken& note : NoteTokens) {
        texts.insert(note.text.view());
        pitches.insert(note.code.pitch);
        EXPECT_GE(degreeOf(note.code.pitch), 1);
        EXPECT_LE(degreeOf(note.code.pitch), 7);
        EXPECT_EQ(sharpOf(note.code.pitch), 0);
        EXPECT_GE(exponentOf(note.code.length), 2);
        EXPECT_LE(exponentOf(note.code.length), 4);
        EXPECT_EQ(note.code.length / 10, 0) << "no articulation or dot comes from a note token";
    }
    EXPECT_EQ(texts.size(), 63u);
    EXPECT_EQ(pitches.size(), 21u);
}

TEST(NotationTokens, ModifiersAreTheirOwnTokens) {
    const std::pair<std::string, Modifier> marks[] = {
        {"0", Modifier::Staccato}, {"-", Modifier::Lengthen}, {"~", Modifier::Legato},
        {"#", Modifier::Sharpen},  {"(.)", Modifier::Dot},
    };
    // "0" must come out as a mark here, although it is a digit like the notes 1 to 7.
    for (const auto& [token, modifier] : marks) {
        const TokenMeaning meaning = lookupToken(token);
        ASSERT_TRUE(std::holds_alternative<Modifier>(meaning)) << token;
        EXPECT_EQ(std::get<Modifier>(meaning), modifier) << token;
    }
}

TEST(NotationTokens, AnythingElseIsIllegal) {
    // The lookup compares exactly and strips nothing: "( .)" fails here, although blanks inside a
    // token vanish when a whole text is encoded. The explicit length of 2 keeps the NUL in the
    // string; without it the constructor would stop there and test the legal token "1".
    const std::string illegal[] = {"",
                                   "8",
                                   "0.",
                                   ".0",
                                   "1___",
                                   ".1.",
                                   "#1",
                                   "\t1",
                                   "1\t",
                                   "11",
                                   "(.",
                                   "( .)",
                                   "--",
                                   "1-",
                                   "A",
                                   "\xE4\xB8\x80",
                                   std::string("1\0", 2),
                                   "R",
                                   "r___",
                                   ".r",
                                   "r.",
                                   ".r_",
                                   "r0",
                                   "0r",
                                   "r#",
                                   "rr",
                                   "r1",
                                   "r\t",
                                   "_r"};
    for (const std::string& token : illegal)
        EXPECT_TRUE(std::holds_alternative<IllegalToken>(lookupToken(token))) << '"' << token << '"';
}

// A code before and after one mark; equal codes mean that the guard held the mark back.
struct GuardCase {
    NoteCode before;
    Modifier modifier;
    NoteCode after;
};

TEST(NotationTokens, ModifiersChangeOnlyWhenTheirGuardHolds) {
    // Each guard looks at its own digit only. Length 110 is dotted and legato with the value digit
    // already 0, so lengthening leaves it alone, where a plain test for a length above 0 would
    // give 109. The first articulation stays: 12 does not turn staccato and 22 does not turn
    // legato. A second sharp or dot adds nothing, so 124 never becomes 224.
    const GuardCase cases[] = {
        {{21, 2}, Modifier::Staccato, {21, 22}},    {{21, 12}, Modifier::Staccato, {21, 12}},
        {{21, 22}, Modifier::Legato, {21, 22}},     {{21, 3}, Modifier::Legato, {21, 13}},
        {{21, 2}, Modifier::Lengthen, {21, 1}},     {{21, 0}, Modifier::Lengthen, {21, 0}},
        {{21, 110}, Modifier::Lengthen, {21, 110}}, {{24, 2}, Modifier::Sharpen, {124, 2}},
        {{124, 2}, Modifier::Sharpen, {124, 2}},    {{21, 12}, Modifier::Dot, {21, 112}},
        {{21, 102}, Modifier::Dot, {21, 102}},
    };
    for (const GuardCase& c : cases) {
        NoteCode note = c.before;
        applyModifier(c.modifier, note);
        EXPECT_EQ(note, c.after) << int(c.before.pitch) << "," << int(c.before.length);
    }
}

} // namespace
} // namespace kelvane
