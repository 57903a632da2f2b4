// What an import did to a song, as values: the program and the window word it each in their language.
#pragma once

#include "kelvane/import/Melody.h"

#include <cstddef>
#include <string>
#include <vector>

namespace kelvane {

struct ImportReport {
    // A worded report lists this many of the merged bars and of the played runs of bars, so that a long
    // song's report stays a line.
    static constexpr std::size_t ListedBars = 8;
    static constexpr std::size_t ListedRuns = 12;

    std::string source;        // where the melody came from, e.g. "track 2 'Melody'"
    std::string defaultReason; // why that is the default, when no track was chosen; else empty
    int key = 0;               // tonic of the major key written in, semitones above C
    KeyOrigin keyOrigin = KeyOrigin::Estimated;
    int keyTrack = 0;      // for KeyOrigin::OtherTrack
    int transposition = 0; // semitones from the written notes to the sounding ones
    int notes = 0;         // note tokens written, tied pieces included
    int rests = 0;         // rest tokens written
    int chordNotesDropped = 0;
    int overlappingNotesDropped = 0;
    int tooShortNotes = 0;               // too short for the sixteenth grid
    std::vector<std::string> mergedBars; // where those were, each bar once
    int movedNotes = 0;                  // moved by an octave to fit the three registers
    int inexactRests = 0;                // rests folded into the note before, not kept exactly
    double worstRestErrorSeconds = 0;    // sounding-time error of the worst of them
    std::string worstRestErrorBar;
    int tempoChangesIgnored = 0;
    int sourceTempo = 120; // quarter notes a minute
    int speed = 120;       // the speed the Play call is given
    PlayedRepeats repeats;

    // Whether the notation holds more notes and rests than a tune may: the encoder refuses it.
    bool overNoteLimit() const;
};

// The report in English, a line each, as kelvane-import prints it before the Play call.
std::vector<std::string> englishReport(const ImportReport& report);

} // namespace kelvane
