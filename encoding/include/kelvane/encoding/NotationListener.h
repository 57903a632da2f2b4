// The notation as it stands in the text, token by token, for those who show it rather than encode it.
#pragma once

#include "kelvane/encoding/NotationEncoder.h"
#include "kelvane/encoding/NotationTokens.h"

#include <cstddef>

namespace kelvane {

// A token as the reader closed it.
struct ReadToken {
    // What the token itself says, before any mark that follows changes it; illegal for a faulty token.
    TokenMeaning meaning;
    // The stretch of text, as NotationError gives it.
    std::size_t offset = 0;
    std::size_t end = 0;
    TextPosition position;
    // The fault the token is, or null; a note past the player's limit is one too.
    const NotationError* fault = nullptr;
};

// Told by the reader of every token and every bar line, in the order of the text.
class NotationListener {
public:
    virtual void tokenRead(const ReadToken& token) = 0;
    // A '|', which the reader otherwise ignores; it may stand inside a token that is not yet closed.
    virtual void barLineRead(std::size_t offset, TextPosition position) = 0;

protected:
    ~NotationListener() = default;
};

} // namespace kelvane
