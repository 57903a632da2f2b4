// The melody model out as numbered notation, in the form the palette types it.
#pragma once

#include "kelvane/import/Melody.h"

#include <string>

namespace kelvane {

struct WrittenNotation {
    std::string text; // " TOKEN," for each token, "|" at bar lines, a line feed after every four bars
    int key = 0;      // the Play call's settings that sound the notation at the source's pitch and tempo
    int octave = 2;
    int speed = 120;
    int notes = 0;      // note tokens written, legato pieces included
    int rests = 0;      // rest tokens written
    int movedNotes = 0; // source notes moved by an octave to fit the three registers
    int inexactRests = 0;
    double worstRestErrorSeconds = 0; // sounding-time error of the worst folded rest
    Sixteenths worstRestErrorAt = 0;  // where the note with that rest begins
    bool speedLimited = false;        // the source's tempo lies outside what the player takes
};

// Writes the notes in degrees of the melody's key (estimated when the source has none), and the
// silences between them as rests. A silence is folded into the note before it when it is shorter than
// a sixteenth, or when a note played short (ending off the grid) leaves no more than the player's own
// release of its last piece and half a sixteenth: that note is heard as held to the next. Silence
// before the first note and after the last is left out.
WrittenNotation writeNotation(const Melody& melody);

} // namespace kelvane
