// A page of the score as the score's own drawing makes it, in an image for the screen or the printer.
#pragma once

#include "kelvane/score/ScoreLayout.h"

#include <QImage>

// The page on white, pixelsPerPoint pixels to a point; a null image when it cannot be made (too large
// for memory).
QImage pageImage(const kelvane::score::ScorePage& page, const kelvane::score::PageSize& size,
                 double pixelsPerPoint);
