#include "kelvane/import/SongImport.h"

#include "BoundedFile.h"
#include "SoundRecording.h"
#include "Utf16Text.h"
#include "kelvane/import/BarGrid.h"
#include "kelvane/import/MidiFile.h"
#include "kelvane/import/MidiMelody.h"
#include "kelvane/import/MusicXmlScore.h"
#include "kelvane/import/MxlArchive.h"
#include "kelvane/import/NotationWriter.h"
#include "kelvane/import/RtttlReader.h"
#include "kelvane/import/ShownText.h"
#include "kelvane/import/XmlShape.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <span>

namespace kelvane {
namespace {

using SongSource = std::variant<MidiFile, MusicXmlScore, RtttlSong>;

// What the reader read, or its refusal marked with the format it was read as.
template <typename T>
std::variant<SongSource, ImportError> sourceFrom(ParseResult<T> read, SongFormat format) {
    if (ImportError* error = std::get_if<ImportError>(&read)) {
        error->format = format;
        return std::move(*error);
    }
    return SongSource(std::move(std::get<T>(read)));
}

// Reads text with the reader it calls for: the content itself, or the same as UTF-8 when it was UTF-16,
// which a score then takes over.
std::variant<SongSource, ImportError> loadText(std::string_view content, std::optional<std::string> utf8) {
    const std::string_view text = utf8 ? std::string_view(*utf8) : content;
    if (MusicXmlScore::looksLikeMusicXml(text))
        return sourceFrom(MusicXmlScore::parse(utf8 ? std::move(*utf8) : std::string(text)),
                          SongFormat::MusicXml);
    if (looksLikeRtttl(text))
        return sourceFrom(readRtttl(text), SongFormat::Ringtone);
    if (const std::optional<std::string_view> root = rootElementName(text))
        return ImportError(ImportReason::XmlButNotMusicXml).quoting(*root);
    return ImportError(ImportReason::NotASong);
}

// Reads the content with the reader it calls for.
std::variant<SongSource, ImportError> load(std::string_view content) {
    if (content.size() > MaxSongFileBytes)
        return ImportError(ImportReason::TooLarge, {MaxSongFileBytes});
    const std::span<const std::uint8_t> unsignedBytes(reinterpret_cast<const std::uint8_t*>(content.data()),
                                                      content.size());
    if (looksLikeMidi(unsignedBytes))
        return sourceFrom(readMidiFile(unsignedBytes), SongFormat::Midi);
    if (looksLikeZip(unsignedBytes)) {
        ParseResult<std::string> unpacked = unpackMxlScore(unsignedBytes);
        if (ImportError* error = std::get_if<ImportError>(&unpacked)) {
            error->format = SongFormat::CompressedMusicXml;
            return std::move(*error);
        }
        std::string& score = std::get<std::string>(unpacked);
        if (std::optional<std::string> utf8 = utf8FromUtf16(score))
            score = std::move(*utf8);
        return sourceFrom(MusicXmlScore::parse(std::move(score)), SongFormat::CompressedMusicXml);
    }
    std::optional<std::string> utf8 = utf8FromUtf16(content);
    if (!utf8)
        if (const std::optional<std::string> recording = soundRecordingKind(unsignedBytes))
            return ImportError(ImportReason::SoundRecording).withDetail(*recording);
    return loadText(content, std::move(utf8));
}

std::variant<Melody, ImportError> melodyOf(const SongSource& source, std::optional<int> track,
                                           RepeatReading repeats) {
    if (const MidiFile* midi = std::get_if<MidiFile>(&source))
        return midiMelody(*midi, track);
    if (const MusicXmlScore* score = std::get_if<MusicXmlScore>(&source))
        return score->melody(track, repeats);
    const RtttlSong& ringtone = std::get<RtttlSong>(source);
    if (track && *track != 1)
        return ImportError(ImportReason::RingtoneHasOneMelody, {*track});
    if (ringtone.melody.notes.empty())
        return ImportError(ImportReason::RingtoneHasNoNotes);
    Melody melody = ringtone.melody;
    melody.source = "ringtone " + quotedText(ringtone.name);
    return melody;
}

// The number of the bar a time lies in: as the source numbers its bars, else counted from 1.
std::string barLabelAt(const Melody& melody, Sixteenths at) {
    const auto after = std::upper_bound(melody.barNumbers.begin(), melody.barNumbers.end(), at,
                                        [](Sixteenths t, const BarNumber& bar) { return t < bar.start; });
    if (after != melody.barNumbers.begin())
        return std::prev(after)->label;
    return std::to_string(BarGrid(melody.meters).barIndexAt(at) + 1);
}

ImportReport reportOf(const Melody& melody, const WrittenNotation& written) {
    ImportReport report;
    report.source = melody.source;
    report.defaultReason = melody.defaultReason;
    report.key = written.key;
    report.keyOrigin = melody.keyTonic ? melody.keyOrigin : KeyOrigin::Estimated;
    report.keyTrack = melody.keyTrack;
    report.transposition = melody.transposition;
    report.notes = written.notes;
    report.rests = written.rests;
    report.chordNotesDropped = melody.dropped.chordNotes;
    report.overlappingNotesDropped = melody.dropped.overlapping;
    report.tooShortNotes = melody.dropped.tooShort;
    for (Sixteenths at : melody.dropped.mergedAt)
        if (std::string bar = barLabelAt(melody, at);
            report.mergedBars.empty() || report.mergedBars.back() != bar)
            report.mergedBars.push_back(std::move(bar));
    report.movedNotes = written.movedNotes;
    report.inexactRests = written.inexactRests;
    report.worstRestErrorSeconds = written.worstRestErrorSeconds;
    if (written.inexactRests > 0)
        report.worstRestErrorBar = barLabelAt(melody, written.worstRestErrorAt);
    report.tempoChangesIgnored = melody.tempoChangesIgnored;
    report.sourceTempo = melody.tempoQpm;
    report.speed = written.speed;
    report.repeats = melody.repeats;
    return report;
}

} // namespace

std::variant<ImportedSong, ImportError> importSongBytes(std::string_view bytes, std::optional<int> track,
                                                        RepeatReading repeats) {
    std::variant<SongSource, ImportError> source = load(bytes);
    if (ImportError* error = std::get_if<ImportError>(&source))
        return *error;
    std::variant<Melody, ImportError> picked = melodyOf(std::get<SongSource>(source), track, repeats);
    if (ImportError* error = std::get_if<ImportError>(&picked))
        return *error;
    const Melody& melody = std::get<Melody>(picked);
    WrittenNotation written = writeNotation(melody);
    ImportReport report = reportOf(melody, written);
    return ImportedSong{std::move(written.text), written.key, written.octave, written.speed,
                        std::move(report)};
}

std::variant<ImportedSong, ImportError> importSongFile(const std::string& path, std::optional<int> track,
                                                       RepeatReading repeats, SpecialFiles special) {
    std::variant<std::string, ImportError> content = readBoundedFile(path, special);
    if (ImportError* error = std::get_if<ImportError>(&content))
        return *error;
    return importSongBytes(std::get<std::string>(content), track, repeats);
}

std::variant<std::vector<SongPart>, ImportError> listSongBytes(std::string_view bytes) {
    std::variant<SongSource, ImportError> source = load(bytes);
    if (ImportError* error = std::get_if<ImportError>(&source))
        return *error;
    const SongSource& song = std::get<SongSource>(source);
    if (const MidiFile* midi = std::get_if<MidiFile>(&song))
        return midiVoices(*midi);
    if (const MusicXmlScore* score = std::get_if<MusicXmlScore>(&song))
        return score->parts();
    const RtttlSong& ringtone = std::get<RtttlSong>(song);
    return std::vector<SongPart>{
        {1, "track", ringtone.name, ringtone.sourceNotes, false, true, "the only one"}};
}

std::variant<std::vector<SongPart>, ImportError> listSongFile(const std::string& path, SpecialFiles special) {
    std::variant<std::string, ImportError> content = readBoundedFile(path, special);
    if (ImportError* error = std::get_if<ImportError>(&content))
        return *error;
    return listSongBytes(std::get<std::string>(content));
}

} // namespace kelvane
