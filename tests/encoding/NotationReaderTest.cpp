#include "kelvane/encoding/NotationReader.h"
#include "kelvane/encoding/TextPositionCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace kelvane {
namespace {

// The text cut into pieces of random sizes, empty pieces included.
std::vector<std::string_view> randomPieces(std::string_view text, std::mt19937& random) {
    std::uniform_int_distribution<std::size_t> size(0, 40);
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
    for (int i = std::uniform_int_distribution<int>(0, 200)(random); i > 0; --i)
        text += parts[pick(random)];
    return text;
}

TEST(NotationReader, ReadingInPiecesEqualsReadingWhole) {
    std::mt19937 random(8);
    for (int round = 0; round < 3000; ++round) {
        const std::string text = randomText(random);
        NotationReader reader;
        TextPositionCounter counter;
        for (std::string_view piece : randomPieces(text, random)) {
            reader.read(piece);
            counter.advance(piece);
        }
        const std::optional<NotationError> whole = DiagnoseNotation(text);
        ASSERT_EQ(reader.error().has_value(), whole.has_value()) << text;
        if (whole) {
            EXPECT_EQ(reader.error()->offset, whole->offset) << text;
            EXPECT_EQ(reader.error()->token, whole->token) << text;
        } else {
            const NoteCodeBuffer inPieces = *reader.finish(), whole = *EncodeNotation(text);
            EXPECT_TRUE(std::ranges::equal(inPieces.used(), whole.used())) << text;
        }
        EXPECT_EQ(counter.position().line, textPositionOf(text, text.size()).line) << text;
        EXPECT_EQ(counter.position().column, textPositionOf(text, text.size()).column) << text;
    }
}

// Line ends counted one by one, as a reader of the rule would: CR LF, a lone CR and a lone LF.
TextPosition plainPosition(std::string_view text) {
    TextPosition at;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        if (text[i] == '\r' || text[i] == '\n') {
            ++at.line;
            at.column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++at.column;
        }
    }
    return at;
}

TEST(TextPositionCounter, CountsLongTextsLikeAPlainReading) {
    std::mt19937 random(9);
    const std::string parts[] = {"\r\n", "\r", "\n", "ab", "\xE4\xB8\xAD", std::string(300, ' ')};
    std::uniform_int_distribution<std::size_t> pick(0, std::size(parts) - 1);
    for (int round = 0; round < 50; ++round) {
        std::string text;
        for (int i = 0; i < 400; ++i)
            text += parts[pick(random)];
        EXPECT_EQ(textPositionOf(text, text.size()).line, plainPosition(text).line);
        EXPECT_EQ(textPositionOf(text, text.size()).column, plainPosition(text).column);
    }
}

} // namespace
} // namespace kelvane
