// The window's commands on the keyboard, shown with their keys in the editor's menu, and the
// window-on-top toggle in the 试听 menu.
#include "ContextMenus.h"
#include "GuiTestMain.h"
#include "TAboutForm.h"
#include "TMainForm.h"

#include <QTimer>

class WindowCommandsTest : public QObject {
    Q_OBJECT

    RecordingDesktop* desktop = nullptr;

private slots:
    void init() {
        desktop = new RecordingDesktop;
        MainForm = new TMainForm;
        AboutForm = new TAboutForm;
        showActive(MainForm);
    }
    void cleanup() {
        delete AboutForm;
        delete MainForm;
        delete desktop;
    }

    void theEditorsMenuShowsEachCommandWithItsKey_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("keys");
        QTest::newRow("open") << "打开…"
                              << "Ctrl+O";
        QTest::newRow("save") << "保存"
                              << "Ctrl+S";
        QTest::newRow("save as") << "另存为…"
                                 << "Ctrl+Shift+S";
        QTest::newRow("import") << "导入乐曲…"
                                << "Ctrl+I";
        QTest::newRow("convert") << "开始转换"
                                 << "F5";
        QTest::newRow("preview") << "试听"
                                 << "F6";
        QTest::newRow("about") << "关于"
                               << "F1";
        QTest::newRow("quit") << "退出"
                              << "Ctrl+Q";
    }
    void theEditorsMenuShowsEachCommandWithItsKey() {
        QFETCH(QString, command);
        QFETCH(QString, keys);
        withContextMenu(MainForm->Memo->viewport(), [&](QMenu* menu) {
            QAction* action = entry(menu, command);
            QVERIFY(action);
            QCOMPARE(action->shortcut(), QKeySequence(keys));
            // The key works wherever the focus is in the window.
            QVERIFY(MainForm->actions().contains(action));
            QCOMPARE(action->shortcutContext(), Qt::WindowShortcut);
        });
    }

    void f5ConvertsAndF1OpensTheAboutBox() {
        MainForm->Memo->SetText(QStringLiteral(" 1,"));
        MainForm->CheckBox->setFocus();
        QTest::keyClick(MainForm->CheckBox, Qt::Key_F5);
        QCOMPARE(MainForm->MemoEncode->Text(),
                 QStringLiteral("unsigned char code Music_Code[]={ 0x15,0x02, 0x00,0x00 };"));

        bool aboutShown = false;
        QTimer::singleShot(0, [&aboutShown] {
            aboutShown = QApplication::activeModalWidget() == AboutForm;
            if (aboutShown)
                AboutForm->CloseButton->click();
        });
        QTest::keyClick(MainForm->Memo, Qt::Key_F1);
        QVERIFY(aboutShown);
    }

    void ctrlQClosesTheWindow() {
        MainForm->Memo->SetText(QStringLiteral(" 1,"));
        QTest::keyClick(MainForm->Memo, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!MainForm->isVisible());
        QVERIFY(desktop->requestsOf("question").isEmpty());
    }

    void theWindowStaysOnTopUntilTheUserUnticksIt() {
        QAction* onTop = MainForm->StayOnTopAction;
        QVERIFY(MainForm->PreviewSettings->actions().contains(onTop));
        QVERIFY(onTop->isCheckable() && onTop->isChecked());
        const QRect placed = MainForm->geometry();
        onTop->setChecked(false);
        QVERIFY(!(MainForm->windowFlags() & Qt::WindowStaysOnTopHint));
        QVERIFY(MainForm->isVisible());
        onTop->setChecked(true);
        QVERIFY(MainForm->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(MainForm->isVisible());
        QCOMPARE(MainForm->geometry(), placed);
    }
};

KELVANE_GUI_TEST_MAIN(WindowCommandsTest)
#include "WindowCommandsTest.moc"
