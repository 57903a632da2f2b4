#include "MenuKey.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWidget>

namespace toolkit {
namespace {

bool isMenuKey(const QKeyEvent& key) {
    return key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier;
}

// Below the caret of a text control, else the middle of the control.
QPoint menuPlace(QWidget& widget) {
    if (widget.testAttribute(Qt::WA_InputMethodEnabled)) {
        const QRect caret = widget.inputMethodQuery(Qt::ImCursorRectangle).toRect();
        if (caret.isValid() && widget.rect().contains(caret.bottomLeft()))
            return caret.bottomLeft();
    }
    return widget.rect().center();
}

} // namespace

void openMenuFromKeyboard(QWidget& widget) {
    const QPoint at = menuPlace(widget);
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, widget.mapToGlobal(at), Qt::NoModifier);
    QApplication::sendEvent(&widget, &menu);
}

MenuKey::MenuKey(QObject* application) : QObject(application) { application->installEventFilter(this); }

// A key goes first to the control with the focus, so the control that receives it is the one whose menu
// opens.
bool MenuKey::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() != QEvent::KeyPress || !widget || !isMenuKey(*static_cast<QKeyEvent*>(event)))
        return false;
    openMenuFromKeyboard(*widget);
    return true;
}

} // namespace toolkit
