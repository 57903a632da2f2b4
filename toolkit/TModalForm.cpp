#include "TModalForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QWindow>

namespace toolkit {

TModalForm::TModalForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
}

int TModalForm::ShowModal() {
    if (QWidget* opener = QApplication::activeWindow(); opener && opener != this) {
        winId();
        windowHandle()->setTransientParent(opener->windowHandle());
    }
    return exec();
}

void TModalForm::done(int result) {
    lastFocus_ = focusWidget();
    QDialog::done(result);
}

void TModalForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    QWidget* focus = lastFocus_;
    if (!focus) {
        focus = nextInFocusChain();
        while (focus != this && !(focus->focusPolicy() & Qt::TabFocus))
            focus = focus->nextInFocusChain();
    }
    focus->setFocus(Qt::OtherFocusReason);
}

void TModalForm::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Only the button with the focus; no default button stands in for it.
        if (auto* button = qobject_cast<QAbstractButton*>(focusWidget()))
            button->click();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

} // namespace toolkit
