// The byte format of a tune, as the Tonbrek player on the 8051 reads it.
//
// A tune is a run of NoteCode pairs closed by the pair 0, 0. Both bytes are packed in decimal:
// each decimal digit of the value is one field.
//   PitchCode  = sharp * 100 + register * 10 + degree
//   LengthCode = dotted * 100 + articulation * 10 + exponent
#pragma once

#include <cstdint>

namespace kelvane {

using PitchCode = std::uint8_t;
using LengthCode = std::uint8_t;

// One note: sounded, or silent for its length when it is a rest.
struct NoteCode {
    PitchCode pitch = 0;
    LengthCode length = 0;

    friend constexpr bool operator==(const NoteCode&, const NoteCode&) = default;
};

enum Register : int { LowRegister = 1, MiddleRegister = 2, HighRegister = 3 };
enum Articulation : int { NormalArticulation = 0, Legato = 1, Staccato = 2 };

constexpr int unitsDigit(std::uint8_t value) { return value % 10; }
constexpr int tensDigit(std::uint8_t value) { return value / 10 % 10; }
constexpr int hundredsDigit(std::uint8_t value) { return value / 100 % 10; }

// Fields of a PitchCode.
constexpr int degreeOf(PitchCode pitch) { return unitsDigit(pitch); }
constexpr int registerOf(PitchCode pitch) { return tensDigit(pitch); }
constexpr int sharpOf(PitchCode pitch) { return hundredsDigit(pitch); }

// Fields of a LengthCode; the note value is 1 / 2^exponent of a whole note.
constexpr int exponentOf(LengthCode length) { return unitsDigit(length); }
constexpr int articulationOf(LengthCode length) { return tensDigit(length); }
constexpr int dottedOf(LengthCode length) { return hundredsDigit(length); }

// The degree digit of a rest; the player is silent for the note's length.
inline constexpr int RestDegree = 0;

// A pitch code with degree 0 is a rest, unless it is 0 itself: that closes the tune.
constexpr bool isRest(PitchCode pitch) { return pitch != 0 && degreeOf(pitch) == RestDegree; }

constexpr PitchCode makePitchCode(int sharp, int registerDigit, int degree) {
    return static_cast<PitchCode>(sharp * 100 + registerDigit * 10 + degree);
}

constexpr LengthCode makeLengthCode(int dotted, int articulation, int exponent) {
    return static_cast<LengthCode>(dotted * 100 + articulation * 10 + exponent);
}

} // namespace kelvane
