#include "kelvane/encoding/NotationEncoder.h"

#include "kelvane/encoding/NotationTokens.h"

#include <array>
#include <cstring>

namespace kelvane {
namespace {

enum class CharClass : std::uint8_t { TokenPart, Ignored, Separator };

constexpr std::array<CharClass, 256> CharClasses = [] {
    std::array<CharClass, 256> classes{};
    for (int c = 0; c < 256; ++c) {
        const char ch = static_cast<char>(c);
        classes[c] = ch == TokenSeparator     ? CharClass::Separator
                     : isIgnoredCharacter(ch) ? CharClass::Ignored
                                              : CharClass::TokenPart;
    }
    return classes;
}();

// Layout is most of a long text, so whole blocks of ignored characters are skipped at once.
constexpr std::size_t SkipBlock = 16;
using ByteBlock = unsigned char __attribute__((vector_size(SkipBlock)));

bool blockIsIgnored(const char* at) {
    ByteBlock block;
    std::memcpy(&block, at, SkipBlock);
    const ByteBlock ignored = (block == ' ') | (block == '|') | (block == '\r') | (block == '\n');
    std::uint64_t lanes[2];
    std::memcpy(lanes, &ignored, sizeof lanes);
    return (lanes[0] & lanes[1]) == ~std::uint64_t{0};
}

struct Fault {
    NotationError::Kind kind;
    std::size_t offset;
};

// The one reader of the notation, in a single pass from left to right. Ignored characters are
// skipped where they stand, which reads the same as removing them first. A token longer than the
// longest legal one is illegal whatever follows, so only its first bytes are kept.
std::optional<Fault> encodeInto(NotationText text, NoteCodeBuffer& buffer) {
    std::array<char, LongestTokenLength + 1> pending{};
    std::size_t pendingSize = 0;
    std::size_t pendingStart = 0;
    buffer.count = 0;

    for (std::size_t i = 0; i < text.size(); ++i) {
        while (i + SkipBlock <= text.size() && blockIsIgnored(text.data() + i))
            i += SkipBlock;
        if (i == text.size())
            break;
        switch (CharClasses[static_cast<unsigned char>(text[i])]) {
        case CharClass::Ignored:
            continue;
        case CharClass::TokenPart:
            if (pendingSize == 0)
                pendingStart = i;
            if (pendingSize < pending.size())
                pending[pendingSize] = text[i];
            ++pendingSize;
            continue;
        case CharClass::Separator:
            break;
        }

        const std::size_t tokenOffset = pendingSize == 0 ? i : pendingStart;
        const std::string_view token(pending.data(), std::min(pendingSize, pending.size()));
        const TokenMeaning meaning =
            pendingSize <= LongestTokenLength ? lookupToken(token) : TokenMeaning{IllegalToken{}};
        pendingSize = 0;

        if (const NoteCode* note = std::get_if<NoteCode>(&meaning)) {
            if (buffer.count / 2 == NoteCodeBuffer::MaxNotes)
                return Fault{NotationError::Kind::TooManyNotes, tokenOffset};
            buffer.bytes[buffer.count] = note->pitch;
            buffer.bytes[buffer.count + 1] = note->length;
            buffer.count += 2;
        } else if (const Modifier* modifier = std::get_if<Modifier>(&meaning)) {
            if (buffer.count == 0)
                continue; // nothing to change yet
            NoteCode previous{buffer.bytes[buffer.count - 2], buffer.bytes[buffer.count - 1]};
            applyModifier(*modifier, previous);
            buffer.bytes[buffer.count - 2] = previous.pitch;
            buffer.bytes[buffer.count - 1] = previous.length;
        } else {
            return Fault{NotationError::Kind::IllegalToken, tokenOffset};
        }
    }

    // Whatever follows the last comma is dropped unread.
    buffer.bytes[buffer.count] = 0;
    buffer.bytes[buffer.count + 1] = 0;
    buffer.count += 2;
    return std::nullopt;
}

bool isUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The token that starts at offset, read up to its comma without the ignored characters.
void readToken(NotationText text, NotationError& error) {
    for (std::size_t i = error.offset; i < text.size() && text[i] != TokenSeparator; ++i) {
        if (isIgnoredCharacter(text[i]))
            continue;
        if (error.token.size() >= NotationError::MaxShownTokenBytes && !isUtf8Continuation(text[i])) {
            error.tokenCut = true;
            return;
        }
        error.token.push_back(text[i]);
    }
}

} // namespace

std::optional<NoteCodeBuffer> EncodeNotation(NotationText text) {
    std::optional<NoteCodeBuffer> buffer(std::in_place);
    if (encodeInto(text, *buffer))
        return std::nullopt;
    return buffer;
}

std::optional<NotationError> DiagnoseNotation(NotationText text) {
    NoteCodeBuffer scratch;
    const std::optional<Fault> fault = encodeInto(text, scratch);
    if (!fault)
        return std::nullopt;
    NotationError error{fault->kind, fault->offset, {}, false};
    readToken(text, error);
    return error;
}

TextPosition textPositionOf(NotationText text, std::size_t offset) {
    TextPosition position;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
            ++position.line;
            position.column = 1;
        } else if (c != '\r' && !isUtf8Continuation(c)) {
            ++position.column;
        }
    }
    return position;
}

} // namespace kelvane
