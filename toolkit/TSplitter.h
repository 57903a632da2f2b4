// A bar below a control that the user drags to change that control's height. While dragging, a
// hatched bar shows where it will go; the control is resized when the button is released. The
// control below keeps at least MinSize; a control dragged to MinSize or less snaps shut.
#pragma once

#include <QWidget>

namespace toolkit {

class TSplitter : public QWidget {
    Q_OBJECT

public:
    static constexpr int MinSize = 30;

    // sized: the control above the bar, whose height the bar sets.
    TSplitter(QWidget* sized, QWidget* parent);

    // The height a drag ending at the given height would give the control above.
    int allowedHeight(int proposed) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int proposedHeight(const QMouseEvent* event) const;

    QWidget* sized_;
    QWidget* dragLine_;
    int pressY_ = 0;
    int startHeight_ = 0;
    bool dragging_ = false;
};

} // namespace toolkit
