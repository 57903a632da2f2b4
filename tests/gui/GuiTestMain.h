// Qt Test cases for the windows run inside the program's own application object, on the offscreen
// platform, with a stand-in desktop that records message boxes and links instead of showing them.
#pragma once

#include "RecordingDesktop.h"
#include "TApplication.h"

#include <QTest>
#include <QWidget>

// Shows the window and waits until it is the active one, as a user who has just opened it finds it.
inline void showActive(QWidget* window) {
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

#define KELVANE_GUI_TEST_MAIN(TestClass)                                                                     \
    int main(int argc, char** argv) {                                                                        \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                                             \
        toolkit::TApplication application(argc, argv);                                                       \
        TestClass test;                                                                                      \
        return QTest::qExec(&test, argc, argv);                                                              \
    }
