#include "kelvane/encoding/NotationEncoder.h"

#include "kelvane/encoding/NotationReader.h"
#include "kelvane/encoding/TextPositionCounter.h"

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

TextPosition textPositionOf(NotationText text, std::size_t offset) {
    TextPositionCounter counter;
    counter.advance(text.substr(0, std::min(offset, text.size())));
    return counter.position();
}

} // namespace kelvane
