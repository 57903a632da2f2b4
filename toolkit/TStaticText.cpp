#include "TStaticText.h"

#include <QEvent>

namespace toolkit {

TStaticText::TStaticText(const QString& text, QWidget* parent) : TLabelControl(parent) {
    setContentsMargins(2, 2, 2, 2);
    setText(text);
    adjustSize();
}

void TStaticText::changeEvent(QEvent* event) {
    TLabelControl::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        adjustSize();
}

} // namespace toolkit
