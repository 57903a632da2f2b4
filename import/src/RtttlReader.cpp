#include "kelvane/import/RtttlReader.h"

#include "kelvane/import/MelodyPicker.h"
#include "kelvane/import/ShownText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

namespace kelvane {
namespace {

constexpr int DefaultDuration = 4;
constexpr int DefaultOctave = 6;
constexpr int DefaultBeatsPerMinute = 63;
constexpr int MaxBeatsPerMinute = 99999;
constexpr int SixtyFourthsPerSixteenth = 4;
// A ringtone with more notes is refused, which bounds the memory one text can claim.
constexpr std::size_t MaxSourceNotes = std::size_t{1} << 20;

constexpr std::array<int, 7> NaturalSemitones{9, 11, 0, 2, 4, 5, 7}; // a b c d e f g

double sixteenths(Sixteenths sixtyFourths) {
    return static_cast<double>(sixtyFourths) / SixtyFourthsPerSixteenth;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<int> wholeNumber(std::string_view text, int first, int last) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < first || value > last)
        return std::nullopt;
    return value;
}

bool isDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

bool isNoteValue(int duration) {
    return duration == 1 || duration == 2 || duration == 4 || duration == 8 || duration == 16 ||
           duration == 32;
}

// The three sections of the first line that is not blank, with the offset of the notes.
struct Sections {
    std::string_view name, settings, notes;
    std::size_t notesOffset = 0;
};

std::optional<Sections> sectionsOf(std::string_view text) {
    std::size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    while (start < text.size() && isBlank(text[start]))
        ++start;
    const std::size_t lineEnd = std::min(text.find_first_of("\r\n", start), text.size());
    const std::string_view line = text.substr(start, lineEnd - start);
    const std::size_t firstColon = line.find(':');
    const std::size_t secondColon = line.find(':', firstColon + 1);
    if (firstColon == std::string_view::npos || secondColon == std::string_view::npos)
        return std::nullopt;
    return Sections{line.substr(0, firstColon), line.substr(firstColon + 1, secondColon - firstColon - 1),
                    line.substr(secondColon + 1), start + secondColon + 1};
}

struct Settings {
    int duration = DefaultDuration;
    int octave = DefaultOctave;
    int beatsPerMinute = DefaultBeatsPerMinute;
};

// "d=4,o=5,b=100" in any order, any of them left out; other letters are read and ignored. Only the
// form is checked when the values do not matter.
enum class Check { FormOnly, FormAndValues };

ParseResult<Settings> readSettings(std::string_view text, Check check) {
    Settings settings;
    for (std::size_t from = 0; from <= text.size();) {
        const std::size_t comma = std::min(text.find(',', from), text.size());
        const std::string_view entry = trimmed(text.substr(from, comma - from));
        from = comma + 1;
        if (entry.empty())
            continue;
        const std::size_t equals = entry.find('=');
        const std::string_view key = trimmed(entry.substr(0, equals));
        if (equals == std::string_view::npos || key.size() != 1 ||
            !std::isalpha(static_cast<unsigned char>(key[0])))
            return ImportError(ImportReason::RingtoneSettingMalformed).quoting(entry);
        const std::string_view value = trimmed(entry.substr(equals + 1));
        const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(key[0])));
        const std::optional<int> number = wholeNumber(value, 0, MaxBeatsPerMinute);
        if (letter == 'd' && number && isNoteValue(*number))
            settings.duration = *number;
        else if (letter == 'o' && number && *number <= MaxSourceOctave)
            settings.octave = *number;
        else if (letter == 'b' && number && *number >= 1)
            settings.beatsPerMinute = *number;
        else if (check == Check::FormAndValues && (letter == 'd' || letter == 'o' || letter == 'b'))
            return ImportError(isDigits(value) ? ImportReason::RingtoneSettingOutOfRange
                                               : ImportReason::RingtoneSettingNotANumber)
                .quoting(entry);
    }
    return settings;
}

struct RtttlNote {
    std::optional<int> midiPitch; // nothing for a rest
    Sixteenths sixtyFourths = 0;
};

// One note: [duration] letter [#] [.] [octave] [.], e.g. "8c#.5" or "8c#5.".
std::optional<RtttlNote> readNote(std::string_view token, const Settings& settings) {
    std::size_t i = 0;
    while (i < token.size() && std::isdigit(static_cast<unsigned char>(token[i])))
        ++i;
    int duration = settings.duration;
    if (i > 0) {
        const std::optional<int> given = wholeNumber(token.substr(0, i), 1, 32);
        if (!given || !isNoteValue(*given))
            return std::nullopt;
        duration = *given;
    }
    if (i == token.size())
        return std::nullopt;
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(token[i++])));
    if (letter != 'p' && letter != 'h' && (letter < 'a' || letter > 'g'))
        return std::nullopt;
    int semitone = letter == 'p' ? 0 : letter == 'h' ? NaturalSemitones[1] : NaturalSemitones[letter - 'a'];
    if (i < token.size() && token[i] == '#') {
        ++semitone;
        ++i;
    }
    bool dotted = false;
    int octave = settings.octave;
    if (i < token.size() && token[i] == '.') {
        dotted = true;
        ++i;
    }
    if (i < token.size() && std::isdigit(static_cast<unsigned char>(token[i])))
        octave = token[i++] - '0';
    if (i < token.size() && token[i] == '.' && !dotted) {
        dotted = true;
        ++i;
    }
    if (i != token.size() || (letter == 'p' && semitone != 0))
        return std::nullopt;

    RtttlNote note;
    note.sixtyFourths = 64 / duration * (dotted ? 3 : 2) / 2;
    if (letter != 'p')
        note.midiPitch = midiPitchOf(octave, semitone);
    return note;
}

} // namespace

bool looksLikeRtttl(std::string_view text) {
    const std::optional<Sections> sections = sectionsOf(text);
    if (!sections || std::holds_alternative<ImportError>(readSettings(sections->settings, Check::FormOnly)))
        return false;
    const std::string_view notes = trimmed(sections->notes);
    return !notes.empty() && readNote(trimmed(notes.substr(0, notes.find(','))), Settings{}).has_value();
}

ParseResult<RtttlSong> readRtttl(std::string_view text) {
    const std::optional<Sections> sections = sectionsOf(text);
    if (!sections)
        return ImportError(ImportReason::RingtoneHasNoLine);
    ParseResult<Settings> settingsRead = readSettings(sections->settings, Check::FormAndValues);
    if (const ImportError* error = std::get_if<ImportError>(&settingsRead))
        return *error;
    const Settings settings = std::get<Settings>(settingsRead);

    RtttlSong song;
    song.name = shortenedText(trimmed(sections->name));
    song.melody.tempoQpm = settings.beatsPerMinute;
    std::vector<SourceNote> candidates;
    Sixteenths position = 0; // in sixty-fourth notes
    const std::string_view notes = sections->notes;
    for (std::size_t from = 0; from <= notes.size();) {
        const std::size_t comma = std::min(notes.find(',', from), notes.size());
        const std::string_view token = trimmed(notes.substr(from, comma - from));
        const std::size_t tokenOffset = sections->notesOffset + from;
        from = comma + 1;
        if (token.empty())
            continue;
        const std::optional<RtttlNote> note = readNote(token, settings);
        if (!note)
            return ImportError(ImportReason::RingtoneBadNote).quoting(token).at(tokenOffset);
        if (note->midiPitch) {
            if (candidates.size() == MaxSourceNotes)
                return ImportError(ImportReason::RingtoneTooManyNotes, {MaxSourceNotes}).at(tokenOffset);
            candidates.push_back(
                {*note->midiPitch, sixteenths(position), sixteenths(position + note->sixtyFourths)});
        }
        position += note->sixtyFourths;
        if (sixteenths(position) > MaxSongLength)
            return ImportError(ImportReason::RingtoneTooLong).at(tokenOffset);
    }
    song.sourceNotes = static_cast<int>(candidates.size());
    song.melody.end = static_cast<Sixteenths>(std::ceil(sixteenths(position)));
    pickMelody(std::move(candidates), song.melody);
    return song;
}

} // namespace kelvane
