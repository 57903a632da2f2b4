#pragma once

#include "kelvane/import/Melody.h"

#include <vector>

namespace kelvane {

// Reduces the notes of one track, channel or voice to one line on the sixteenth grid. At each onset
// the highest note that begins there is kept, unless a higher note still sounds over most of it (a
// chord or a second voice held above it); each note is cut where the next one begins, so that a
// player's legato keeps every note. Where two kept notes would fall on one point of the grid, the one
// nearer to it stays. Sets melody.notes and counts what it leaves out in melody.dropped.
void pickMelody(std::vector<SourceNote> candidates, Melody& melody);

} // namespace kelvane
