#include "kelvane/encoding/NotationReader.h"

#include <gtest/gtest.h>

#include <algorithm>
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
        const std::string_view piece = text.substr(0, size(random));
        pieces.push_back(piece);
        text.remove_prefix(piece.size());
    }
    return pieces;
}

std::string randomText(std::mt19937& random) {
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

TEST(NotationReader, ReadingInPiecesEqualsReadingWhole) {
    std::mt19937 random(8);
    for (int round = 0; round < 3000; ++round) {
        const std::string text = randomText(random);
        NotationReader reader;
        for (std::string_view piece : randomPieces(text, random))
            reader.read(piece);
        const std::optional<NotationError> whole = DiagnoseNotation(text);
        ASSERT_EQ(reader.error().has_value(), whole.has_value()) << text;
        if (whole) {
            EXPECT_EQ(reader.error()->offset, whole->offset) << text;
            EXPECT_EQ(reader.error()->token, whole->token) << text;
            // Lines are counted as the pieces go by; the plain count over the whole text must agree.
            const TextPosition at = textPositionOf(text, whole->offset);
            EXPECT_EQ(reader.error()->position.line, at.line) << text;
            EXPECT_EQ(reader.error()->position.column, at.column) << text;
        } else {
            const NoteCodeBuffer inPieces = *reader.finish(), whole = *EncodeNotation(text);
            EXPECT_TRUE(std::ranges::equal(inPieces.used(), whole.used())) << text;
        }
    }
}

} // namespace
} // namespace kelvane
