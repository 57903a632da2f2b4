#include "kelvane/encoding/NotationEncoder.h"
#include "kelvane/encoding/NotationTokens.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace kelvane {
namespace {

struct DiagnosisCase {
    std::string text;
    std::size_t offset;
    std::string token;
    std::size_t line;
    std::size_t column;
};

TEST(DiagnoseNotation, PointsAtTheFirstCharacterOfTheIllegalToken) {
    const DiagnosisCase cases[] = {
        {"1, 2, 9, 3,", 6, "9", 1, 7},
        {",1,", 0, "", 1, 1},                                   // empty token: its comma
        {"1, 2,\r\n 3, ,", 11, "", 2, 5},                       // empty after ignored characters
        {" 1, 2,\r\n 3, x4\r\n_,", 12, "x4_", 2, 5},            // broken across lines
        {" 1,\n 2, \xE4\xB8\xAD x,", 8, "\xE4\xB8\xADx", 2, 5}, // the token keeps its bytes
        {" 1,\t1,", 3, "\t1", 1, 4},                            // a tab counts one
        {"1,\r2,\r\n\n  #1,", 10, "#1", 4, 3},                  // lone CR, CR LF and lone LF each end a line
    };
    for (const DiagnosisCase& c : cases) {
        const std::optional<NotationError> error = DiagnoseNotation(c.text);
        ASSERT_TRUE(error.has_value()) << c.text;
        EXPECT_EQ(error->kind, NotationError::Kind::IllegalToken);
        EXPECT_EQ(error->offset, c.offset) << c.text;
        EXPECT_EQ(error->token, c.token) << c.text;
        const TextPosition at = textPositionOf(c.text, error->offset);
        EXPECT_EQ(at.line, c.line) << c.text;
        EXPECT_EQ(at.column, c.column) << c.text;
        EXPECT_EQ(error->position.line, c.line) << c.text;
        EXPECT_EQ(error->position.column, c.column) << c.text;
    }
}

TEST(DiagnoseNotation, NamesTheMarkThatARestCannotTake) {
    const DiagnosisCase cases[] = {
        {"1, r, #,", 6, "#", 1, 7},
        {" r,\r\n -,\r\n (.), ~,", 16, "~", 3, 7}, // after the marks a rest does take
        {"r__,\n0,", 5, "0", 2, 1},
        {" 5, r, 2,\n r_ , | ~ ,", 18, "~", 2, 9},
    };
    for (const DiagnosisCase& c : cases) {
        const std::optional<NotationError> error = DiagnoseNotation(c.text);
        ASSERT_TRUE(error.has_value()) << c.text;
        EXPECT_EQ(error->kind, NotationError::Kind::MarkAfterRest) << c.text;
        EXPECT_EQ(error->offset, c.offset) << c.text;
        EXPECT_EQ(error->token, c.token) << c.text;
        EXPECT_EQ(error->position.line, c.line) << c.text;
        EXPECT_EQ(error->position.column, c.column) << c.text;
    }
    // Run into the rest, the mark makes the token itself illegal; a mark before the first note, or
    // after a note that follows a rest, is no fault.
    const std::optional<NotationError> joined = DiagnoseNotation("1, r#,");
    ASSERT_TRUE(joined.has_value());
    EXPECT_EQ(joined->kind, NotationError::Kind::IllegalToken);
    EXPECT_EQ(joined->token, "r#");
    for (const char* accepted : {"#, ~, 0, r,", "r, 1, #, ~,", "r_, -, (.), 5, 0,"})
        EXPECT_EQ(DiagnoseNotation(accepted), std::nullopt) << accepted;
}

TEST(TextPosition, CountsCharactersNotBytes) {
    const std::string text = "\xE4\xB8\xAD\xE6\x96\x87 x\r\n\xE4\xB8\xADy";
    EXPECT_EQ(textPositionOf(text, 7).column, 4u);
    EXPECT_EQ(textPositionOf(text, 13).line, 2u);
    EXPECT_EQ(textPositionOf(text, 13).column, 2u);
}

TEST(DiagnoseNotation, CutsAVeryLongTokenOnAByteBudgetAtACharacterBoundary) {
    const std::string chinese = "\xE4\xB8\xAD";
    const std::pair<std::string, std::string> cases[] = {
        {std::string(61, 'a') + chinese + std::string(1000, 'b'), std::string(61, 'a') + chinese},
        {std::string(62, 'a') + chinese + "b", std::string(62, 'a')}, // the character does not fit
        {std::string(63, 'a') + chinese + "b", std::string(63, 'a')},
        // Continuation bytes without a lead byte are no character to keep whole.
        {std::string(1000000, '\x80'), std::string(64, '\x80')},
    };
    for (const auto& [token, shown] : cases) {
        const std::optional<NotationError> error = DiagnoseNotation("1," + token + ",");
        ASSERT_TRUE(error.has_value());
        EXPECT_TRUE(error->tokenCut);
        EXPECT_EQ(error->token, shown);
    }
}

// Texts mostly made of real notation, with now and then a character that makes a token illegal.
std::string generatedText(std::mt19937& random) {
    static const std::string pieces[] = {"1",   ".", "_",    "5",  "7", ",",           ",", ",",
                                         " ",   "|", "\r\n", "\n", "-", "~",           "0", "#",
                                         "(.)", "x", "\t",   "9",  "r", "\xE4\xB8\xAD"};
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(0, 40);
    std::string text;
    for (int i = length(random); i > 0; --i)
        text += pieces[pick(random)];
    return text;
}

TEST(DiagnoseNotation, ReportsAFailureExactlyWhenTheEncoderRefuses) {
    std::mt19937 random(20261215);
    int refused = 0;
    for (int i = 0; i < 20000; ++i) {
        const std::string text = generatedText(random);
        const bool encoded = EncodeNotation(text).has_value();
        const std::optional<NotationError> error = DiagnoseNotation(text);
        ASSERT_EQ(encoded, !error.has_value()) << '"' << text << '"';
        if (error) {
            ++refused;
            ASSERT_LE(error->offset, text.size());
            ASSERT_TRUE(text[error->offset] == ',' || !isIgnoredCharacter(text[error->offset]));
        }
    }
    // Both outcomes must be well represented for the comparison to mean anything.
    EXPECT_GT(refused, 2000);
    EXPECT_LT(refused, 18000);
}

} // namespace
} // namespace kelvane
