#pragma once

#include "kelvane/import/Melody.h"

#include <vector>

namespace kelvane {

// Reduces the notes of one track, channel or voice to one line: at each onset the highest note
// that begins there, unless a higher note is still sounding; each note is cut where the next one
// begins. Sets melody.notes and adds what it leaves out to melody.droppedNotes.
void pickMelody(std::vector<MelodyNote> candidates, Melody& melody);

} // namespace kelvane
