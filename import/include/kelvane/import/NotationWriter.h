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
    int movedNotes = 0; // source notes moved by an octave to fit the three registers
    int inexactRests = 0;
    double worstRestErrorSeconds = 0; // sounding-time error of the worst folded rest
    bool speedLimited = false;        // the source's tempo lies outside what the player takes
};

// Writes the notes in degrees of the melody's key (estimated when the source has none).
WrittenNotation writeNotation(const Melody& melody);

} // namespace kelvane
