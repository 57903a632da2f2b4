#include "kelvane/import/SongPart.h"

#include "kelvane/import/ShownText.h"

namespace kelvane {

std::string describe(const SongPart& part) {
    std::string text = part.kind + " " + std::to_string(part.number);
    if (!part.name.empty())
        text += " " + quotedText(part.name);
    return text;
}

ImportError noNotesIn(const SongPart& part) {
    ImportError error(ImportReason::VoiceHasNoNotes, {part.number});
    if (!part.name.empty())
        error.quoting(part.name);
    return error.withDetail(part.kind);
}

} // namespace kelvane
