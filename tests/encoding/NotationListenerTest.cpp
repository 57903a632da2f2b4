// A listener hears every token and bar line of the text as the reader meets them, wherever the text is
// cut into pieces.
#include "kelvane/encoding/NotationListener.h"
#include "kelvane/encoding/NotationReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvane {
namespace {

// What was heard, one line each: "token TEXT at LINE:COLUMN", "fault TEXT ..." or "bar at LINE:COLUMN".
class HeardLines : public NotationListener {
public:
    explicit HeardLines(std::string_view text) : text_(text) {}

    void tokenRead(const ReadToken& token) override {
        lines.push_back(std::string(token.fault ? "fault " : "token ") +
                        std::string(text_.substr(token.offset, token.end - token.offset)) + " at " +
                        at(token.position));
    }
    void barLineRead(std::size_t offset, TextPosition position) override {
        lines.push_back("bar " + std::string(1, text_[offset]) + " at " + at(position));
    }

    std::vector<std::string> lines;

private:
    static std::string at(TextPosition position) {
        return std::to_string(position.line) + ":" + std::to_string(position.column);
    }

    std::string_view text_;
};

std::vector<std::string> heard(std::string_view text, std::size_t pieceSize) {
    HeardLines listener(text);
    NotationReader reader(NotationReader::AtFault::ReadOn);
    reader.setListener(&listener);
    for (std::size_t at = 0; at < text.size(); at += pieceSize)
        reader.read(text.substr(at, pieceSize));
    return listener.lines;
}

TEST(NotationListener, HearsTokensAndBarLinesInTheOrderOfTheText) {
    // Bar lines among long runs of blanks, which the reader otherwise skips in blocks.
    const std::string text = " 1,|                                2_, 9,\r\n \xE4\xB8\xAD, ~, r, #,||  3,";
    const std::vector<std::string> expected = {
        "token 1 at 1:2",
        "bar | at 1:4",
        "token 2_ at 1:37",
        "fault 9 at 1:41",
        "fault \xE4\xB8\xAD at 2:2",
        "token ~ at 2:5",
        "token r at 2:8",
        "fault # at 2:11",
        "bar | at 2:13",
        "bar | at 2:14",
        "token 3 at 2:17",
    };
    for (std::size_t pieceSize : {text.size(), std::size_t{1}, std::size_t{5}, std::size_t{17}})
        EXPECT_EQ(heard(text, pieceSize), expected) << "pieces of " << pieceSize;
}

TEST(NotationListener, ABarLineInsideATokenIsHeardBeforeIt) {
    EXPECT_EQ(heard("1|_,", 4), (std::vector<std::string>{"bar | at 1:2", "token 1|_ at 1:1"}));
}

} // namespace
} // namespace kelvane
