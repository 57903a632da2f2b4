#include "kelvane/encoding/TextPositionCounter.h"

#include <cstdint>
#include <cstring>
#include <optional>

namespace kelvane {
namespace {

// A text may be hundreds of megabytes long, so bytes are counted sixteen at a time.
constexpr std::size_t Block = 16;
using ByteBlock = unsigned char __attribute__((vector_size(Block)));

ByteBlock blockAt(const char* at) {
    ByteBlock block;
    std::memcpy(&block, at, Block);
    return block;
}

std::size_t sumOfLanes(ByteBlock counts) {
    std::size_t sum = 0;
    for (std::size_t lane = 0; lane < Block; ++lane)
        sum += counts[lane];
    return sum;
}

// How many bytes of the text match: matches(block) gives 0xFF in each matching lane of a block,
// matches(byte) tells a single byte.
template <typename Matches> std::size_t countMatching(std::string_view text, Matches matches) {
    std::size_t count = 0, i = 0;
    while (i + Block <= text.size()) {
        // A lane counts up to 255 before the lanes are summed.
        ByteBlock counts{};
        for (int round = 0; round < 255 && i + Block <= text.size(); ++round, i += Block)
            counts -= matches(blockAt(text.data() + i));
        count += sumOfLanes(counts);
    }
    for (; i < text.size(); ++i)
        count += matches(text[i]) ? 1 : 0;
    return count;
}

struct IsCarriageReturn {
    ByteBlock operator()(ByteBlock b) const { return b == '\r'; }
    bool operator()(char c) const { return c == '\r'; }
};
struct IsLineFeed {
    ByteBlock operator()(ByteBlock b) const { return b == '\n'; }
    bool operator()(char c) const { return c == '\n'; }
};
// A character is counted at its first byte: every byte but a UTF-8 continuation byte.
struct StartsCharacter {
    ByteBlock operator()(ByteBlock b) const { return (b & 0xC0) != 0x80; }
    bool operator()(char c) const { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }
};

// Line feeds right after a carriage return, within the text.
std::size_t countCarriageReturnLineFeeds(std::string_view text) {
    if (text.size() < 2)
        return 0;
    const char* at = text.data();
    std::size_t count = 0, i = 0;
    while (i + 1 + Block <= text.size()) {
        ByteBlock counts{};
        for (int round = 0; round < 255 && i + 1 + Block <= text.size(); ++round, i += Block)
            counts -= (blockAt(at + i) == '\r') & (blockAt(at + i + 1) == '\n');
        count += sumOfLanes(counts);
    }
    for (; i + 1 < text.size(); ++i)
        count += at[i] == '\r' && at[i + 1] == '\n' ? 1 : 0;
    return count;
}

// Where the last line of the text starts: just after its last line end, or nothing without one.
std::optional<std::size_t> lastLineStart(std::string_view text) {
    std::size_t end = text.size();
    while (end >= Block) {
        const ByteBlock block = blockAt(text.data() + end - Block);
        const ByteBlock lineEnds = (block == '\r') | (block == '\n');
        std::uint64_t lanes[2];
        std::memcpy(lanes, &lineEnds, sizeof lanes);
        if ((lanes[0] | lanes[1]) != 0)
            break;
        end -= Block;
    }
    for (std::size_t i = end; i > 0; --i)
        if (text[i - 1] == '\r' || text[i - 1] == '\n')
            return i;
    return std::nullopt;
}

} // namespace

void TextPositionCounter::advance(NotationText piece) {
    if (piece.empty())
        return;
    // Every carriage return ends a line, and every line feed that does not follow one.
    std::size_t lineEnds = countMatching(piece, IsCarriageReturn()) + countMatching(piece, IsLineFeed()) -
                           countCarriageReturnLineFeeds(piece);
    if (afterCarriageReturn_ && piece.front() == '\n')
        --lineEnds;
    afterCarriageReturn_ = piece.back() == '\r';

    if (const std::optional<std::size_t> lineStart = lastLineStart(piece)) {
        position_.line += lineEnds;
        position_.column = 1;
        piece.remove_prefix(*lineStart);
    }
    position_.column += countMatching(piece, StartsCharacter());
}

} // namespace kelvane
