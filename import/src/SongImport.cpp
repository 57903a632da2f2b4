#include "kelvane/import/SongImport.h"

#include "kelvane/import/BarGrid.h"
#include "kelvane/import/MidiFile.h"
#include "kelvane/import/MidiMelody.h"
#include "kelvane/import/MusicXmlScore.h"
#include "kelvane/import/MxlArchive.h"
#include "kelvane/import/NotationWriter.h"
#include "kelvane/import/RtttlReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <span>

namespace kelvane {
namespace {

using SongSource = std::variant<MidiFile, MusicXmlScore, RtttlSong>;

constexpr std::size_t ReadChunkBytes = 1 << 16;

ImportError unreadable(std::string message) { return {ImportError::Kind::Unreadable, std::move(message)}; }

ImportError tooLarge() {
    return unreadable("The file is larger than " + std::to_string(MaxSongFileBytes >> 20) +
                      " MiB, more than any song this program imports.");
}

std::variant<std::string, ImportError> readBounded(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return unreadable(std::string("The file cannot be opened: ") + std::strerror(errno) + ".");
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        close(fd);
        return unreadable("It is a folder, not a file.");
    }
    std::string content;
    std::array<char, ReadChunkBytes> chunk;
    for (;;) {
        const ssize_t got = read(fd, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            close(fd);
            return unreadable(std::string("The file cannot be read: ") + std::strerror(error) + ".");
        }
        if (got == 0)
            break;
        if (content.size() + static_cast<std::size_t>(got) > MaxSongFileBytes) {
            close(fd);
            return tooLarge();
        }
        content.append(chunk.data(), static_cast<std::size_t>(got));
    }
    close(fd);
    return content;
}

template <typename T>
std::variant<SongSource, ImportError> sourceFrom(ParseResult<T> read, const char* format) {
    if (const ParseError* error = std::get_if<ParseError>(&read))
        return unreadable("The " + std::string(format) + " cannot be read: " + error->sentence());
    return SongSource(std::move(std::get<T>(read)));
}

// Reads the content with the reader it calls for.
std::variant<SongSource, ImportError> load(std::string_view content) {
    if (content.size() > MaxSongFileBytes)
        return tooLarge();
    const std::span<const std::uint8_t> unsignedBytes(reinterpret_cast<const std::uint8_t*>(content.data()),
                                                      content.size());
    if (looksLikeMidi(unsignedBytes))
        return sourceFrom(readMidiFile(unsignedBytes), "MIDI file");
    if (looksLikeZip(unsignedBytes)) {
        ParseResult<std::string> unpacked = unpackMxlScore(unsignedBytes);
        if (const ParseError* error = std::get_if<ParseError>(&unpacked))
            return unreadable("The compressed MusicXML file cannot be read: " + error->sentence());
        return sourceFrom(MusicXmlScore::parse(std::move(std::get<std::string>(unpacked))),
                          "compressed MusicXML file");
    }
    if (MusicXmlScore::looksLikeMusicXml(content))
        return sourceFrom(MusicXmlScore::parse(std::string(content)), "MusicXML file");
    if (looksLikeRtttl(content))
        return sourceFrom(readRtttl(content), "ringtone");
    return ImportError{ImportError::Kind::NotASong,
                       "The file is neither a MIDI file, a MusicXML score nor an RTTTL ringtone."};
}

std::variant<Melody, ImportError> melodyOf(const SongSource& source, std::optional<int> track,
                                           RepeatReading repeats) {
    if (const MidiFile* midi = std::get_if<MidiFile>(&source))
        return midiMelody(*midi, track);
    if (const MusicXmlScore* score = std::get_if<MusicXmlScore>(&source))
        return score->melody(track, repeats);
    const RtttlSong& ringtone = std::get<RtttlSong>(source);
    if (track && *track != 1)
        return unreadable("A ringtone has one melody: there is no track " + std::to_string(*track) + ".");
    if (ringtone.melody.notes.empty())
        return ImportError{ImportError::Kind::NothingImportable, "The ringtone has no notes."};
    Melody melody = ringtone.melody;
    melody.source = "ringtone \"" + ringtone.name + "\"";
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
                                                       RepeatReading repeats) {
    std::variant<std::string, ImportError> content = readBounded(path);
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

std::variant<std::vector<SongPart>, ImportError> listSongFile(const std::string& path) {
    std::variant<std::string, ImportError> content = readBounded(path);
    if (ImportError* error = std::get_if<ImportError>(&content))
        return *error;
    return listSongBytes(std::get<std::string>(content));
}

} // namespace kelvane
