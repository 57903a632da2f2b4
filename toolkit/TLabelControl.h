// A label that reports clicks (press and release of the left button over it) and pointer moves.
// It keeps the pointer moves over it to itself, so the control beneath it does not see them.
#pragma once

#include <QLabel>

namespace toolkit {

class TLabelControl : public QLabel {
    Q_OBJECT

public:
    explicit TLabelControl(QWidget* parent = nullptr);

signals:
    void clicked();
    void mouseMoved();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

} // namespace toolkit
