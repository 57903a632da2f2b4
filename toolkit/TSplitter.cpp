#include "TSplitter.h"

#include <QMouseEvent>
#include <QPainter>

namespace toolkit {
namespace {

class HatchedBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), QBrush(palette().color(QPalette::WindowText), Qt::Dense4Pattern));
    }
};

} // namespace

TSplitter::TSplitter(QWidget* sized, QWidget* parent)
    : QWidget(parent), sized_(sized), dragLine_(new HatchedBar(parent)) {
    setCursor(Qt::SplitVCursor);
    dragLine_->setAttribute(Qt::WA_TransparentForMouseEvents);
    dragLine_->hide();
}

int TSplitter::allowedHeight(int proposed) const {
    // What is left below the bar for the control that takes the rest.
    const int room = parentWidget()->height() - sized_->y() - height();
    const int height = std::min(proposed, room - MinSize);
    return height <= MinSize ? 0 : height;
}

int TSplitter::proposedHeight(const QMouseEvent* event) const {
    // The bar stays where it is until the release, so its own coordinates measure the drag.
    return startHeight_ + static_cast<int>(event->position().y()) - pressY_;
}

void TSplitter::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    dragging_ = true;
    pressY_ = static_cast<int>(event->position().y());
    startHeight_ = sized_->height();
    dragLine_->setGeometry(geometry());
    dragLine_->raise();
    dragLine_->show();
}

void TSplitter::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_)
        dragLine_->move(x(), sized_->y() + allowedHeight(proposedHeight(event)));
}

void TSplitter::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_ || event->button() != Qt::LeftButton)
        return;
    dragging_ = false;
    dragLine_->hide();
    const int height = allowedHeight(proposedHeight(event));
    sized_->setFixedHeight(height);
}

} // namespace toolkit
