#pragma once

#include "kelvane/import/Melody.h"

#include <array>
#include <optional>
#include <vector>

namespace kelvane {

// Semitones above the tonic of the degrees 1 to 7 of a major scale.
inline constexpr std::array<int, 7> MajorScaleSemitones{0, 2, 4, 5, 7, 9, 11};

// A key signature has at most this many sharps or flats.
inline constexpr int MaxKeySignatureFifths = 7;

// The tonic (semitones above C) of the major key whose signature has the given fifths: positive for
// sharps, negative for flats. Nothing when no key signature has that many.
std::optional<int> majorTonicOfFifths(int fifths);

// The tonic (semitones above C) of the major scale that holds the longest share of the notes'
// sounding time. Among keys that hold nearly as much, the one that leaves the fewest notes off its
// scale (each written with a sharp), then the one with the fewest sharps or flats in its signature.
int estimateKeyTonic(const std::vector<MelodyNote>& notes);

} // namespace kelvane
