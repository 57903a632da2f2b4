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

// Two tracks playing the same notes: only their names can tell the tune.
TEST(TuneChoice, NamesTellTheTuneWhenTheNotesDoNot) {
    const struct {
        const char* first;
        const char* second;
        int tune; // 1 or 2
    } cases[] = {
        {"Plectrum", "Solo-Right", 2},
        {"Melody", "Piano", 1},
        {"", "Lead Vocal", 2},
        {"Left hand", "Right hand", 2},
        {"Chords", "Greensleeves", 2},
        {"伴奏", "主旋律", 2},
        {"Strings pad", "", 2},
        {"Bass", "Tuba", 2},
        {"Voice", "Accomp.", 1},
        {"Flute", "Copyright (c) 2001", 1},
        {"RH", "LH", 1},
        {"Tune", "Strum guitar", 1},
    };
    const std::vector<ScoreNote> notes = readTune("C4q D4q E4q F4q | G4h A4e G4e F4q | E4w |", 16).notes;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " / " + c.second);
        ScoreSong song;
        song.voices = {{c.first, notes}, {c.second, notes, 1}};
        const std::vector<SongPart> parts = listed(musicXmlOf(song));
        ASSERT_EQ(parts.size(), 2u);
        EXPECT_TRUE(parts[c.tune - 1].isDefault);
        EXPECT_FALSE(parts[2 - c.tune].isDefault);
    }
}

} // namespace
