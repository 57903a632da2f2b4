// Songs run through the import as a user runs them, and what the player then sounds.
#pragma once

#include "SoundedTune.h"

#include "kelvane/import/SongImport.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kelvane::testing {

// The content imported from a file; a refusal is a test failure.
ImportedSong imported(const std::string& content, std::optional<int> track = std::nullopt,
                      RepeatReading repeats = RepeatReading::Played);
// The content refused; an import is a test failure.
ImportError refused(const std::string& content, std::optional<int> track = std::nullopt);
// The parts of the content, none when it is refused.
std::vector<SongPart> listed(const std::string& content);

struct Heard {
    long onset;
    int midiPitch;
    friend bool operator==(const Heard&, const Heard&) = default;
};
std::ostream& operator<<(std::ostream& out, const Heard& heard);

// What the player sounds with the song's own Play settings, onsets from its first note; each within
// 1% of its equal-tempered frequency, or the test fails.
std::vector<Heard> heard(const ImportedSong& song);
// The rests it keeps, onsets from the first note.
std::vector<SoundedRest> heardRests(const ImportedSong& song);

// Whether the English report has the line.
bool reports(const ImportedSong& song, const std::string& line);
// The English report, for a failure's message.
std::string reportText(const ImportedSong& song);

} // namespace kelvane::testing
