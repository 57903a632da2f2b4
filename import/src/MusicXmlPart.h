#pragma once

#include "kelvane/import/Melody.h"
#include "kelvane/import/ParseResult.h"
#include "kelvane/import/TempoMarks.h"

#include <pugixml.hpp>

#include <optional>
#include <vector>

namespace kelvane {

// What one <part> of a partwise score holds, in sixteenths.
struct MusicXmlPart {
    std::vector<MelodyNote> notes;   // of the first voice, tied notes joined, chords still whole
    std::vector<MeterChange> meters; // one bar a measure, as long as the measure's content
    std::vector<TempoMark> tempos;
    std::optional<int> keyTonic; // of the first key signature
    Sixteenths end = 0;          // of the last measure
    int sourceNotes = 0;         // of all voices, a tied note counted once
};

ParseResult<MusicXmlPart> readMusicXmlPart(const pugi::xml_node& part);

} // namespace kelvane
