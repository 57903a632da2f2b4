#include "PaletteGlyph.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace kelvane::palette {
namespace {

// Rows and columns below are pixel rows and columns of the 17 x 25 picture, counted from 0.
constexpr qreal CentreX = GlyphWidth / 2.0;

// A serif figure scaled to stand exactly in rows firstRow to firstRow + 12, centred across the card.
void drawFigure(QPainter& painter, QChar figure, int firstRow) {
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(40);
    QPainterPath path;
    path.addText(0, 0, font, QString(figure));
    const QRectF box = path.boundingRect();
    constexpr qreal height = 13;
    const qreal scale = height / box.height();
    QTransform place;
    place.translate(CentreX - box.center().x() * scale, firstRow - box.top() * scale);
    place.scale(scale, scale);
    painter.fillPath(place.map(path), Qt::black);
}

void drawDot(QPainter& painter, qreal centreX, qreal centreY, qreal diameter) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPointF(centreX, centreY), diameter / 2, diameter / 2);
}

void drawRow(QPainter& painter, int firstColumn, int lastColumn, int row) {
    painter.fillRect(QRectF(firstColumn, row, lastColumn - firstColumn + 1, 1), Qt::black);
}

void drawColumn(QPainter& painter, int column, int firstRow, int lastRow) {
    painter.fillRect(QRectF(column, firstRow, 1, lastRow - firstRow + 1), Qt::black);
}

void drawNote(QPainter& painter, const GlyphSpec& glyph) {
    const bool underlined = glyph.underlines > 0;
    // A low note with underlines lifts its figure to make room for the dot below it.
    const bool lifted = glyph.registerDigit == LowRegister && underlined;
    drawFigure(painter, QChar(u'0' + glyph.digit), lifted ? 2 : 5);
    if (glyph.registerDigit == LowRegister) {
        if (underlined)
            drawDot(painter, CentreX, 18, 2); // rows 17 and 18
        else
            drawDot(painter, CentreX, 20.5, 3); // rows 19 to 21
    } else if (glyph.registerDigit == HighRegister) {
        if (underlined)
            drawDot(painter, CentreX, 3, 2); // rows 2 and 3
        else
            drawDot(painter, CentreX, 2.5, 3); // rows 1 to 3
    }
    for (int line = 0; line < glyph.underlines; ++line)
        drawRow(painter, 2, 14, 20 + 2 * line);
}

void drawTilde(QPainter& painter) {
    QPainterPath wave(QPointF(4, 12.5));
    wave.cubicTo(QPointF(5.5, 8.5), QPointF(7.5, 9.5), QPointF(8.5, 11.5));
    wave.cubicTo(QPointF(9.5, 13.5), QPointF(11.5, 14.5), QPointF(13, 10.5));
    painter.setPen(QPen(Qt::black, 1.4, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(wave);
}

void drawSharp(QPainter& painter) {
    drawColumn(painter, 6, 5, 17);
    drawColumn(painter, 10, 5, 17);
    // The cross strokes rise to the right, as a printed sharp's do.
    painter.setPen(QPen(Qt::black, 1.6));
    painter.drawLine(QPointF(4, 9.8), QPointF(13, 8.2));
    painter.drawLine(QPointF(4, 14.8), QPointF(13, 13.2));
}

void drawReturnArrow(QPainter& painter) {
    drawColumn(painter, 11, 6, 17);
    drawRow(painter, 5, 11, 17);
    QPainterPath head(QPointF(3, 17.5));
    head.lineTo(QPointF(7, 15));
    head.lineTo(QPointF(7, 20));
    head.closeSubpath();
    painter.fillPath(head, Qt::black);
}

} // namespace

QPixmap paletteGlyph(const GlyphSpec& glyph, qreal devicePixelRatio) {
    QPixmap pixmap(QSize(GlyphWidth, GlyphHeight) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // The one-pixel border is the picture's transparent colour, so it is left clear.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRect(1, 1, GlyphWidth - 2, GlyphHeight - 2), CardColor);

    switch (glyph.symbol) {
    case Symbol::Digit:
        drawNote(painter, glyph);
        break;
    case Symbol::Dash:
        drawRow(painter, 4, 12, 11);
        break;
    case Symbol::AugmentationDot:
        drawDot(painter, 7.5, 11.5, 3); // rows 10 to 12, just left of the centre
        break;
    case Symbol::Tilde:
        drawTilde(painter);
        break;
    case Symbol::Zero:
        drawFigure(painter, u'0', 4);
        break;
    case Symbol::Sharp:
        drawSharp(painter);
        break;
    case Symbol::Bar:
        drawColumn(painter, 8, 2, 22);
        break;
    case Symbol::ReturnArrow:
        drawReturnArrow(painter);
        break;
    }
    return pixmap;
}

} // namespace kelvane::palette
