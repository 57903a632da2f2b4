// The one melody model every reader produces and the notation writer consumes.
//
// Readers give the notes of a track, channel or part at their exact times (SourceNote). Picking the
// melody puts every onset on the sixteenth grid once, and everything after works on whole onsets; how
// long a note sounds stays exact, so that the writer can tell a rest from a note played short.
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

// A note of a track, channel or part as the source times it, in sixteenths from its start.
struct SourceNote {
    int midiPitch = 60; // 60 is middle C, 69 the A of 440 Hz
    double onset = 0;
    double end = 1;
};

struct MelodyNote {
    int midiPitch = 60;
    Sixteenths onset = 0;
    double length = 1; // how long it sounds in the source, in sixteenths; more than 0
};

// From start on, bars of barLength sixteenths follow each other until the next change.
struct MeterChange {
    Sixteenths start = 0;
    Sixteenths barLength = 16;
};

// Where a bar begins and the number the source gives it (a score may number a pickup 0).
struct BarNumber {
    Sixteenths start = 0;
    std::string label;
};

// Where the key signature the melody is written in came from.
enum class KeyOrigin {
    Estimated,      // none applies: estimated from the notes
    Signature,      // the part's, or the only track's
    TrackSignature, // the melody's own track's, in a file of several tracks
    OtherTrack,     // another track's: the first in the file
};

// What picking one line out of the notes left out.
struct DroppedNotes {
    int chordNotes = 0;               // below the top note of a chord
    int overlapping = 0;              // begun under a higher note that sounds over most of it
    int tooShort = 0;                 // begun within a sixteenth of the note kept at that point of the grid
    std::vector<Sixteenths> mergedAt; // where the notes too short for the grid were, by time
};

// Whether a score's repeat signs, endings and jumps are followed, or the bars read as they stand.
enum class RepeatReading { Played, Ignored };

// Repeat signs, endings and jumps of a score, and how they were followed.
struct PlayedRepeats {
    bool marked = false;   // the source has any
    bool followed = false; // and the melody plays them
    // The bars as played, in runs of bars that follow each other in the score: first and last label.
    std::vector<std::pair<std::string, std::string>> runs;
};

struct Melody {
    std::vector<MelodyNote> notes; // by onset, no two at one onset, none sounding past the next onset
    std::optional<int> keyTonic;   // semitones above C of the major key's tonic, when the source says
    KeyOrigin keyOrigin = KeyOrigin::Estimated;
    int keyTrack = 0;            // for KeyOrigin::OtherTrack: the track number, from 1
    int transposition = 0;       // semitones the reader moved written notes and key to sound as played
    int tempoQpm = 120;          // the first tempo, quarter notes a minute
    int tempoChangesIgnored = 0; // later changes to another tempo
    std::vector<MeterChange> meters{MeterChange{}}; // by start, the first at 0
    std::vector<BarNumber> barNumbers;              // by start, as played; empty when bars count from 1 at 0
    Sixteenths end = 0; // where the source ends: a rest up to it is dropped, a release folded
    DroppedNotes dropped;
    PlayedRepeats repeats;
    std::string source;        // where in the file the melody was taken from, e.g. "track 2 (Piano)"
    std::string defaultReason; // why that is the default, when no track was chosen
};

// Rounds a time given in units of which unitsPerQuarter make a quarter note to the nearest sixteenth.
constexpr Sixteenths toSixteenths(std::int64_t units, std::int64_t unitsPerQuarter) {
    return (units * 4 * 2 + unitsPerQuarter) / (unitsPerQuarter * 2);
}

} // namespace kelvane
