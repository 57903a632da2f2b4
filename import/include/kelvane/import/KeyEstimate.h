#pragma once

#include "kelvane/import/Melody.h"

#include <array>
#include <vector>

namespace kelvane {

// Semitones above the tonic of the degrees 1 to 7 of a major scale.
inline constexpr std::array<int, 7> MajorScaleSemitones{0, 2, 4, 5, 7, 9, 11};

// The tonic (semitones above C) of the major scale that holds the longest share of the notes'
// sounding time; among equals the key with the fewest sharps or flats.
int estimateKeyTonic(const std::vector<MelodyNote>& notes);

} // namespace kelvane
