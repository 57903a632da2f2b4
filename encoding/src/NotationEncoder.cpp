#include "kelvane/encoding/NotationEncoder.h"

#include "kelvane/encoding/NotationReader.h"
#include "kelvane/encoding/NotationTokens.h"

namespace kelvane {

std::optional<NoteCodeBuffer> EncodeNotation(NotationText text) {
    NotationReader reader;
    reader.read(text);
    return reader.finish();
}

std::optional<NotationError> DiagnoseNotation(NotationText text) {
    NotationReader reader;
    reader.read(text);
    return reader.error();
}

NotationCheck CheckNotation(NotationText text) {
    NotationCheck check;
    CheckNotation(text, check);
    return check;
}

void CheckNotation(NotationText text, NotationCheck& check) {
    NotationReader reader(NotationReader::AtFault::ReadOn, std::move(check.faults));
    reader.read(text);
    check = reader.finishCheck();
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
