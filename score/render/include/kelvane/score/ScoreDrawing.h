// The one drawing of a laid-out page, with Cairo and Pango: the score's files and the window show it.
#pragma once

#include "kelvane/score/ScoreLayout.h"

#include <cairo.h>

namespace kelvane::score {

// The faces digits, signs and the header are drawn in: DejaVu Sans, and for Chinese (a title) the Song
// face AR PL UMing, where installed, else the system's Chinese face.
inline constexpr const char* ScoreFontFamily = "DejaVu Sans,AR PL UMing CN";

// Draws the page's glyphs in page units (points) with the context's transformation, onto whatever the
// context holds: it paints no background. Faulty tokens are red, all else black.
void drawPage(cairo_t* cairo, const ScorePage& page);

} // namespace kelvane::score
