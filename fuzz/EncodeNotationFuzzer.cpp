// libFuzzer target: any bytes through the encoder, the diagnosis and the writer.
#include "kelvane/encoding/CodeArrayWriter.h"
#include "kelvane/encoding/NotationEncoder.h"
#include "kelvane/encoding/NoteCode.h"

#include <cstdlib>
#include <string_view>

namespace {

void check(bool holds) {
    if (!holds)
        std::abort();
}

void checkTune(const kelvane::NoteCodeBuffer& tune) {
    using namespace kelvane;
    check(tune.count % 2 == 0 && tune.count >= 2 && tune.count <= NoteCodeBuffer::Capacity);
    check(tune.bytes[tune.count - 2] == 0 && tune.bytes[tune.count - 1] == 0);
    for (std::uint32_t i = 0; i + 2 < tune.count; i += 2) {
        const PitchCode pitch = tune.bytes[i];
        const LengthCode length = tune.bytes[i + 1];
        check(degreeOf(pitch) >= 1 && degreeOf(pitch) <= 7);
        check(registerOf(pitch) >= 1 && registerOf(pitch) <= 3 && sharpOf(pitch) <= 1);
        check(exponentOf(length) <= 4 && articulationOf(length) <= 2 && dottedOf(length) <= 1);
    }
    const std::string hex = FormatCodeArray(tune, false);
    check(hex.ends_with("0x00,0x00 };"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto tune = kelvane::EncodeNotation(text);
    const auto error = kelvane::DiagnoseNotation(text);
    check(tune.has_value() != error.has_value());
    if (tune)
        checkTune(*tune);
    else
        check(error->offset < size && kelvane::textPositionOf(text, error->offset).line >= 1);
    return 0;
}
