// Notation read piece by piece, as it arrives from a file or a pipe, with constant memory.
#pragma once

#include "kelvane/encoding/NotationEncoder.h"
#include "kelvane/encoding/NoteCodeBuffer.h"

#include <array>
#include <cstddef>
#include <optional>

namespace kelvane {

// The one reader of the notation: reading a text in pieces gives the same result as reading it whole,
// wherever the pieces are cut.
class NotationReader {
public:
    // Reads the next piece of the text; once the text is refused, further pieces are skipped.
    void read(NotationText piece);

    // Why the text is refused, once a fault has been found.
    const std::optional<NotationError>& error() const { return error_; }

    // The offset of the first character of the token being read, while one is pending.
    std::optional<std::size_t> pendingTokenStart() const;

    // Ends the text: the tune with its closing pair, or nothing when the text was refused.
    std::optional<NoteCodeBuffer> finish();

private:
    bool closeToken(std::size_t commaOffset);
    void refuse(NotationError::Kind kind, std::size_t commaOffset);

    NoteCodeBuffer buffer_;
    // A token longer than the longest legal one is illegal whatever follows, so only the bytes an
    // error message shows are kept.
    std::array<char, NotationError::MaxShownTokenBytes> pending_{};
    std::size_t pendingSize_ = 0;
    std::size_t pendingStart_ = 0;
    std::size_t offset_ = 0; // of the next piece in the whole text
    std::optional<NotationError> error_;
};

} // namespace kelvane
