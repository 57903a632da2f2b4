// Shift+F10 opens the right-click menu of the control with the focus, as the Menu key does, so that a
// keyboard without a Menu key reaches every menu as well. The menu opens at the caret of a text control,
// in the middle of any other. Within a menu, Tab moves through the controls an entry holds (spin boxes)
// before the menu moves on.
#pragma once

#include <QObject>

class QWidget;

namespace toolkit {

// Opens the widget's right-click menu as the Menu key does: at its caret, or in its middle.
void openMenuFromKeyboard(QWidget& widget);

class MenuKey : public QObject {
    Q_OBJECT

public:
    // Watches the keys of every window of the application.
    explicit MenuKey(QObject* application);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace toolkit
