#pragma once

#include "kelvane/import/Melody.h"
#include "kelvane/import/ParseResult.h"
#include "kelvane/import/TempoMarks.h"

#include <pugixml.hpp>

#include <optional>
#include <vector>

namespace kelvane {

// What one <part> of a partwise score holds, in sixteenths, at sounding pitch.
struct MusicXmlPart {
    std::vector<SourceNote> notes;     // of the first voice, tied notes joined, chords still whole
    std::vector<MeterChange> meters;   // one bar a measure, as long as the measure's content
    std::vector<BarNumber> barNumbers; // every measure as played
    std::vector<TempoMark> tempos;
    std::optional<int> keyTonic; // of the first key signature
    int transposition = 0;       // semitones from written to sounding pitch, as the part first gives it
    Sixteenths end = 0;          // of the last measure played
    int sourceNotes = 0;         // of all voices as written, a tied note counted once
    bool lyrics = false;         // words are sung to the first voice
    PlayedRepeats repeats;
};

ParseResult<MusicXmlPart> readMusicXmlPart(const pugi::xml_node& part, RepeatReading repeats);

} // namespace kelvane
