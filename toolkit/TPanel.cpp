#include "TPanel.h"

#include <QEvent>

namespace toolkit {

TPanel::TPanel(Border border, QWidget* parent) : QFrame(parent), client_(new QWidget(this)) {
    switch (border) {
    case Border::None:
        setFrameStyle(QFrame::NoFrame);
        break;
    case Border::FlatLine:
        setFrameStyle(QFrame::Box | QFrame::Plain);
        break;
    case Border::LoweredBevel:
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        break;
    }
    setLineWidth(1);
    client_->setObjectName("client");
    client_->setMouseTracking(true);
    client_->installEventFilter(this);
    client_->setGeometry(clientRect());
}

// A line border takes room from the client area; a bevel is drawn over it.
QRect TPanel::clientRect() const { return frameShadow() == QFrame::Plain ? contentsRect() : rect(); }

bool TPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_ && event->type() == QEvent::MouseMove)
        emit mouseMoved();
    return QFrame::eventFilter(watched, event);
}

QSize TPanel::minimumSizeHint() const {
    const QSize client = client_->minimumSizeHint().expandedTo(QSize(0, 0));
    return client + (size() - clientRect().size());
}

bool TPanel::event(QEvent* event) {
    // The client's layout asks its parent to look again at its size; the panel passes that on.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QFrame::event(event);
}

void TPanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    client_->setGeometry(clientRect());
}

} // namespace toolkit
