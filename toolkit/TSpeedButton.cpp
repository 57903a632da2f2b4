#include "TSpeedButton.h"

#include <QPainter>

namespace toolkit {

TSpeedButton::TSpeedButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

void TSpeedButton::setGlyph(const QPixmap& glyph) {
    glyph_ = glyph;
    update();
}

QSize TSpeedButton::sizeHint() const { return glyph_.deviceIndependentSize().toSize() + QSize(4, 4); }

void TSpeedButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TSpeedButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void TSpeedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool sunken = isDown();
    if (sunken || hovered_) {
        // right() and bottom() are the button's last column and row: the frame covers all of it.
        const QRect frame = rect();
        const QColor light = palette().color(QPalette::Light);
        const QColor shadow = palette().color(QPalette::Dark);
        painter.setPen(sunken ? shadow : light);
        painter.drawLine(frame.topLeft(), frame.topRight());
        painter.drawLine(frame.topLeft(), frame.bottomLeft());
        painter.setPen(sunken ? light : shadow);
        painter.drawLine(frame.bottomLeft(), frame.bottomRight());
        painter.drawLine(frame.topRight(), frame.bottomRight());
    }
    const QSize glyphSize = glyph_.deviceIndependentSize().toSize();
    QPoint at((width() - glyphSize.width()) / 2, (height() - glyphSize.height()) / 2);
    if (sunken)
        at += QPoint(1, 1);
    painter.drawPixmap(at, glyph_);
}

} // namespace toolkit
