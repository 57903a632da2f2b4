#pragma once

#include "kelvane/import/ImportError.h"

#include <string>

namespace kelvane {

// One track, channel or part of a song file, as --list shows it and --track chooses it.
struct SongPart {
    int number = 1;   // from 1
    std::string kind; // "track", "channel" or "part"
    std::string name; // as the file names it, shortened for showing; may be empty
    int notes = 0;    // before the melody is picked
    bool percussion = false;
    bool isDefault = false;      // the one imported when no track is chosen
    std::string defaultReason{}; // why it is the default, for --list; empty when it is not
};

// How messages name the part, e.g. "track 2 'Piano'", or "channel 3" when it has no name.
std::string describe(const SongPart& part);

// The refusal of a part chosen for its melody that has no notes.
ImportError noNotesIn(const SongPart& part);

} // namespace kelvane
