#include "TuneFixtures.h"

#include <stdexcept>

namespace kelvane::testing {
namespace {

struct Arrangement {
    std::string title;
    int beats, beatType, fifths, tempo;
    std::string tuneName, tune;
    std::string accompanimentName;
    Style style;
    std::string chords; // one bar after the pickup each
    bool lyrics = false;
    bool withDrums = false;
    bool inThirds = false; // the tune's voice plays it with a third below
};

TuneFixture arranged(const Arrangement& a) {
    TuneFixture fixture;
    ScoreSong& song = fixture.song;
    song.title = a.title;
    song.beats = a.beats;
    song.beatType = a.beatType;
    song.fifths = a.fifths;
    song.tempo = a.tempo;
    fixture.melody = readTune(a.tune, song.barLength());
    song.pickup = fixture.melody.pickup;

    const std::vector<ScoreNote> accompanying =
        accompaniment(a.chords, a.style, song.pickup, song.barLength(), song.beatLength());
    const int bars = (fixture.melody.length - song.pickup + song.barLength() - 1) / song.barLength();
    if (accompanying.empty() || accompanying.back().onset >= song.pickup + bars * song.barLength() ||
        accompanying.back().onset < song.pickup + (bars - 1) * song.barLength())
        throw std::invalid_argument(a.title + ": the chords do not cover the tune's bars");
    if (accompanying.size() <= fixture.melody.notes.size())
        throw std::invalid_argument(a.title + ": the accompaniment has no more notes than the tune");

    if (a.withDrums)
        song.voices.push_back(
            {"Drums", drums(song.pickup, bars, song.barLength(), song.beatLength()), 9, 120});
    song.voices.push_back({a.accompanimentName, accompanying, 1, 110});
    song.voices.push_back({a.tuneName,
                           a.inThirds ? inThirds(fixture.melody.notes, a.fifths) : fixture.melody.notes, 0,
                           70, a.lyrics});
    fixture.tune = song.voices.size() - 1;
    return fixture;
}

} // namespace

std::vector<TuneFixture> songsWithAccompaniment() {
    const Arrangement arrangements[] = {
        {"Greensleeves", 3, 4, 0, 100, "Solo-Right",
         "A4q | C5h D5q | E5q. F5e E5q | D5h B4q | G4q. A4e B4q | C5h A4q | A4q. G#4e A4q | B4h G#4q | E4h "
         "A4q | "
         "C5h D5q | E5q. F5e E5q | D5h B4q | G4q. A4e B4q | C5q. B4e A4q | G#4q. F#4e G#4q | A4h. |",
         "Plectrum", Style::HighArpeggio,
         "Am | C | G | Em | Am | E | E | Am | Am | C | G | Em | Am | E | Am"},
        {"Twinkle, Twinkle, Little Star", 4, 4, 0, 100, "",
         "C4q C4q G4q G4q | A4q A4q G4h | F4q F4q E4q E4q | D4q D4q C4h | G4q G4q F4q F4q | E4q E4q D4h | "
         "G4q G4q F4q F4q | E4q E4q D4h | C4q C4q G4q G4q | A4q A4q G4h | F4q F4q E4q E4q | D4q D4q C4h |",
         "", Style::Strum, "C | F C | F C | G C | C F | C G | C F | C G | C | F C | F C | G C"},
        {"Ode to Joy", 4, 4, 2, 120, "Violin",
         "F#4q F#4q G4q A4q | A4q G4q F#4q E4q | D4q D4q E4q F#4q | F#4q. E4e E4h | F#4q F#4q G4q A4q | "
         "A4q G4q F#4q E4q | D4q D4q E4q F#4q | E4q. D4e D4h | E4q E4q F#4q D4q | E4q F#4e G4e F#4q D4q | "
         "E4q F#4e G4e F#4q E4q | D4q E4q A3h | F#4q F#4q G4q A4q | A4q G4q F#4q E4q | D4q D4q E4q F#4q | "
         "E4q. D4e D4h |",
         "Piano", Style::Alberti,
         "D | A | D | A | D | A | D | A D | A D | A D | A D | D A | D | A | D | A D"},
        {"Amazing Grace", 3, 4, 1, 80, "Amazing Grace",
         "D4q | G4h B4e G4e | B4h A4q | G4h E4q | D4h D4q | G4h B4e G4e | B4h A4q | D5h.~ | D5h B4q | "
         "D5h B4e G4e | B4h A4q | G4h E4q | D4h D4q | G4h B4e G4e | B4h A4q | G4h.~ | G4h. |",
         "Chords", Style::BlockChords, "G | G | C | G | G | D | D | D | G | G | C | G | G | D | G | G"},
        {"Jingle Bells", 4, 4, 1, 132, "Vocal",
         "B4q B4q B4h | B4q B4q B4h | B4q D5q G4q. A4e | B4w | C5q C5q C5q. C5e | C5q B4q B4q B4e B4e | "
         "B4q A4q A4q B4q | A4h D5h | B4q B4q B4h | B4q B4q B4h | B4q D5q G4q. A4e | B4w | C5q C5q C5q. C5e "
         "| "
         "C5q B4q B4q B4e B4e | D5q D5q C5q A4q | G4w |",
         "Piano", Style::OomPah, "G | G | G | G | C | G | A7 | D | G | G | G | G | C | G | D | G", true,
         true},
        {"Oh! Susanna", 4, 4, 0, 120, "",
         "C4e D4e | E4q G4q G4q. A4e | G4q E4q C4q. D4e | E4q E4q D4q C4q | D4h. C4e D4e | E4q G4q G4q. A4e "
         "| "
         "G4q E4q C4q. D4e | E4q E4q D4q D4q | C4h. rq |",
         "Banjo", Style::Strum, "C | C | C | G | C | C | C G | C"},
        {"Yankee Doodle", 2, 4, 1, 112, "Fife",
         "G4e G4e A4e B4e | G4e B4e A4e D4e | G4e G4e A4e B4e | G4q F#4q | G4e G4e A4e B4e | C5e B4e A4e G4e "
         "| "
         "F#4e D4e E4e F#4e | G4q G4q |",
         "Bass", Style::Alberti, "G | G D | G | G D | G | C G | D | G", false, true},
        {"London Bridge Is Falling Down", 4, 4, 0, 112, "",
         "G4q. A4e G4q F4q | E4q F4q G4h | D4q E4q F4h | E4q F4q G4h | G4q. A4e G4q F4q | E4q F4q G4h | "
         "D4h G4h | E4q C4h. |",
         "", Style::WalkingBass, "C | C | G | C | C | C | G | C"},
        {"When the Saints Go Marching In", 4, 4, -1, 100, "Trumpet in Bb",
         "F4q A4q Bb4q | C5w | rq F4q A4q Bb4q | C5w | rq F4q A4q Bb4q | C5h A4h | F4h A4h | G4w | "
         "rq A4q A4q G4q | F4h. F4q | A4h C5h | C5q Bb4h. | rq A4q Bb4q C5q | A4h F4h | G4h G4h | F4w |",
         "Trombone", Style::Countermelody, "F | F | F | F | F | F | C | C | F | F | Bb | F | F | C | F"},
        {"Auld Lang Syne", 4, 4, -1, 80, "",
         "C4q | F4q. F4e F4q A4q | G4q. F4e G4q A4q | F4q. F4e A4q C5q | D5h. D5q | C5q. A4e A4q F4q | "
         "G4q. F4e G4q A4q | F4q. D4e D4q C4q | F4h. |",
         "", Style::Pad, "F | C | F | Bb | F | C | Dm C | F"},
        {"Brahms' Lullaby", 3, 4, -3, 72, "Piano RH",
         "G4e G4e | Bb4h G4e G4e | Bb4h G4e Bb4e | Eb5q D5q. C5e | C5q Bb4q F4e G4e | Ab4q F4q F4e G4e | "
         "Ab4h F4e Ab4e | D5e C5e Bb4q D5q | Eb5h Eb4e Eb4e | Eb5h C5e Ab4e | Bb4h G4e Eb4e | Ab4q Bb4q C5q "
         "| "
         "Bb4h Eb4e Eb4e | Eb5h C5e Ab4e | Bb4h G4e Eb4e | Ab4q G4q F4q | Eb4h. |",
         "Piano LH", Style::Alberti,
         "Eb | Eb | Bb | Bb | Bb | Bb | Bb Eb | Eb | Ab | Eb | Ab Bb | Eb | Ab | Eb | Bb | Eb"},
        {"Mary Had a Little Lamb", 4, 4, 0, 110, "Melody",
         "E4q D4q C4q D4q | E4q E4q E4h | D4q D4q D4h | E4q G4q G4h | E4q D4q C4q D4q | E4q E4q E4q E4q | "
         "D4q D4q E4q D4q | C4w |",
         "Accompaniment", Style::HighArpeggio, "C | C | G | C | C | C | G | C"},
        {"Song Bie", 4, 4, 0, 76, "主旋律",
         "G4q E4e G4e C5h | A4q C5q G4h | G4q C4e D4e E4q D4e C4e | D4w | G4q E4e G4e C5q. B4e | A4q C5q G4h "
         "| "
         "G4q D4e E4e F4q. B3e | C4w | A4q C5q C5h | B4q A4e B4e C5h | A4e B4e C5e A4e A4e G4e E4e C4e | D4w "
         "| "
         "G4q E4e G4e C5q. B4e | A4q C5q G4h | G4q D4e E4e F4q. B3e | C4w |",
         "伴奏", Style::Strum, "C | F C | C | G | C | F C | G | C | F | G C | F C | G | C | F C | G | C",
         true},
        {"Frere Jacques", 4, 4, -1, 120, "Flute",
         "F4q G4q A4q F4q | F4q G4q A4q F4q | A4q Bb4q C5h | A4q Bb4q C5h | C5e D5e C5e Bb4e A4q F4q | "
         "C5e D5e C5e Bb4e A4q F4q | F4q C4q F4h | F4q C4q F4h |",
         "Guitar", Style::HighArpeggio, "F | F | F | F | F | F | F | F"},
        {"Row, Row, Row Your Boat", 6, 8, 0, 100, "",
         "C4q. C4q. | C4q D4e E4q. | E4q D4e E4q F4e | G4h. | C5e C5e C5e G4e G4e G4e | E4e E4e E4e C4e C4e "
         "C4e | "
         "G4q F4e E4q D4e | C4h. |",
         "", Style::Alberti, "C | C | C | C | C | C | G | C", false, false, true},
    };
    std::vector<TuneFixture> fixtures;
    for (const Arrangement& arrangement : arrangements)
        fixtures.push_back(arranged(arrangement));
    return fixtures;
}

} // namespace kelvane::testing
