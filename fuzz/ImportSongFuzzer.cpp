// libFuzzer target: any bytes through the song import (format detection, each reader, the melody
// picked, the notation writer), each result held to what the import promises.
#include "kelvane/encoding/NotationEncoder.h"
#include "kelvane/import/ShownText.h"
#include "kelvane/import/SongImport.h"
#include "kelvane/preview/PlayOptions.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

using kelvane::preview::PlayOptions;

[[noreturn]] void fail(const char* what, const std::string& detail = "") {
    std::fprintf(stderr, "the import breaks its promise: %s %s\n", what, detail.c_str());
    std::abort();
}

// Whether the text shows, as they are, characters that act on a terminal (C0 and C1 controls, DEL) or
// that reorder the line they stand in (Unicode's bidirectional formatting characters and marks).
bool showsHiddenCharacters(std::string_view text) {
    static constexpr std::string_view Bidirectional[] = {
        "\u061C", "\u200E", "\u200F", "\u202A", "\u202B", "\u202C",
        "\u202D", "\u202E", "\u2066", "\u2067", "\u2068", "\u2069",
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (byte < 0x20 || byte == 0x7F || (byte == 0xC2 && next >= 0x80 && next < 0xA0))
            return true;
    }
    for (const std::string_view mark : Bidirectional)
        if (text.find(mark) != std::string_view::npos)
            return true;
    return false;
}

// Whether the bytes were imported.
bool checkImport(std::string_view bytes, std::optional<int> track,
                 kelvane::RepeatReading repeats = kelvane::RepeatReading::Played) {
    const auto imported = kelvane::importSongBytes(bytes, track, repeats);
    if (const auto* error = std::get_if<kelvane::ImportError>(&imported)) {
        const std::string sentence = kelvane::englishSentence(*error);
        if (sentence.size() <= 1)
            fail("a refusal without a message");
        if (showsHiddenCharacters(sentence))
            fail("a refusal shows hidden characters:", sentence);
        return false;
    }
    const auto& song = std::get<kelvane::ImportedSong>(imported);
    for (const std::string& line : kelvane::englishReport(song.report))
        if (showsHiddenCharacters(line))
            fail("the report shows hidden characters:", line);
    if (song.key < 0 || song.key > PlayOptions::MaxKey)
        fail("key out of range:", std::to_string(song.key));
    if (song.octave < PlayOptions::MinOctave || song.octave > PlayOptions::MaxOctave)
        fail("octave shift out of range:", std::to_string(song.octave));
    if (song.speed < 1 || song.speed > PlayOptions::MaxSpeed)
        fail("speed out of range:", std::to_string(song.speed));
    // The encoder takes the notation exactly when the report does not warn that it will refuse it.
    if (kelvane::EncodeNotation(song.notation).has_value() == song.report.overNoteLimit())
        fail("the encoder and the report disagree on the notation:", song.notation.substr(0, 200));
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkImport(bytes, std::nullopt);
    checkImport(bytes, std::nullopt, kelvane::RepeatReading::Ignored);

    const auto listed = kelvane::listSongBytes(bytes);
    if (const auto* error = std::get_if<kelvane::ImportError>(&listed)) {
        if (kelvane::englishSentence(*error).size() <= 1)
            fail("a refusal of the list without a message");
        return 0;
    }
    const auto& parts = std::get<std::vector<kelvane::SongPart>>(listed);
    int defaults = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].number != static_cast<int>(i + 1))
            fail("the parts are not numbered from 1:", std::to_string(parts[i].number));
        if (showsHiddenCharacters(kelvane::quotedText(parts[i].name)))
            fail("the list shows hidden characters:", kelvane::quotedText(parts[i].name));
        if (parts[i].isDefault && parts[i].defaultReason.empty())
            fail("a default part without a reason:", std::to_string(parts[i].number));
        defaults += parts[i].isDefault ? 1 : 0;
    }
    if (defaults > 1)
        fail("more than one default part:", std::to_string(defaults));
    // A chosen track, the percussion channel included, and one past the last, which must be refused.
    if (parts.size() > 1)
        checkImport(bytes, static_cast<int>(parts.size()));
    if (checkImport(bytes, static_cast<int>(parts.size()) + 1))
        fail("a track past the last is imported");
    return 0;
}
