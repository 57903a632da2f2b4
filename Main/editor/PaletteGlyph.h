#pragma once

#include "PaletteKeys.h"

#include <QPixmap>

namespace kelvane::palette {

// Draws a palette picture: a near-white card on a transparent border, the symbol in black with
// smooth edges. Sizes are in device-independent pixels (17 x 25); the pixmap holds
// devicePixelRatio times as many pixels so that it stays sharp on scaled screens.
QPixmap paletteGlyph(const GlyphSpec& glyph, qreal devicePixelRatio);

inline const QColor CardColor{255, 250, 250};

} // namespace kelvane::palette
