// What the window remembers between runs, with Qt's settings in the user's configuration folder
// (kelvane/kelvane.conf under $XDG_CONFIG_HOME, ~/.config by default): the preview's key, octave
// shift and speed, whether the window stays on top, whether the caret follows the end of the text, the
// folder of the last file picked, the recent files and the board the firmware was last built for. The
// 十进制输出 box and the window's place and size are not kept: they start as designed. A value that is
// missing, no number or out of range gives way to the designed one.
#pragma once

#include <QObject>
#include <QSettings>

class TMainForm;

class WindowSettings : public QObject {
    Q_OBJECT

public:
    // Restores what the window remembered, then keeps it up to date as it changes, until the window
    // goes.
    explicit WindowSettings(TMainForm* window);

private:
    void restore();
    void keepPreview();
    void keepFiles();

    TMainForm* window_;
    QSettings settings_;
};
