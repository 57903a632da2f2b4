// The score laid out as printed jianpu: every digit, dot, line, arc and bar line placed on its page in
// points (1/72 inch, y downward from the top of the page), each knowing the note and the token it comes
// from. The second of a score's three stages: it reads the music, and a backend draws what it gives.
//
//   notation ─► readTuneMusic ─► TuneMusic ─► layoutScore ─► ScoreLayout ─► drawing (PDF, SVG, PNG, window)
#pragma once

#include "kelvane/score/Meter.h"
#include "kelvane/score/ScoreSettings.h"
#include "kelvane/score/SourceSpan.h"
#include "kelvane/score/TuneMusic.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kelvane::score {

struct Box {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double right() const { return x + width; }
    double bottom() const { return y + height; }
    double centreX() const { return x + width / 2; }
    double centreY() const { return y + height / 2; }
    // Whether the point lies in the box grown by margin on every side.
    bool contains(double px, double py, double margin = 0) const {
        return px >= x - margin && px <= right() + margin && py >= y - margin && py <= bottom() + margin;
    }
};

enum class GlyphKind {
    Digit,           // a degree 1 to 7, or 0 for a rest or a further beat of one: text
    Sharp,           // "♯" before the digit, smaller and raised: text
    OctaveDot,       // above the digit for the high register, below for the low
    AugmentationDot, // right of the digit at mid height
    Underline,       // one line under the notes note to lastNote, which share it
    Dash,            // a further beat of a held note
    Arc,             // legato from note to lastNote, bulging upward over the box
    StaccatoWedge,   // a small wedge pointing down, above the digit
    BarLine,         // a thin line across the system
    FinalBarLine,    // the end of the piece: a thin line, an eighth of the box, at its left; a thick one,
                     // half of it, at its right
    Text,            // the header: title, key, meter, tempo; and page numbers
    FaultyToken,     // a token the reader refused, as it stands: text
};

enum class TextAlign { Left, Centre, Right };

inline constexpr int NoNote = -1;

struct Glyph {
    GlyphKind kind = GlyphKind::Digit;
    // Text stands on the box's bottom edge (its baseline), aligned in the box as align says; a line or a
    // dot fills its box; an arc's ends are the bottom corners and its top touches the top edge.
    Box box;
    std::string text;
    double fontSize = 0; // points, for text
    TextAlign align = TextAlign::Centre;
    int note = NoNote;     // the note or rest it belongs to, numbered from 0 in the order of the text
    int lastNote = NoNote; // for an underline or an arc: the last note it binds
    // An arc cut by the end of a system runs open to the edge, and goes on from the next system's start.
    bool openStart = false;
    bool openEnd = false;
    bool faulty = false;
    SourceSpan source; // the token it is drawn for; empty for the header
};

// A bar of a system, or the part of one that a line break leaves on it: from its left edge (the
// system's start or the bar line before) to its bar line. It holds the notes first to end, those whose
// digits stand in it; a bar of a held note's dashes alone holds none.
struct ScoreBar {
    Box box;
    int firstNote = 0;
    int endNote = 0;
};

// A line of the score: its bars, the box from the top of the highest arc to the lowest dot.
struct ScoreSystem {
    Box box;
    std::vector<ScoreBar> bars;
};

struct ScorePage {
    std::vector<ScoreSystem> systems;
    // Everything the page shows, the header and page number included.
    std::vector<Glyph> glyphs;
};

// Where a note stands: its page, and the box around its digit with its sharp and dots.
struct NotePlace {
    std::size_t page = 0;
    Box box;
};

struct ScoreLayout {
    PageSize page{};
    std::vector<ScorePage> pages;
    std::vector<NotePlace> notePlaces; // by note
    // The meter the bars are drawn in and the header names; none when the text's bars agree on none.
    std::optional<Meter> meter;
    std::size_t notes = 0;
    bool hasFaults = false;
    bool cut = false; // the text was longer than a score holds
};

ScoreLayout layoutScore(const TuneMusic& music, const ScoreSettings& settings);

// Nothing when the note is not in the score.
std::optional<NotePlace> placeOfNote(const ScoreLayout& layout, int note);

// The glyph of a note or a faulty token at the point of the page, within margin points; the nearest
// digit first. Null when there is none.
const Glyph* glyphAt(const ScorePage& page, double x, double y, double margin);

} // namespace kelvane::score
