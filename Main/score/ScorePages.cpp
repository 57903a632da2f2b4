/*
 * Paints a layout's pages in a column, keeps an image of each page drawn, and converts between
 * widget pixels and points on a page. A new layout or zoom goes through pagesChanged(), which
 * drops the images and resizes the widget; paintEvent() then redraws the pages that come into
 * view. Painting, note rectangles, clicks and the size hint share pageRect(), which keeps them in
 * agreement. Clicks and Ctrl wheel turns are only signalled, so following them is up to the
 * receiver.
 */
#include "ScorePages.h"

#include "PageImage.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace {

constexpr double PointsPerInch = 72;
constexpr double ScreenDotsPerInch = 96;
constexpr double PointerReach = 3; // points around a glyph that still hit it
const QColor Desk(0x80, 0x80, 0x80);
// Multiplied into the page: the white around a digit takes the colour, the black ink stays black.
const QColor CaretLight(0xB8, 0xD8, 0xFF);
const QColor SoundingLight(0xFF, 0xC8, 0x70);

} // namespace

ScorePages::ScorePages(QWidget* parent) : QWidget(parent) {
    // paintEvent() covers the whole exposed area, so Qt need not clear it first; an area left
    // unpainted there would show stale pixels.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::PointingHandCursor);
}

void ScorePages::showScore(std::shared_ptr<const kelvane::score::ScoreLayout> layout) {
    layout_ = std::move(layout);
    pagesChanged();
}

void ScorePages::setZoom(double zoom) {
    zoom_ = zoom;
    pagesChanged();
}

void ScorePages::pagesChanged() {
    // A null image marks a page still to be drawn, so pages never scrolled to cost no drawing.
    images_.assign(layout_ ? layout_->pages.size() : 0, QImage());
    resize(sizeHint());
    updateGeometry();
    update();
}

void ScorePages::setCaretNote(int note) {
    if (note == caretNote_)
        return;
    caretNote_ = note;
    update();
}

void ScorePages::setSoundingNote(int note) {
    if (note == soundingNote_)
        return;
    soundingNote_ = note;
    update();
}

// At zoom 1 a point is 96 / 72, or about 1.33, pixels.
double ScorePages::pixelsPerPoint() const { return zoom_ * ScreenDotsPerInch / PointsPerInch; }

double ScorePages::pageWidthAt(double zoom) const {
    // Without a layout the width of A4 is used, so the result is usable before a score is shown.
    const double points =
        layout_ ? layout_->page.width : kelvane::score::pageSizeOf(kelvane::score::Paper::A4).width;
    return points * zoom * ScreenDotsPerInch / PointsPerInch;
}

// Needs a layout. The height is rounded in the offset so that each page starts on a whole pixel:
// for pages 1122.52 pixels high, page 1 starts at 16 + 1123 + 16 = 1155.
QRectF ScorePages::pageRect(std::size_t page) const {
    const double width = layout_->page.width * pixelsPerPoint();
    const double height = layout_->page.height * pixelsPerPoint();
    return {static_cast<double>(PageGap),
            PageGap + static_cast<double>(page) * (std::round(height) + PageGap), width, height};
}

QSize ScorePages::sizeHint() const {
    if (!layout_ || layout_->pages.empty())
        return {PageGap * 2, PageGap * 2};
    const QRectF last = pageRect(layout_->pages.size() - 1);
    return {static_cast<int>(std::ceil(last.right())) + PageGap,
            static_cast<int>(std::ceil(last.bottom())) + PageGap};
}

QRect ScorePages::noteRect(int note) const {
    if (!layout_)
        return {};
    const std::optional<kelvane::score::NotePlace> place = kelvane::score::placeOfNote(*layout_, note);
    if (!place)
        return {};
    const double reach = PointerReach / 2;
    const kelvane::score::Box& box = place->box;
    // Grown by 1.5 points on each side, then rounded outwards to whole pixels, so that the light
    // reaches past the digit's ink.
    return QRectF(widgetPoint(place->page, box.x - reach, box.y - reach),
                  widgetPoint(place->page, box.right() + reach, box.bottom() + reach))
        .toAlignedRect();
}

QPointF ScorePages::widgetPoint(std::size_t page, double x, double y) const {
    return pageRect(page).topLeft() + QPointF(x, y) * pixelsPerPoint();
}

void ScorePages::lightNote(QPainter& painter, int note, const QColor& colour) const {
    const QRect lit = noteRect(note);
    if (!lit.isEmpty())
        painter.fillRect(lit, colour);
}

void ScorePages::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Desk);
    if (!layout_)
        return;
    const double ratio = devicePixelRatioF();
    for (std::size_t page = 0; page < layout_->pages.size(); ++page) {
        const QRectF rect = pageRect(page);
        // Pages outside the exposed area are passed over, which also puts off drawing their
        // images.
        if (!rect.intersects(event->rect()))
            continue;
        QImage& image = images_[page];
        if (image.isNull()) {
            // Drawn in device pixels: at a ratio of 2 the image has twice the pixels each way, and
            // the ratio set on it brings it back to the page's size in the widget.
            image = pageImage(layout_->pages[page], layout_->page, pixelsPerPoint() * ratio);
            image.setDevicePixelRatio(ratio);
        }
        painter.drawImage(rect.topLeft(), image);
    }
    // Multiplying tints what is already there, so the lights follow the pages. A note that is both
    // at the caret and sounding takes both colours.
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    lightNote(painter, caretNote_, CaretLight);
    lightNote(painter, soundingNote_, SoundingLight);
}

void ScorePages::mousePressEvent(QMouseEvent* event) {
    if (!layout_ || event->button() != Qt::LeftButton)
        return;
    for (std::size_t page = 0; page < layout_->pages.size(); ++page) {
        const QRectF rect = pageRect(page);
        if (!rect.contains(event->position()))
            continue;
        // Undoes the offset and scale of pageRect(), as glyphAt() is asked in points of the page.
        const QPointF at = (event->position() - rect.topLeft()) / pixelsPerPoint();
        if (const kelvane::score::Glyph* glyph =
                kelvane::score::glyphAt(layout_->pages[page], at.x(), at.y(), PointerReach))
            emit tokenClicked(glyph->source);
        return;
    }
}

void ScorePages::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        event->ignore(); // the scroll area scrolls
        return;
    }
    // A delta of 240 makes 2 steps and -120 makes -1; no signal is sent for 0 steps.
    const int steps = event->angleDelta().y() / QWheelEvent::DefaultDeltasPerStep;
    if (steps != 0)
        emit zoomRequested(steps);
    event->accept();
}
