// The one melody model every reader produces and the notation writer consumes.
//
// Times are whole sixteenth notes from the start of the source: readers quantise onsets and ends to
// that grid once, and everything after works on exact integers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvane {

using Sixteenths = std::int64_t;

// Readers refuse a song that lasts longer (about nine hours at 120 quarter notes a minute), so that
// a hostile file cannot make the writer spell out an endless rest.
inline constexpr Sixteenths MaxSongLength = Sixteenths{1} << 18;

// Readers take octaves 0 to this, numbered so that octave 4 begins at middle C.
inline constexpr int MaxSourceOctave = 9;

// The MIDI pitch of the note the given semitones above C of the given octave.
constexpr int midiPitchOf(int octave, int semitone) { return 12 * (octave + 1) + semitone; }

struct MelodyNote {
    int midiPitch = 60; // 60 is middle C, 69 the A of 440 Hz
    Sixteenths onset = 0;
    Sixteenths length = 1; // how long it sounds in the source, at least 1
};

// From start on, bars of barLength sixteenths follow each other until the next change.
struct MeterChange {
    Sixteenths start = 0;
    Sixteenths barLength = 16;
};

struct Melody {
    std::vector<MelodyNote> notes; // by onset, no two at one onset, none sounding past the next onset
    std::optional<int> keyTonic;   // semitones above C of the major key's tonic, when the source says
    int tempoQpm = 120;            // the first tempo, quarter notes a minute
    int tempoChangesIgnored = 0;   // later changes to another tempo
    std::vector<MeterChange> meters{MeterChange{}}; // by start, the first at 0
    Sixteenths end = 0;   // where the source ends; a rest up to it is folded into the last note
    int droppedNotes = 0; // chords and overlaps left out while picking the melody
    std::string source;   // where in the file the melody was taken from, e.g. "track 2 (Piano)"
};

// Rounds a time given in units of which unitsPerQuarter make a quarter note to the nearest sixteenth.
constexpr Sixteenths toSixteenths(std::int64_t units, std::int64_t unitsPerQuarter) {
    return (units * 4 * 2 + unitsPerQuarter) / (unitsPerQuarter * 2);
}

} // namespace kelvane
