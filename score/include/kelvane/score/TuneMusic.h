// The tune as music, read from its notation: the notes and rests with their values and marks, the bar
// lines the text draws and its faulty tokens, each with the stretch of text it comes from. The first of
// a score's three stages; the layout reads it, the drawing never does.
#pragma once

#include "kelvane/encoding/NotationEncoder.h"
#include "kelvane/encoding/NoteCode.h"
#include "kelvane/score/SourceSpan.h"
#include "kelvane/score/Ticks.h"

#include <array>
#include <cstddef>
#include <vector>

namespace kelvane::score {

// A note or a rest after the marks that follow it have changed it.
struct MusicNote {
    // The longest a mark can make a note is a whole from a sixteenth: four "-" that each take effect.
    static constexpr std::size_t MostLengthenings = 4;

    NoteCode code; // as the player reads it: degree, register, sharp, value, dot, articulation
    SourceSpan token;
    // The marks that changed it; a mark that changed nothing (given twice) is not kept.
    SourceSpan sharpMark;
    SourceSpan dotMark;
    SourceSpan articulationMark; // "~" or "0"
    std::array<SourceSpan, MostLengthenings> lengthenMarks{};
    std::size_t lengthenings = 0;

    bool isRest() const { return kelvane::isRest(code.pitch); }
    int degree() const { return degreeOf(code.pitch); }
    // -1 low, 0 middle, 1 high.
    int octave() const { return registerOf(code.pitch) - MiddleRegister; }
    bool sharp() const { return sharpOf(code.pitch) != 0; }
    bool dotted() const { return dottedOf(code.length) != 0; }
    Articulation articulation() const { return static_cast<Articulation>(articulationOf(code.length)); }
    // 0 a whole note, 1 a half, 2 a quarter, 3 an eighth, 4 a sixteenth.
    int exponent() const { return exponentOf(code.length); }
    Ticks ticks() const { return (TicksPerWhole >> exponent()) * (dotted() ? 3 : 2) / 2; }
};

// A "|" of the text; bar lines in a row are one.
struct TextBarLine {
    std::size_t notesBefore = 0;
    SourceSpan source;
};

// A token the reader refused: an illegal one, or a mark that cannot change the rest before it.
struct FaultyToken {
    std::size_t notesBefore = 0;
    NotationError error; // the token as it stands, cut as the reader cuts it, and why it is refused

    SourceSpan source() const { return {error.offset, error.end, error.position}; }
};

struct TuneMusic {
    // A score holds this many notes and faulty tokens, thirty times what the player holds; a text far
    // longer is no tune to print, and the rest of it is left out.
    static constexpr std::size_t MostItems = 65536;

    std::vector<MusicNote> notes; // a note past the player's limit is a note like any other here
    std::vector<TextBarLine> barLines;
    std::vector<FaultyToken> faults;
    bool cut = false; // the text went on past MostItems
};

// Reads the whole text on past every fault, through the encoding core's reader.
TuneMusic readTuneMusic(NotationText text);

// The note whose stretch of text holds the byte offset, its marks included: the last note that begins
// at or before it, or -1 when none does.
int noteAtOffset(const TuneMusic& music, std::size_t offset);

} // namespace kelvane::score
