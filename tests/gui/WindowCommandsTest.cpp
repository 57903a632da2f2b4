// The window's commands on the keyboard, shown with their keys in the editor's menu, the menus opened
// from the keyboard, the empty editor's hint of where the commands are, and the window-on-top toggle in
// the 试听 menu.
#include "ContextMenus.h"
#include "GuiTestMain.h"
#include "LatinWords.h"
#include "TAboutForm.h"
#include "TMainForm.h"

#include <QTimer>

namespace {

// The entries of the menu that opens for Shift+F10 on the widget, which has the focus; closes it.
QStringList menuFromTheKeyboard(QWidget* widget) {
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_F10, Qt::ShiftModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return {};
    QStringList entries;
    for (const QAction* action : menu->actions())
        entries << action->text();
    menu->close();
    return entries;
}

} // namespace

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
        QTest::newRow("new") << "新建"
                             << "Ctrl+N";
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
        QTest::newRow("firmware") << "生成固件…"
                                  << "Ctrl+B";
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

    // A keyboard without a Menu key opens the menus with Shift+F10: the editor's, which holds every
    // command and setting, and the 试听 button's.
    void shiftF10OpensTheMenuOfTheFocusedControl() {
        const QStringList editorMenu = menuFromTheKeyboard(MainForm->Memo);
        for (const QString command : {"新建", "打开…", "最近的文件", "保存", "导入乐曲…", "生成固件…",
                                      "开始转换", "光标跟随末尾", "试听设置"})
            QVERIFY2(editorMenu.contains(command), qPrintable(command + " not in " + editorMenu.join(u',')));
        const QStringList previewMenu = menuFromTheKeyboard(MainForm->PreviewButton);
        QVERIFY2(previewMenu.contains(QStringLiteral("常用速度")) &&
                     previewMenu.contains(QStringLiteral("窗口置顶")),
                 qPrintable(previewMenu.join(u',')));
        // Shift+F10 types nothing.
        QVERIFY(MainForm->Memo->Text().isEmpty());
        // A control without a menu of its own, such as the convert button that has the focus at start,
        // opens the editor's.
        QCOMPARE(menuFromTheKeyboard(MainForm->OKButton), editorMenu);
        QCOMPARE(menuFromTheKeyboard(MainForm->CheckBox), editorMenu);
    }

    // In the 试听 menu the arrow keys reach the settings' first box, Tab the others, then the menu's entries.
    void theKeyboardReachesEveryPreviewSetting() {
        MainForm->PreviewButton->setFocus();
        QTest::keyClick(MainForm->PreviewButton, Qt::Key_F10, Qt::ShiftModifier);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QCOMPARE(menu, static_cast<QMenu*>(MainForm->PreviewSettings));
        // A popup hands its keys to its own focus, else to itself.
        const auto press = [menu](Qt::Key key) {
            QTest::keyClick(menu->focusWidget() ? menu->focusWidget() : menu, key);
        };
        press(Qt::Key_Down);
        QCOMPARE(menu->focusWidget(), static_cast<QWidget*>(MainForm->PreviewSettings->KeyBox));
        press(Qt::Key_Up);
        press(Qt::Key_Tab);
        QCOMPARE(menu->focusWidget(), static_cast<QWidget*>(MainForm->PreviewSettings->OctaveBox));
        press(Qt::Key_Up);
        press(Qt::Key_Tab);
        QCOMPARE(menu->focusWidget(), static_cast<QWidget*>(MainForm->PreviewSettings->SpeedBox));
        press(Qt::Key_Down);
        press(Qt::Key_Tab);
        QCOMPARE(menu->activeAction(), MainForm->PreviewSettings->SpeedChoices->menuAction());
        menu->close();
        QCOMPARE(PreviewSettingsMenu::playCall(MainForm->Preview->options()), "Play(Music_Code, 1, 3, 119)");
    }

    void theEmptyEditorHintsWhatToTypeAndWhereTheCommandsAre() {
        const QString hint = MainForm->Memo->placeholderText();
        for (const QString named : {"简谱", "逗号", "右键", "Shift+F10", "打开", "导入乐曲", "生成固件"})
            QVERIFY2(hint.contains(named), qPrintable(named));
        // What it shows to type is notation that converts.
        QVERIFY(hint.contains(QStringLiteral("1, 2, 3, 1,")));
        QCOMPARE(latinWordsIn(hint, {"Shift+F10", "MIDI"}), QStringList{});
        // A hint, not text: grey, the editor is empty, and the layout stays as designed.
        const QPalette colours = MainForm->Memo->palette();
        const int hintGrey = qGray(colours.color(QPalette::PlaceholderText).rgb());
        QVERIFY(hintGrey > qGray(colours.color(QPalette::Text).rgb()) + 64);
        QVERIFY(hintGrey < qGray(colours.color(QPalette::Base).rgb()) - 64);
        QVERIFY(MainForm->Memo->Text().isEmpty());
        QCOMPARE(MainForm->Memo->height(), 225);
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
