#include "MenuKey.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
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

// The entry of a menu that holds the control: a widget a menu shows in place of an entry (the settings
// of the 试听 menu), or none when the control is no such widget's.
QWidget* menuEntryOf(QWidget& control) {
    QWidget* entry = &control;
    while (entry->parentWidget() && !qobject_cast<QMenu*>(entry->parentWidget()))
        entry = entry->parentWidget();
    return entry->parentWidget() && entry != &control ? entry : nullptr;
}

// Tab and Shift+Tab move through the controls a menu entry holds before the menu moves on to its next
// entry: the menu's own keys go from entry to entry, and only reach the entry's first control.
bool tabWithinMenuEntry(QWidget& control, bool forward) {
    QWidget* entry = menuEntryOf(control);
    if (!entry)
        return false;
    QList<QWidget*> controls;
    for (QWidget* child : entry->findChildren<QWidget*>())
        if ((child->focusPolicy() & Qt::TabFocus) && !child->focusProxy() && child->isVisibleTo(entry) &&
            child->isEnabled())
            controls.append(child);
    const qsizetype at = controls.indexOf(&control);
    const qsizetype next = at + (forward ? 1 : -1);
    if (at < 0 || next < 0 || next >= controls.size())
        return false;
    controls[next]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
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
    if (event->type() != QEvent::KeyPress || !widget)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
        return tabWithinMenuEntry(*widget, key->key() == Qt::Key_Tab);
    if (!isMenuKey(*key))
        return false;
    openMenuFromKeyboard(*widget);
    return true;
}

} // namespace toolkit
