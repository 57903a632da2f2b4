// Notes of one track that sound together: a player's legato, each note held into the next, against
// a second voice or a chord held over a lower note.
#include "ImportedSongs.h"
#include "MidiBytes.h"
#include "MidiKeys.h"
#include "ScoreSong.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace kelvane;
using namespace kelvane::testing;

namespace {

constexpr int TicksPerSixteenth = 120;
using namespace kelvane::testing::keys;

// A key pressed and released at these ticks.
struct Played {
    int pitch;
    int on, off;
};

// One track of type 0 at 120 quarter notes a minute, 480 ticks a quarter.
std::string midiOfPlayed(const std::vector<Played>& notes) {
    struct Event {
        int tick;
        bool on;
        int pitch;
    };
    std::vector<Event> events;
    for (const Played& note : notes) {
        events.push_back({note.on, true, note.pitch});
        events.push_back({note.off, false, note.pitch});
    }
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : !a.on && b.on;
    });
    MidiBytes midi;
    midi.header(0, 1, 4 * TicksPerSixteenth).track().tempo(0, 500000);
    int tick = 0;
    for (const Event& event : events) {
        const auto delta = static_cast<std::uint32_t>(event.tick - tick);
        tick = event.tick;
        if (event.on)
            midi.noteOn(delta, 0, event.pitch);
        else
            midi.noteOff(delta, 0, event.pitch);
    }
    return midi.endTrack().bytes();
}

// The tune as a keyboard player records it after a bar's count-in: every key struck up to 10 ticks
// (a twelfth of a sixteenth) early or late and held 10 to 50 ticks into the next note; a key struck
// again, or one before a rest, let go about when written.
std::vector<Played> playedLegato(const std::vector<ScoreNote>& tune) {
    constexpr int CountIn = 16 * TicksPerSixteenth;
    std::minstd_rand random(23);
    const auto within = [&](int low, int high) {
        return low + static_cast<int>(random() % (high - low + 1));
    };
    std::vector<Played> played;
    for (const ScoreNote& note : tune)
        played.push_back({note.midiPitch, CountIn + note.onset * TicksPerSixteenth + within(-10, 10), 0});
    for (std::size_t i = 0; i < tune.size(); ++i) {
        const int writtenEnd = CountIn + (tune[i].onset + tune[i].length) * TicksPerSixteenth;
        const bool intoNext = i + 1 < tune.size() && tune[i + 1].onset == tune[i].onset + tune[i].length &&
                              tune[i + 1].midiPitch != tune[i].midiPitch;
        played[i].off = intoNext ? played[i + 1].on + within(10, 50) : writtenEnd - within(5, 20);
    }
    return played;
}

std::vector<Heard> heardAsWritten(const std::vector<ScoreNote>& notes) {
    std::vector<Heard> heard;
    for (const ScoreNote& note : notes)
        heard.push_back({note.onset - notes.front().onset, note.midiPitch});
    return heard;
}

TEST(OverlappingNotes, APlayersLegatoKeepsEveryNoteWhereItBegins) {
    // Of its 33 notes, 20 begin while the higher note before them is still let go.
    const Tune tune =
        readTune("E5q D5e C5e D5q G4q | C5e D5e E5e F5e G5h | A5q G5e F5e E5q D5q | C5h. rq |"
                 " G5e F5e E5e D5e C5q E5q | D5s C5s B4s A4s G4q C5h | E5q. D5e C5q B4q | C5w |",
                 16);
    const ImportedSong song = imported(midiOfPlayed(playedLegato(tune.notes)));
    EXPECT_EQ(heard(song), heardAsWritten(tune.notes)) << song.notation;
    EXPECT_EQ(heardRests(song), (std::vector<SoundedRest>{{60, 4}})) << song.notation;
    EXPECT_TRUE(reports(song, "notes dropped under a higher note still sounding: 0")) << reportText(song);
}

TEST(OverlappingNotes, OnlyANoteUnderAHeldVoiceOrChordGivesWay) {
    const auto at = [](int sixteenths, int ticks = 0) { return sixteenths * TicksPerSixteenth + ticks; };
    const struct {
        const char* what;
        std::vector<Played> notes;
        std::vector<Heard> heard;
        int overlapping;
    } cases[] = {
        {"a lower voice moving under held notes, which are let go late",
         {{E5, at(0), at(8, 30)},
          {D5, at(8), at(16, 30)},
          {C5, at(16), at(32)},
          {C4, at(4), at(8)},
          {D4, at(8), at(12)},
          {E4, at(12), at(16)},
          {F4, at(16), at(32)}},
         {{0, E5}, {8, D5}, {16, C5}},
         2},
        {"a note under a held chord",
         {{C5, at(0), at(8)},
          {E5, at(0), at(8)},
          {G5, at(0), at(8)},
          {A4, at(4), at(8)},
          {D5, at(8), at(16)},
          {F5, at(8), at(16)},
          {A5, at(8), at(16)}},
         {{0, G5}, {8, A5}},
         1},
        {"chords let go late into lower chords",
         {{G4, at(0), at(4, 40)},
          {C5, at(0), at(4, 40)},
          {E5, at(0), at(4, 40)},
          {F4, at(4), at(8, 40)},
          {B4, at(4), at(8, 40)},
          {D5, at(4), at(8, 40)},
          {E4, at(8), at(16)},
          {G4, at(8), at(16)},
          {C5, at(8), at(16)}},
         {{0, E5}, {4, D5}, {8, C5}},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ImportedSong song = imported(midiOfPlayed(c.notes));
        EXPECT_EQ(heard(song), c.heard) << song.notation;
        EXPECT_TRUE(reports(song, "notes dropped under a higher note still sounding: " +
                                      std::to_string(c.overlapping)))
            << reportText(song);
    }
}

} // namespace
