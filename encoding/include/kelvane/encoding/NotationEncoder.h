// Notation text in, encoded tune out.
#pragma once

#include "kelvane/encoding/NotationTokens.h"
#include "kelvane/encoding/NoteCodeBuffer.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

// The editor's whole text as bytes. Only the ASCII characters of the notation have a meaning;
// every other byte belongs to the token it stands in.
using NotationText = std::string_view;

// Encodes the notes and rests of the text, or refuses the whole text when a token is illegal, a mark
// follows a rest that it cannot change, or the tune has more notes than the buffer holds. The refusal
// carries no detail; DiagnoseNotation gives it.
std::optional<NoteCodeBuffer> EncodeNotation(NotationText text);

struct TextPosition {
    std::size_t line = 1;   // from 1; CR LF, a lone CR and a lone LF each end a line
    std::size_t column = 1; // from 1, in UTF-8 characters; a tab counts one
};

struct NotationError {
    // MarkAfterRest: "~", "0" or "#" changing a rest, which has no articulation or pitch; the token is
    // the mark.
    enum class Kind { IllegalToken, TooManyNotes, MarkAfterRest };

    Kind kind = Kind::IllegalToken;
    // For IllegalToken: what is wrong with the token.
    TokenFlaw flaw = TokenFlaw::Empty;
    // Byte offset in the original text of the token's first character, or of its closing comma
    // when the token is empty.
    std::size_t offset = 0;
    // One past the token's last byte (past its comma when the token is empty): with offset, the
    // stretch of text a mark covers, ignored characters inside the token included.
    std::size_t end = 0;
    // The same place as offset, as line and column.
    TextPosition position;
    // The token as it was read, ignored characters removed; at most MaxShownTokenBytes long, and a
    // character that does not fit whole is left out.
    std::string token;
    bool tokenCut = false;
    // For TooManyNotes: the note's number in the tune, from 1.
    std::size_t noteNumber = 0;

    static constexpr std::size_t MaxShownTokenBytes = 64;
};

// What stands after the last comma. Only a comma ends a token, so the encoder leaves it unread and a
// tune that ends without its comma is a note short; a window or a terminal warns of it.
struct TrailingToken {
    // Byte offset in the original text of the token's first character, and one past its last byte.
    std::size_t offset = 0;
    std::size_t end = 0;
    TextPosition position;
    // As NotationError shows a token: ignored characters removed, cut at MaxShownTokenBytes.
    std::string token;
    bool tokenCut = false;
};

// Why EncodeNotation refuses the text, or nothing when it accepts it. Both run the same reader,
// NotationReader, which also reads a text that arrives in pieces.
std::optional<NotationError> DiagnoseNotation(NotationText text);

// The whole text read through, on past every fault, as an editor shows it while it is typed.
struct NotationCheck {
    // Faults past this many are counted but not kept: a text that far from notation is no tune.
    static constexpr std::size_t MostFaultsKept = 100000;

    // In the order of the text; the first is the one DiagnoseNotation gives.
    std::vector<NotationError> faults;
    std::size_t faultCount = 0;
    // Notes and rests in the whole text, those past the player's limit included.
    std::size_t notes = 0;
    // The tune, when there is no fault: the one EncodeNotation gives.
    std::optional<NoteCodeBuffer> tune;
    // What follows the last comma, when anything but layout does.
    std::optional<TrailingToken> trailing;
};

NotationCheck CheckNotation(NotationText text);
// The same, into a check whose memory is used again: an editor checks its text at every pause in the
// typing, and a long text has thousands of faults.
void CheckNotation(NotationText text, NotationCheck& check);

TextPosition textPositionOf(NotationText text, std::size_t offset);

} // namespace kelvane
