#include "kelvane/encoding/NotationReader.h"

#include "kelvane/encoding/NotationTokens.h"

#include <cstdint>
#include <cstring>

namespace kelvane {
namespace {

enum class CharClass : std::uint8_t { TokenPart, Blank, CarriageReturn, LineFeed, Separator };

constexpr std::array<CharClass, 256> CharClasses = [] {
    std::array<CharClass, 256> classes{};
    for (int c = 0; c < 256; ++c) {
        const char ch = static_cast<char>(c);
        classes[c] = ch == TokenSeparator     ? CharClass::Separator
                     : ch == '\r'             ? CharClass::CarriageReturn
                     : ch == '\n'             ? CharClass::LineFeed
                     : isIgnoredCharacter(ch) ? CharClass::Blank
                                              : CharClass::TokenPart;
    }
    return classes;
}();

// Layout is most of a long text, so whole blocks of blanks and bar lines are skipped at once; line
// ends are taken one by one, to be counted.
constexpr std::size_t SkipBlock = 16;
using ByteBlock = unsigned char __attribute__((vector_size(SkipBlock)));

ByteBlock blankLanes(const char* at) {
    ByteBlock block;
    std::memcpy(&block, at, SkipBlock);
    return (block == ' ') | (block == '|');
}

bool allLanesSet(ByteBlock lanes) {
    std::uint64_t halves[2];
    std::memcpy(halves, &lanes, sizeof halves);
    return (halves[0] & halves[1]) == ~std::uint64_t{0};
}

bool blocksAreBlank(const char* at, std::size_t count) {
    ByteBlock blank = blankLanes(at);
    for (std::size_t i = 1; i < count; ++i)
        blank &= blankLanes(at + i * SkipBlock);
    return allLanesSet(blank);
}

// Where the whole blocks of blanks from i on end. Dense notation costs one block's test per byte;
// a long run of layout is then taken four blocks at a time, one branch per 64 bytes.
std::size_t afterBlankBlocks(const char* text, std::size_t i, std::size_t size) {
    if (i + SkipBlock > size || !blocksAreBlank(text + i, 1))
        return i;
    i += SkipBlock;
    while (i + 4 * SkipBlock <= size && blocksAreBlank(text + i, 4))
        i += 4 * SkipBlock;
    while (i + SkipBlock <= size && blocksAreBlank(text + i, 1))
        i += SkipBlock;
    return i;
}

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

// A single pass from left to right. Ignored characters are skipped where they stand, which reads the
// same as removing them first.
void NotationReader::read(NotationText piece) {
    if (error_ && atFault_ == AtFault::Stop)
        return;
    const char* text = piece.data();
    const std::size_t size = piece.size();
    for (std::size_t i = 0; i < size; ++i) {
        // A listener hears of every bar line, so blanks and bar lines are not skipped in blocks then.
        if (!listener_)
            i = afterBlankBlocks(text, i, size);
        if (i == size)
            break;
        switch (CharClasses[static_cast<unsigned char>(text[i])]) {
        case CharClass::Blank:
            if (listener_ && text[i] == '|')
                listener_->barLineRead(offset_ + i, positionOf(offset_ + i));
            continue;
        case CharClass::CarriageReturn:
            ++line_;
            startLine(offset_ + i + 1);
            continue;
        case CharClass::LineFeed:
            // CR LF ends one line only.
            if (i > 0 ? text[i - 1] != '\r' : !afterCarriageReturn_)
                ++line_;
            startLine(offset_ + i + 1);
            continue;
        case CharClass::TokenPart:
            if (pendingSize_ == 0) {
                pendingStart_ = offset_ + i;
                pendingPosition_ = positionOf(pendingStart_);
            }
            if (pendingSize_ < pending_.size())
                pending_[pendingSize_] = text[i];
            ++pendingSize_;
            pendingEnd_ = offset_ + i + 1;
            lineContinuations_ += isUtf8Continuation(text[i]) ? 1 : 0;
            continue;
        case CharClass::Separator:
            break;
        }
        if (!closeToken(offset_ + i))
            return;
    }
    offset_ += size;
    if (size > 0)
        afterCarriageReturn_ = text[size - 1] == '\r';
}

TextPosition NotationReader::positionOf(std::size_t offset) const {
    return {line_, offset - lineStart_ - lineContinuations_ + 1};
}

void NotationReader::startLine(std::size_t offset) {
    lineStart_ = offset;
    lineContinuations_ = 0;
}

bool NotationReader::closeToken(std::size_t commaOffset) {
    const TokenMeaning meaning = pendingSize_ <= LongestTokenLength
                                     ? lookupToken({pending_.data(), pendingSize_})
                                     : TokenMeaning{IllegalToken{}};

    std::optional<NotationError> fault;
    if (const NoteCode* note = std::get_if<NoteCode>(&meaning)) {
        ++notes_;
        lastIsRest_ = isRest(note->pitch);
        if (buffer_.count / 2 == NoteCodeBuffer::MaxNotes) {
            fault = faultOfPending(NotationError::Kind::TooManyNotes, commaOffset);
        } else {
            buffer_.bytes[buffer_.count] = note->pitch;
            buffer_.bytes[buffer_.count + 1] = note->length;
            buffer_.count += 2;
        }
    } else if (const Modifier* modifier = std::get_if<Modifier>(&meaning)) {
        // Before the first note there is nothing to change; a note past the limit is not kept to change.
        if (lastIsRest_ && !appliesToRests(*modifier)) {
            fault = faultOfPending(NotationError::Kind::MarkAfterRest, commaOffset);
        } else if (notes_ > 0 && notes_ <= NoteCodeBuffer::MaxNotes) {
            NoteCode previous{buffer_.bytes[buffer_.count - 2], buffer_.bytes[buffer_.count - 1]};
            applyModifier(*modifier, previous);
            buffer_.bytes[buffer_.count - 2] = previous.pitch;
            buffer_.bytes[buffer_.count - 1] = previous.length;
        }
    } else {
        fault = faultOfPending(NotationError::Kind::IllegalToken, commaOffset);
    }
    if (listener_)
        listener_->tokenRead(fault
                                 ? ReadToken{meaning, fault->offset, fault->end, fault->position, &*fault}
                                 : ReadToken{meaning, pendingStart_, pendingEnd_, pendingPosition_, nullptr});
    pendingSize_ = 0;
    return !fault || refuse(std::move(*fault));
}

std::string NotationReader::shownPending() const {
    const std::string_view kept(pending_.data(), std::min(pendingSize_, pending_.size()));
    return std::string(wholeCharacters(kept, pendingCut()));
}

NotationError NotationReader::faultOfPending(NotationError::Kind kind, std::size_t commaOffset) const {
    const std::string_view kept(pending_.data(), std::min(pendingSize_, pending_.size()));
    const bool empty = pendingSize_ == 0;
    return {.kind = kind,
            .flaw = kind == NotationError::Kind::IllegalToken ? flawOf(kept) : TokenFlaw{},
            .offset = empty ? commaOffset : pendingStart_,
            .end = empty ? commaOffset + 1 : pendingEnd_,
            .position = empty ? positionOf(commaOffset) : pendingPosition_,
            .token = shownPending(),
            .tokenCut = pendingCut(),
            .noteNumber = kind == NotationError::Kind::TooManyNotes ? notes_ : 0};
}

bool NotationReader::refuse(NotationError&& error) {
    if (atFault_ == AtFault::Stop) {
        error_ = std::move(error);
        return false;
    }
    if (!error_)
        error_ = error;
    if (faults_.size() < NotationCheck::MostFaultsKept)
        faults_.push_back(std::move(error));
    ++faultCount_;
    return true;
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

std::optional<TrailingToken> NotationReader::trailingToken() const {
    if (pendingSize_ == 0)
        return std::nullopt;
    return TrailingToken{pendingStart_, pendingEnd_, pendingPosition_, shownPending(), pendingCut()};
}

NotationCheck NotationReader::finishCheck() {
    return {std::move(faults_), faultCount_, notes_, finish(), trailingToken()};
}

} // namespace kelvane
