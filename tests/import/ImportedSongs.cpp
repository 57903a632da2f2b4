/*
 * Wraps the import and listing functions for tests that hold a song as a string: the content goes
 * to a temporary file, is read through its path, and the resulting variant is unpacked. The
 * remaining helpers take an ImportedSong and either play its notation back with its own key,
 * octave and speed or search its report in English.
 */
#include "ImportedSongs.h"

#include "SongFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace kelvane::testing {

// ADD_FAILURE does not stop the test, so a refused song still returns an empty ImportedSong and
// the caller's later checks run on that.
ImportedSong imported(const std::string& content, std::optional<int> track, RepeatReading repeats) {
    const TemporaryFile file(content);
    auto result = importSongFile(file.path(), track, repeats);
    if (const ImportError* error = std::get_if<ImportError>(&result))
        ADD_FAILURE() << "import failed: " << englishSentence(*error);
    return std::get_if<ImportedSong>(&result) ? std::get<ImportedSong>(result) : ImportedSong{};
}

ImportError refused(const std::string& content, std::optional<int> track) {
    const TemporaryFile file(content);
    auto result = importSongFile(file.path(), track);
    if (std::holds_alternative<ImportedSong>(result))
        ADD_FAILURE() << "imported:\n" << std::get<ImportedSong>(result).notation;
    return std::get_if<ImportError>(&result) ? std::get<ImportError>(result) : ImportError{};
}

// Unlike the two functions above, this records no failure: a caller expecting parts must check for
// them itself.
std::vector<SongPart> listed(const std::string& content) {
    const TemporaryFile file(content);
    auto result = listSongFile(file.path());
    return std::holds_alternative<ImportError>(result) ? std::vector<SongPart>{}
                                                       : std::get<std::vector<SongPart>>(result);
}

// GoogleTest prints values through this operator, so a failed comparison shows pairs such as {0,
// 60} instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Heard& heard) {
    return out << "{" << heard.onset << ", " << heard.midiPitch << "}";
}

std::vector<Heard> heard(const ImportedSong& song) {
    std::vector<Heard> notes;
    for (const SoundedNote& note : soundedNotes(song.notation, song.key, song.octave, song.speed)) {
        // 1200 * log2(1.01) is about 17.2 cents, so the bound of 17 lies just inside 1%. A note
        // beyond it fails the test but is still returned.
        EXPECT_LT(std::abs(note.centsOff), 17); // 1% in frequency
        notes.push_back(Heard{note.onset, note.midiPitch});
    }
    return notes;
}

std::vector<SoundedRest> heardRests(const ImportedSong& song) {
    return soundedTune(song.notation, song.key, song.octave, song.speed).rests;
}

// The line must match in full; part of one is not enough.
bool reports(const ImportedSong& song, const std::string& line) {
    const std::vector<std::string> lines = englishReport(song.report);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string reportText(const ImportedSong& song) {
    std::string text;
    for (const std::string& line : englishReport(song.report))
        text += line + "\n";
    return text;
}

} // namespace kelvane::testing
