#include "kelvane/encoding/NotationEncoder.h"
#include "RepeatedText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvane {
namespace {

using Bytes = std::vector<int>;

Bytes bytesOf(const NoteCodeBuffer& buffer) { return Bytes(buffer.used().begin(), buffer.used().end()); }

struct EncodeCase {
    std::string text;
    Bytes expected; // empty: the text is refused
};

const EncodeCase Cases[] = {
    // Empty and ignorable texts are the closing pair alone.
    {"", {0, 0}},
    {" | \r\n|\r\n  ", {0, 0}},
    {"1 2 3", {0, 0}},
    // Notes, in all registers and values.
    {"1,", {21, 2, 0, 0}},
    {"1,2,3,", {21, 2, 22, 2, 23, 2, 0, 0}},
    {"5.__,.7_,", {15, 4, 37, 3, 0, 0}},
    {"5._,3__,.3_,", {15, 3, 23, 4, 33, 3, 0, 0}},
    // Ignored characters vanish wherever they stand, even inside a token.
    {"| 1 , 2 |", {21, 2, 0, 0}},
    {"1 . _,", {11, 3, 0, 0}},
    {"1.,\r\n.1,", {11, 2, 31, 2, 0, 0}},
    {"1\r\n.,", {11, 2, 0, 0}},
    // What follows the last comma is dropped unread.
    {"1,2", {21, 2, 0, 0}},
    {"1,x", {21, 2, 0, 0}},
    {"1,\xE4\xB8\xAD", {21, 2, 0, 0}},
    // Modifiers change the previous note, each guarded.
    {"5,-,-,-,", {25, 0, 0, 0}},
    {"6,~,0,", {26, 12, 0, 0}},
    {"6,0,~,", {26, 22, 0, 0}},
    {"4,#,(.),#,", {124, 102, 0, 0}},
    {"1,~,(.),2,-,", {21, 112, 22, 1, 0, 0}},
    {"4,(.),", {24, 102, 0, 0}},
    {"4,-,(.),", {24, 101, 0, 0}},
    {"3_,~,", {23, 13, 0, 0}},
    // A modifier before the first note has nothing to change.
    {"#,1,", {21, 2, 0, 0}},
    {"-,~,0,#,(.),", {0, 0}},
    // Rests: "r" with a note's underscores is silence of that value (pitch 20, degree 0), and a
    // rest is lengthened and dotted as a note is.
    {"r,", {20, 2, 0, 0}},
    {"r_,r__,", {20, 3, 20, 4, 0, 0}},
    {"1,r,2_,", {21, 2, 20, 2, 22, 3, 0, 0}},
    {"r\r\n_ ,|r,", {20, 3, 20, 2, 0, 0}},
    {"r,-,", {20, 1, 0, 0}},
    {"r__,-,-,-,-,-,", {20, 0, 0, 0}},
    {"r,(.),", {20, 102, 0, 0}},
    {"r_,(.),-,(.),", {20, 102, 0, 0}},
    {"r,-,1,#,~,", {20, 1, 121, 12, 0, 0}},
    {"#,r,", {20, 2, 0, 0}},
    {"1,r", {21, 2, 0, 0}},
    // Legato, staccato and sharp cannot change a rest, even after other marks.
    {"r,~,", {}},
    {"r_,0,", {}},
    {"r__,#,", {}},
    {"1,r,-,(.),#,", {}},
    // Illegal tokens refuse the whole text.
    {"R,", {}},
    {"r___,", {}},
    {".r,", {}},
    {"r.,", {}},
    {"r#,", {}},
    {"r1,", {}},
    {"0r,", {}},
    {"rr,", {}},
    {"1,x,", {}},
    {",1,", {}},
    {"1,,2,", {}},
    {"1, ,2,", {}},
    {"1,2,9,3,", {}},
    {"#1,", {}},
    {"1.,,", {}},
    {"8,", {}},
    {"1___,", {}},
    {"\t1,", {}},
    {"1,\xE4\xB8\xAD,", {}},
    {std::string("1\0,", 3), {}},
    {"123456789,", {}},
};

TEST(EncodeNotation, MatchesTheNotationRules) {
    for (const EncodeCase& c : Cases) {
        const std::optional<NoteCodeBuffer> buffer = EncodeNotation(c.text);
        if (c.expected.empty()) {
            EXPECT_FALSE(buffer.has_value()) << '"' << c.text << '"';
            EXPECT_TRUE(DiagnoseNotation(c.text).has_value()) << '"' << c.text << '"';
            continue;
        }
        ASSERT_TRUE(buffer.has_value()) << '"' << c.text << '"';
        EXPECT_EQ(bytesOf(*buffer), c.expected) << '"' << c.text << '"';
        EXPECT_EQ(buffer->count, c.expected.size());
        EXPECT_FALSE(DiagnoseNotation(c.text).has_value()) << '"' << c.text << '"';
    }
}

using kelvane::testing::repeated;

TEST(EncodeNotation, HoldsAtMost2047NotesAndFillsTheBufferToItsLastByte) {
    const std::optional<NoteCodeBuffer> full = EncodeNotation(repeated(" 1_,", 2047) + " #, -, 9");
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(full->count, NoteCodeBuffer::Capacity);
    EXPECT_EQ(full->bytes[4092], 121);
    EXPECT_EQ(full->bytes[4093], 2);
    EXPECT_EQ(full->bytes[4094], 0);
    EXPECT_EQ(full->bytes[4095], 0);

    const std::string tooLong = repeated(" 1,", 2047) + " 2_, 3,";
    EXPECT_FALSE(EncodeNotation(tooLong).has_value());
    const std::optional<NotationError> error = DiagnoseNotation(tooLong);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind, NotationError::Kind::TooManyNotes);
    EXPECT_EQ(error->offset, 2047 * 3 + 1);
    EXPECT_EQ(error->token, "2_");
}

TEST(EncodeNotation, SameTextSameResult) {
    const std::string text = " 1, #, 2_, (.), .5__, 0,\r\n 6., ~,";
    EXPECT_EQ(bytesOf(*EncodeNotation(text)), bytesOf(*EncodeNotation(text)));
}

} // namespace
} // namespace kelvane
