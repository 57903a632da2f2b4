// A flat picture button of a tool palette: no frame while idle, a thin raised frame under the
// pointer, a sunken one with the picture shifted while held down. It never takes the focus.
#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace toolkit {

class TSpeedButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit TSpeedButton(QWidget* parent = nullptr);

    void setGlyph(const QPixmap& glyph);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QPixmap glyph_;
    bool hovered_ = false;
};

} // namespace toolkit
