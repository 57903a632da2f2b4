// Which track, channel or part of a song carries its tune, when the user does not say.
#pragma once

#include "kelvane/import/Melody.h"
#include "kelvane/import/SongPart.h"

#include <string>
#include <vector>

namespace kelvane {

// What a track, channel or part offers to the choice: its notes outside the percussion channel.
struct TuneCandidate {
    std::vector<SourceNote> notes;
    bool lyrics = false; // words are sung to it
};

// Marks as the default the part whose candidate looks most like a melody, with the reason in words:
// a name such as "Melody", "Solo" or "Right hand" (against "Bass", "Chords", "Left hand" ...),
// lyrics, one note at a time, moving mostly by step, a varied rhythm, a high register and notes all
// through the song. A part whose candidate has no notes is never chosen; none is when no candidate
// has notes. parts and candidates correspond one to one; each candidate's notes are left sorted by
// onset, the highest first among notes that begin together.
void chooseTune(std::vector<SongPart>& parts, std::vector<TuneCandidate>& candidates);

} // namespace kelvane
