// The layout read back as a reader of printed jianpu sees it: the row of digits, dashes and bar lines
// of each system from left to right, the marks stacked on each note from top to bottom, and which notes
// share each line and arc.
#pragma once

#include "kelvane/score/ScoreLayout.h"

#include <string>
#include <vector>

namespace kelvane::score::testing {

// The systems of all pages in reading order, each as its row: digits, "♯" joined to the digit after it,
// "·" for an augmentation dot joined to the digit before, "–" for a dash, "|" for a bar line, "‖" for
// the final one, and a faulty token's text in brackets. Tokens are separated by spaces; systems by " / ".
std::string readRows(const ScoreLayout& layout);

// The kinds of the glyphs drawn for the note, from the top of the page down: "wedge", "dot" (octave),
// "sharp", "digit", "aug" (augmentation dot), "line"; dashes and lines shared with other notes included.
std::vector<std::string> stackOf(const ScoreLayout& layout, int note);

// "first-last" for each line at the depth (1 the eighth line, 2 the sixteenth line), in reading order.
std::vector<std::string> linesAt(const ScoreLayout& layout, int depth);

// "first-last" for each arc, with "(" before an open start and ")" after an open end.
std::vector<std::string> arcs(const ScoreLayout& layout);

// The glyphs of a kind on every page, in the order of the pages.
std::vector<const Glyph*> glyphsOf(const ScoreLayout& layout, GlyphKind kind);

// The note's own digit (not a further 0 of a rest).
const Glyph* digitOf(const ScoreLayout& layout, int note);

} // namespace kelvane::score::testing
