#include "kelvane/encoding/NotationTokens.h"

namespace kelvane {

TokenMeaning lookupToken(std::string_view token) {
    for (const NoteToken& note : NoteTokens)
        if (note.text.view() == token)
            return note.code;
    for (const ModifierToken& mark : ModifierTokens)
        if (mark.text == token)
            return mark.modifier;
    return IllegalToken{};
}

} // namespace kelvane
