// Notation read piece by piece, as it arrives from a file or a pipe, with constant memory.
#pragma once

#include "kelvane/encoding/NotationEncoder.h"
#include "kelvane/encoding/NotationListener.h"
#include "kelvane/encoding/NoteCodeBuffer.h"

#include <array>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace kelvane {

// The one reader of the notation: reading a text in pieces gives the same result as reading it whole,
// wherever the pieces are cut.
class NotationReader {
public:
    // What happens at a fault: the encoder stops at the first; an editor reads on to show them all.
    // Reading on, an illegal token is passed over and a note past the player's limit is counted but
    // not kept.
    enum class AtFault { Stop, ReadOn };

    // Reading on, the faults are kept in faultStore, emptied first: its memory is used again.
    explicit NotationReader(AtFault atFault = AtFault::Stop, std::vector<NotationError>&& faultStore = {})
        : atFault_(atFault), faults_(std::move(faultStore)) {
        faults_.clear();
    }

    // Reads the next piece of the text; once the text is refused, further pieces are skipped unless
    // the reader reads on.
    void read(NotationText piece);

    // Tells the listener of every token and bar line read from now on; null tells none.
    void setListener(NotationListener* listener) { listener_ = listener; }

    // The first fault, once one has been found.
    const std::optional<NotationError>& error() const { return error_; }
    // What follows the last comma read so far, when anything but layout does.
    std::optional<TrailingToken> trailingToken() const;
    // Ends the text: the tune with its closing pair, or nothing when the text was refused.
    std::optional<NoteCodeBuffer> finish();
    // Ends a text read on through: its faults, its notes and, when there is no fault, the tune.
    NotationCheck finishCheck();

private:
    bool closeToken(std::size_t commaOffset);
    NotationError faultOfPending(NotationError::Kind kind, std::size_t commaOffset) const;
    // Whether reading goes on.
    bool refuse(NotationError&& error);
    // The pending token as messages show it: at most MaxShownTokenBytes, whole characters only.
    std::string shownPending() const;
    bool pendingCut() const { return pendingSize_ > pending_.size(); }
    TextPosition positionOf(std::size_t offset) const;
    void startLine(std::size_t offset);

    AtFault atFault_;
    std::vector<NotationError> faults_;
    NoteCodeBuffer buffer_;
    std::size_t notes_ = 0; // notes and rests read, those past the limit included
    bool lastIsRest_ = false;
    // A token longer than the longest legal one is illegal whatever follows, so only the bytes an
    // error message shows are kept.
    std::array<char, NotationError::MaxShownTokenBytes> pending_{};
    std::size_t pendingSize_ = 0;
    std::size_t pendingStart_ = 0;
    std::size_t pendingEnd_ = 0; // one past the pending token's last byte
    TextPosition pendingPosition_;
    // Lines are counted as the text goes by, since the pieces before are gone when a fault is found.
    std::size_t line_ = 1;
    std::size_t lineStart_ = 0;         // offset of the current line's first byte
    std::size_t lineContinuations_ = 0; // UTF-8 continuation bytes in the current line so far
    bool afterCarriageReturn_ = false;  // the previous piece ended with CR
    std::size_t offset_ = 0;            // of the next piece in the whole text
    std::optional<NotationError> error_;
    std::size_t faultCount_ = 0;
    NotationListener* listener_ = nullptr;
};

} // namespace kelvane
