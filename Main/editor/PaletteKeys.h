// The note palette as data: every button's number, place, picture, hint and the text it types.
// The 63 note keys come from the notation's own token table, so the palette types exactly the
// tokens the encoder reads.
#pragma once

#include "kelvane/encoding/NoteCode.h"

#include <array>
#include <string>

namespace kelvane::palette {

enum class Symbol { Digit, Dash, AugmentationDot, Tilde, Zero, Sharp, Bar, ReturnArrow };

// What a button's picture shows.
struct GlyphSpec {
    Symbol symbol = Symbol::Digit;
    int digit = 0;                           // for Symbol::Digit
    Register registerDigit = MiddleRegister; // dot below for low, above for high
    int underlines = 0;
};

struct PaletteKey {
    int buttonNumber; // SpeedButton<number>
    int left;         // in the tool panel's client area
    int top;
    std::string appendedText;
    GlyphSpec glyph;
    std::string hint; // UTF-8; empty for the note keys
};

inline constexpr int ButtonWidth = 21;
inline constexpr int ButtonHeight = 29;
inline constexpr int GlyphWidth = 17;
inline constexpr int GlyphHeight = 25;
inline constexpr std::size_t KeyCount = 70;

// The 63 note keys row by row, then the mark row from left to right.
const std::array<PaletteKey, KeyCount>& paletteKeys();

const PaletteKey& paletteKey(int buttonNumber);

// Tops of the three lines that divide the palette into its blocks.
inline constexpr std::array<int, 3> DividerTops{104, 208, 312};

} // namespace kelvane::palette
