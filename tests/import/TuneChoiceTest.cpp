#include "ImportedSongs.h"
#include "TuneFixtures.h"

#include <gtest/gtest.h>

using namespace kelvane;
using namespace kelvane::testing;

namespace {

struct FileFormat {
    const char* name;
    std::string (*write)(const ScoreSong&);
    int firstVoice; // the track or part number of the song's first voice
};

// The MIDI file's first track holds the tempo and signatures.
const FileFormat Formats[] = {{"MIDI", midiOf, 2}, {"MusicXML", musicXmlOf, 1}};

// The tune as a player plays it: its notes from the first one on, and the rests between them.
std::vector<Heard> notesOf(const Tune& tune) {
    std::vector<Heard> notes;
    for (const ScoreNote& note : tune.notes)
        notes.push_back({note.onset - tune.notes.front().onset, note.midiPitch});
    return notes;
}

std::vector<SoundedRest> restsOf(const Tune& tune) {
    std::vector<SoundedRest> rests;
    for (std::size_t i = 1; i < tune.notes.size(); ++i) {
        const ScoreNote& before = tune.notes[i - 1];
        if (const int end = before.onset + before.length; end < tune.notes[i].onset)
            rests.push_back({end - tune.notes.front().onset, tune.notes[i].onset - end});
    }
    return rests;
}

TEST(TuneChoice, TheTuneIsChosenOverALouderBusierAccompanimentAndPlaysAsWritten) {
    for (const TuneFixture& fixture : songsWithAccompaniment())
        for (const FileFormat& format : Formats) {
            SCOPED_TRACE(fixture.song.title + " as " + format.name);
            const std::string file = format.write(fixture.song);
            const std::vector<SongPart> parts = listed(file);
            const auto chosen =
                std::find_if(parts.begin(), parts.end(), [](const SongPart& p) { return p.isDefault; });
            ASSERT_NE(chosen, parts.end());
            EXPECT_EQ(chosen->number, static_cast<int>(fixture.tune) + format.firstVoice)
                << chosen->defaultReason;
            const ImportedSong song = imported(file);
            EXPECT_EQ(heard(song), notesOf(fixture.melody));
            EXPECT_EQ(heardRests(song), restsOf(fixture.melody));
        }
}

} // namespace
