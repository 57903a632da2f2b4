// Ringtone text (RTTTL): "name:d=4,o=5,b=100:8c6,8e.6,p,..." on one line.
#pragma once

#include "kelvane/import/Melody.h"
#include "kelvane/import/ParseResult.h"

#include <string>
#include <string_view>

namespace kelvane {

struct RtttlSong {
    std::string name;
    int sourceNotes = 0; // notes before the melody is picked (rests not counted)
    Melody melody;
};

// Whether the first line that is not blank has a ringtone's name and settings sections.
bool looksLikeRtttl(std::string_view text);

// Reads the first ringtone of the text. Octaves are scientific pitch (a4 is 440 Hz); the settings
// default to d=4, o=6, b=63. A dot may stand before or after the octave.
ParseResult<RtttlSong> readRtttl(std::string_view text);

} // namespace kelvane
