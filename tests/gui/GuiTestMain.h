// Qt Test cases for the windows run inside the program's own application object, on the offscreen
// platform, with a stand-in desktop that records message boxes and links instead of showing them.
#pragma once

#include "RecordingDesktop.h"
#include "TApplication.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

// Shows the window and waits until it is the active one, as a user who has just opened it finds it.
inline void showActive(QWidget* window) {
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// A home of the test's own, with its settings, state and data folders in it, so that tests running at
// the same time never share a settings file or a kept tune, and none touches the user's. Set before
// anything reads the folders: Qt takes them once. The folder goes when the test ends.
inline void useOwnHome(const QTemporaryDir& home) {
    const QByteArray path = QFile::encodeName(home.path());
    qputenv("HOME", path);
    qputenv("XDG_CONFIG_HOME", path + "/.config");
    qputenv("XDG_STATE_HOME", path + "/.local/state");
    qputenv("XDG_DATA_HOME", path + "/.local/share");
    qputenv("XDG_CACHE_HOME", path + "/.cache");
}

#define KELVANE_GUI_TEST_MAIN(TestClass)                                                                     \
    int main(int argc, char** argv) {                                                                        \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                                             \
        const QTemporaryDir home;                                                                            \
        useOwnHome(home);                                                                                    \
        toolkit::TApplication application(argc, argv);                                                       \
        TestClass test;                                                                                      \
        return QTest::qExec(&test, argc, argv);                                                              \
    }
