#include "kelvane/encoding/NotationReader.h"

#include "kelvane/encoding/NotationTokens.h"

#include <cstdint>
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

bool isUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The first bytes of a token that fit the budget, without a character cut in two.
std::string_view wholeCharacters(std::string_view kept, bool cut) {
    if (!cut)
        return kept;
    // Only a character that continues past the budget is dropped; a stray continuation byte stays.
    std::size_t end = kept.size();
    std::size_t back = 0;
    while (back < 3 && end > back && isUtf8Continuation(kept[end - 1 - back]))
        ++back;
    const auto lead = end > back ? static_cast<unsigned char>(kept[end - 1 - back]) : 0;
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length > back + 1)
        end -= back + 1;
    return kept.substr(0, end);
}

} // namespace

void NotationReader::read(NotationText piece) {
    if (error_)
        return;
    const char* text = piece.data();
    const std::size_t size = piece.size();
    for (std::size_t i = 0; i < size; ++i) {
        while (i + SkipBlock <= size && blockIsIgnored(text + i))
            i += SkipBlock;
        if (i == size)
            break;
        switch (CharClasses[static_cast<unsigned char>(text[i])]) {
        case CharClass::Ignored:
            continue;
        case CharClass::TokenPart:
            if (pendingSize_ == 0)
                pendingStart_ = offset_ + i;
            if (pendingSize_ < pending_.size())
                pending_[pendingSize_] = text[i];
            ++pendingSize_;
            continue;
        case CharClass::Separator:
            break;
        }
        if (!closeToken(offset_ + i))
            return;
    }
    offset_ += size;
}

bool NotationReader::closeToken(std::size_t commaOffset) {
    const std::string_view token(pending_.data(), std::min(pendingSize_, LongestTokenLength + 1));
    const TokenMeaning meaning =
        pendingSize_ <= LongestTokenLength ? lookupToken(token) : TokenMeaning{IllegalToken{}};

    if (const NoteCode* note = std::get_if<NoteCode>(&meaning)) {
        if (buffer_.count / 2 == NoteCodeBuffer::MaxNotes) {
            refuse(NotationError::Kind::TooManyNotes, commaOffset);
            return false;
        }
        buffer_.bytes[buffer_.count] = note->pitch;
        buffer_.bytes[buffer_.count + 1] = note->length;
        buffer_.count += 2;
    } else if (const Modifier* modifier = std::get_if<Modifier>(&meaning)) {
        if (buffer_.count > 0) { // before the first note there is nothing to change
            NoteCode previous{buffer_.bytes[buffer_.count - 2], buffer_.bytes[buffer_.count - 1]};
            applyModifier(*modifier, previous);
            buffer_.bytes[buffer_.count - 2] = previous.pitch;
            buffer_.bytes[buffer_.count - 1] = previous.length;
        }
    } else {
        refuse(NotationError::Kind::IllegalToken, commaOffset);
        return false;
    }
    pendingSize_ = 0;
    return true;
}

void NotationReader::refuse(NotationError::Kind kind, std::size_t commaOffset) {
    const bool cut = pendingSize_ > pending_.size();
    const std::string_view kept(pending_.data(), std::min(pendingSize_, pending_.size()));
    error_ = NotationError{kind, pendingSize_ == 0 ? commaOffset : pendingStart_,
                           std::string(wholeCharacters(kept, cut)), cut};
}

std::optional<std::size_t> NotationReader::pendingTokenStart() const {
    if (pendingSize_ == 0 || error_)
        return std::nullopt;
    return pendingStart_;
}

std::optional<NoteCodeBuffer> NotationReader::finish() {
    if (error_)
        return std::nullopt;
    // Whatever follows the last comma is dropped unread.
    NoteCodeBuffer tune = buffer_;
    tune.bytes[tune.count] = 0;
    tune.bytes[tune.count + 1] = 0;
    tune.count += 2;
    return tune;
}

} // namespace kelvane
