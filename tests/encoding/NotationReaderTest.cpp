/*
 * Checks that a NotationReader fed a text in random cuts reports the same error, note codes and
 * trailing token as a look at the whole text. Each round builds a text, cuts it, feeds the pieces
 * in order and then takes one of two paths: a refused text is held against DiagnoseNotation and
 * textPositionOf, an accepted one against EncodeNotation and a separate search for the tail. The
 * pieces are views into the round's text, so that string has to outlive the reading.
 */
#include "kelvane/encoding/NotationReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace kelvane {
namespace {

// The text cut into pieces of random sizes, empty pieces included.
std::vector<std::string_view> randomPieces(std::string_view text, std::mt19937& random) {
    std::uniform_int_distribution<std::size_t> size(0, 150);
    std::vector<std::string_view> pieces;
    while (!text.empty()) {
        // The cut falls on any byte, so it can split a CR LF pair, a token or a three-byte
        // character. A size past the end is clamped by substr, and a size of 0 adds an empty piece
        // without shortening the text.
        const std::string_view piece = text.substr(0, size(random));
        pieces.push_back(piece);
        text.remove_prefix(piece.size());
    }
    return pieces;
}

std::string randomText(std::mt19937& random) {
    // Parts without a comma run into the next one: "x" before " 1," makes the illegal token x1,
    // and "," right after a comma makes an empty token.
    static const std::string parts[] = {" 1,",
                                        " 5_,",
                                        " .3__,",
                                        " 6.,",
                                        " r,",
                                        " r__,",
                                        "-,",
                                        "~,",
                                        "#,",
                                        "(.),",
                                        " |",
                                        "\r\n",
                                        "\n",
                                        "\r",
                                        " ",
                                        "x",
                                        ",",
                                        "\xE4\xB8\xAD",
                                        "                "};
    std::uniform_int_distribution<std::size_t> pick(0, std::size(parts) - 1);
    std::string text;
    for (int i = std::uniform_int_distribution<int>(0, 300)(random); i > 0; --i)
        text += parts[pick(random)];
    return text;
}

// Where the text after its last comma holds something other than layout, by a plain reading of it.
struct Tail {
    std::size_t offset;
    std::size_t end;
};
std::optional<Tail> plainTail(std::string_view text) {
    const std::size_t comma = text.rfind(',');
    const std::size_t from = comma == std::string_view::npos ? 0 : comma + 1;
    const std::size_t first = text.find_first_not_of(" |\r\n", from);
    if (first == std::string_view::npos)
        return std::nullopt;
    // The backward search needs no lower bound, because first already lies behind the last comma.
    // For "1, 2 |" the comma is at 1 and the tail is {3, 4}.
    return Tail{first, text.find_last_not_of(" |\r\n") + 1};
}

TEST(NotationReader, ReadingInPiecesEqualsReadingWhole) {
    std::mt19937 random(8);
    for (int round = 0; round < 3000; ++round) {
        const std::string text = randomText(random);
        NotationReader reader;
        for (std::string_view piece : randomPieces(text, random))
            reader.read(piece);
        const std::optional<NotationError> whole = DiagnoseNotation(text);
        // This has to be an ASSERT: the branches below dereference the reader's error or its
        // finished buffer on the strength of it.
        ASSERT_EQ(reader.error().has_value(), whole.has_value()) << text;
        if (whole) {
            EXPECT_EQ(reader.error()->offset, whole->offset) << text;
            EXPECT_EQ(reader.error()->token, whole->token) << text;
            // Lines are counted as the pieces go by; the plain count over the whole text must agree.
            const TextPosition at = textPositionOf(text, whole->offset);
            EXPECT_EQ(reader.error()->position.line, at.line) << text;
            EXPECT_EQ(reader.error()->position.column, at.column) << text;
        } else {
            // An empty text gives no pieces at all, so finish() must also work on a reader that
            // was never fed.
            const NoteCodeBuffer inPieces = *reader.finish(), whole = *EncodeNotation(text);
            EXPECT_TRUE(std::ranges::equal(inPieces.used(), whole.used())) << text;
            const std::optional<TrailingToken> trailing = reader.trailingToken();
            const std::optional<Tail> tail = plainTail(text);
            ASSERT_EQ(trailing.has_value(), tail.has_value()) << text;
            if (tail) {
                EXPECT_EQ(trailing->offset, tail->offset) << text;
                EXPECT_EQ(trailing->end, tail->end) << text;
                const TextPosition at = textPositionOf(text, tail->offset);
                EXPECT_EQ(trailing->position.line, at.line) << text;
                EXPECT_EQ(trailing->position.column, at.column) << text;
            }
        }
    }
}

} // namespace
} // namespace kelvane
