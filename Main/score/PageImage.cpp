/*
 * Draws one page by letting Cairo write straight into the pixels of a QImage, so nothing is copied
 * between the two.
 */
#include "PageImage.h"

#include "kelvane/score/ScoreDrawing.h"

#include <cmath>

QImage pageImage(const kelvane::score::ScorePage& page, const kelvane::score::PageSize& size,
                 double pixelsPerPoint) {
    // Rounded up so that the page's edge is not cut: 595.3 points at 2 pixels each give 1191.
    QImage image(static_cast<int>(std::ceil(size.width * pixelsPerPoint)),
                 static_cast<int>(std::ceil(size.height * pixelsPerPoint)),
                 QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(Qt::white);
    // Qt's premultiplied ARGB32 is Cairo's ARGB32: both native-endian words of alpha, red, green, blue.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        image.bits(), CAIRO_FORMAT_ARGB32, image.width(), image.height(), image.bytesPerLine());
    cairo_t* cairo = cairo_create(surface);
    cairo_scale(cairo, pixelsPerPoint, pixelsPerPoint);
    kelvane::score::drawPage(cairo, page);
    cairo_destroy(cairo);
    // The surface borrows the image's memory, so its drawing is completed and it lets go before
    // the image is returned.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return image;
}
