// The editor with 光标跟随末尾 unticked: an ordinary editor whose caret stays where the user puts it, and a
// palette that types at the caret.
#include "ContextMenus.h"
#include "GuiTestMain.h"
#include "TMainForm.h"

#include <QClipboard>
#include <QScrollBar>
#include <QTextBlock>

namespace {

toolkit::TMemo* editor() { return MainForm->Memo; }

void click(int number) {
    QTest::mouseClick(
        MainForm->findChild<toolkit::TSpeedButton*>(QStringLiteral("SpeedButton%1").arg(number)),
        Qt::LeftButton);
}

void undo() { QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier); }

// The text with the caret at the offset, the editor focused.
void startWith(const QString& text, int caret) {
    editor()->SetText(text);
    editor()->SetFocus();
    editor()->SetSelStart(caret);
}

// One line per note, numbered, long enough to scroll.
QString numberedLines(int count) {
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines.append(QStringLiteral(" %1,").arg(i % 7 + 1));
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace

class EditAnywhereTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        MainForm = new TMainForm;
        showActive(MainForm);
    }
    void cleanup() { delete MainForm; }

    void theToggleIsInTheEditorsMenuTickedAtStart() {
        withContextMenu(editor()->viewport(), [](QMenu* menu) {
            QAction* toggle = entry(menu, QStringLiteral("光标跟随末尾"));
            QVERIFY(toggle);
            QVERIFY(toggle->isCheckable());
            QVERIFY(toggle->isChecked());
            toggle->trigger();
        });
        QVERIFY(!MainForm->FollowEndAction->isChecked());
        startWith(QStringLiteral(" 1, 3,"), 3);
        QTest::keyClicks(editor(), QStringLiteral("XY"));
        QCOMPARE(editor()->Text(), QStringLiteral(" 1,XY 3,"));
    }

    void typingPastingAndDeletingLeaveTheCaretInPlace_data() {
        QTest::addColumn<QString>("keys"); // typed, or one of the named edits
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::newRow("typing") << "XY"
                                << " 1,XY 2, 3," << 5;
        QTest::newRow("return") << "return"
                                << " 1,\r\n 2, 3," << 5;
        QTest::newRow("backspace") << "backspace"
                                   << " 1 2, 3," << 2;
        QTest::newRow("delete") << "delete"
                                << " 1,2, 3," << 3;
        QTest::newRow("paste") << "paste"
                               << " 1, 5, 2, 3," << 6;
    }
    void typingPastingAndDeletingLeaveTheCaretInPlace() {
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(int, caret);
        MainForm->FollowEndAction->setChecked(false);
        startWith(QStringLiteral(" 1, 2, 3,"), 3);
        if (keys == "return")
            QTest::keyClick(editor(), Qt::Key_Return);
        else if (keys == "backspace")
            QTest::keyClick(editor(), Qt::Key_Backspace);
        else if (keys == "delete")
            QTest::keyClick(editor(), Qt::Key_Delete);
        else if (keys == "paste") {
            QApplication::clipboard()->setText(QStringLiteral(" 5,"));
            QTest::keyClick(editor(), Qt::Key_V, Qt::ControlModifier);
        } else
            QTest::keyClicks(editor(), keys);
        QCOMPARE(editor()->Text(), text);
        QCOMPARE(editor()->SelStart(), caret);
    }

    void editingKeepsTheViewWhereTheCaretIs() {
        MainForm->FollowEndAction->setChecked(false);
        startWith(numberedLines(200), 0);
        QScrollBar* scroll = editor()->verticalScrollBar();
        scroll->setValue(0);
        // Line 6 of the view, well inside it.
        editor()->SetSelStart(6 * 5);
        QTest::keyClick(editor(), Qt::Key_Return);
        QTest::keyClicks(editor(), QStringLiteral(" 7,"));
        QCOMPARE(scroll->value(), 0);
        QVERIFY(editor()->viewport()->rect().contains(editor()->cursorRect()));

        // The caret on the view's last line: a new line scrolls by as little as keeps it in view.
        const int lastInView =
            editor()->cursorForPosition(editor()->viewport()->rect().bottomLeft()).blockNumber();
        editor()->setTextCursor(QTextCursor(editor()->document()->findBlockByNumber(lastInView - 1)));
        QTest::keyClick(editor(), Qt::Key_End);
        QTest::keyClick(editor(), Qt::Key_Return);
        QTest::keyClick(editor(), Qt::Key_Return);
        QVERIFY(scroll->value() > 0);
        QVERIFY(scroll->value() <= 3);
        QVERIFY(editor()->viewport()->rect().contains(editor()->cursorRect()));
    }

    void paletteTypesAtTheCaretInPlaceOfTheSelection_data() {
        QTest::addColumn<int>("selectFrom");
        QTest::addColumn<int>("selectTo");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::newRow("at the caret") << 3 << 3 << 5 << " 1, 5, 2, 3," << 6;
        QTest::newRow("in place of a selection") << 3 << 6 << 5 << " 1, 5, 3," << 6;
        QTest::newRow("a line break") << 6 << 6 << 36 << " 1, 2,\r\n 3," << 8;
        QTest::newRow("the bar line") << 6 << 6 << 9 << " 1, 2,| 3," << 7;
        QTest::newRow("at the start") << 0 << 0 << 1 << " 1, 1, 2, 3," << 3;
    }
    void paletteTypesAtTheCaretInPlaceOfTheSelection() {
        QFETCH(int, selectFrom);
        QFETCH(int, selectTo);
        QFETCH(int, button);
        QFETCH(QString, text);
        QFETCH(int, caret);
        MainForm->FollowEndAction->setChecked(false);
        const QString before = QStringLiteral(" 1, 2, 3,");
        startWith(before, selectFrom);
        QTextCursor selection = editor()->textCursor();
        selection.setPosition(selectTo, QTextCursor::KeepAnchor);
        editor()->setTextCursor(selection);
        MainForm->CheckBox->setFocus();

        click(button);
        QCOMPARE(editor()->Text(), text);
        QCOMPARE(editor()->SelStart(), caret);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor()));

        // One undo step takes the click back whole, and the text typed before it stays.
        undo();
        QCOMPARE(editor()->Text(), before);
        QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(editor()->Text(), text);
    }

    void clicksAndTypingAreUndoneStepByStep() {
        MainForm->FollowEndAction->setChecked(false);
        startWith(QStringLiteral(" 1, 3,"), 3);
        QTest::keyClicks(editor(), QStringLiteral(" 2"));
        click(9);
        click(5);
        QTest::keyClicks(editor(), QStringLiteral(" 6,"));
        QCOMPARE(editor()->Text(), QStringLiteral(" 1, 2| 5, 6, 3,"));
        const QStringList steps = {" 1, 2| 5, 3,", " 1, 2| 3,", " 1, 2 3,", " 1, 3,"};
        for (const QString& expected : steps) {
            undo();
            QCOMPARE(editor()->Text(), expected);
        }
    }

    void tickingItAgainSendsTheCaretToTheEnd() {
        MainForm->FollowEndAction->setChecked(false);
        MainForm->FollowEndAction->setChecked(true);
        startWith(QStringLiteral(" 1, 3,"), 3);
        QTest::keyClicks(editor(), QStringLiteral("X"));
        QCOMPARE(editor()->SelStart(), editor()->Text().size());
        click(2);
        QCOMPARE(editor()->Text(), QStringLiteral(" 1,X 3, 2,"));
    }
};

KELVANE_GUI_TEST_MAIN(EditAnywhereTest)
#include "EditAnywhereTest.moc"
