// Songs written down as a musician reads them, for import fixtures: the tune in pitch names and note
// values, what accompanies it from chord symbols and a playing style, each part as a file writes it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelvane::testing {

struct ScoreNote {
    int midiPitch = 60; // 60 is middle C
    int onset = 0;      // sixteenths from the start of the first bar
    int length = 4;
};

struct Tune {
    std::vector<ScoreNote> notes;
    int pickup = 0; // the length of a first bar shorter than the others, 0 without one
    int length = 0; // of the whole tune, its rests included
};

// "A4q | C5h D5q | E5q. F5e E5q | G#4h~ G#4e re": a pitch (step, # or b, octave from middle C's 4)
// or r for a rest, then its value (w h q e s, a dot after it for dotted) and ~ to tie it to the next.
// Every bar between the bar lines must be full, except a first bar (a pickup) and the last.
Tune readTune(std::string_view text, int barLength);

enum class Style {
    Strum,        // every eighth the chord in the middle register
    BlockChords,  // every beat the chord, with the root below it
    Alberti,      // sixteenths of root, fifth, third, fifth below the tune, one note at a time
    OomPah,       // a low root on the strong beats, the chord on the others
    HighArpeggio, // the chord broken up and down, one note at a time above the tune
    WalkingBass,  // eighths stepping through the scale from the root, low
    Pad,          // the chord sustained, struck again every half bar, around the tune's register
    Countermelody // eighths through the chord tones below the tune, one note at a time
};

// The accompaniment of a run of bars starting at a time: one or two chord symbols a bar ("C | Am F |
// G7 | F#m"); two share the bar. Notes struck together all have the same length.
std::vector<ScoreNote> accompaniment(std::string_view chords, Style style, int start, int barLength,
                                     int beatLength);

// The tune with the note a third below it in the major key of the signature's fifths, struck with it.
std::vector<ScoreNote> inThirds(const std::vector<ScoreNote>& tune, int fifths);

// Eighth-note drums on the percussion channel: a bass drum on each beat, a hi-hat between.
std::vector<ScoreNote> drums(int start, int bars, int barLength, int beatLength);

struct ScoreVoice {
    std::string name;
    std::vector<ScoreNote> notes;
    int channel = 0; // 9 is the percussion channel
    int velocity = 80;
    bool lyrics = false;        // a word under every note
    int transposeChromatic = 0; // a transposing instrument: its part is written this many semitones below
};

struct ScoreSong {
    std::string title;
    int beats = 4, beatType = 4;
    int fifths = 0; // of the key signature at sounding pitch
    int tempo = 120;
    int pickup = 0;
    std::vector<ScoreVoice> voices;

    int barLength() const { return beats * 16 / beatType; }
    int beatLength() const { return 16 / beatType; }
};

// Format 1 at 480 ticks a quarter: a conductor track (tempo, time and key signature), then a track a
// voice with its name. A pickup is the end of a first full bar, as sequencers write it.
std::string midiOf(const ScoreSong& song);
// A partwise score, a part a voice, the pickup a short measure numbered 0. Notes are tied over bar
// lines and gaps written as rests; the last bar is filled with a rest.
std::string musicXmlOf(const ScoreSong& song);

} // namespace kelvane::testing
