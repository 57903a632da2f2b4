/*
 * Drives the main window with clicks, keys and drags and checks its layout, palette, editor,
 * conversion and splitter. Text goes from a palette click or a key into Memo, and OKButton turns
 * it into C source in MemoEncode; a refused text leaves MemoEncode as it was and gives a message,
 * which the recording desktop keeps in its requests. init() makes a new desktop, main form and
 * about form for each test function and cleanup() deletes them, so no test sees the text or layout
 * of another. The helpers reach the widgets through the global MainForm and so work only between
 * those two calls.
 */
#include "GuiTestMain.h"
#include "PaletteKeys.h"
#include "TAboutForm.h"
#include "TMainForm.h"

#include "kelvane/encoding/NotationEncoder.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>

namespace {

// Starts every converted text. It is 34 characters long, the indent fiveNotesMakeTwoLines()
// expects on the second line.
const QString Header = QStringLiteral("unsigned char code Music_Code[]={ ");
// The answer to a text with an illegal entry, as opposed to the one for too many notes below.
const QString FailureMessage = QStringLiteral("有非法字符，转换失败！");
// The user learns how many notes the tune has, to know how much to cut.
QString tooLongMessage(int notes) {
    // The limit of 2047 is part of the wording; only the number of notes is filled in.
    return QStringLiteral("乐曲有 %1 个音符，超过了 2047 个的上限，转换失败！").arg(notes);
}

// Finds a palette button by its object name and gives null when there is none with that number, as
// for 69.
toolkit::TSpeedButton* button(int number) {
    return MainForm->findChild<toolkit::TSpeedButton*>(QStringLiteral("SpeedButton%1").arg(number));
}

// Presses and releases at the middle of the button. The number has to exist, since the result of
// button() is not checked.
void click(int number) { QTest::mouseClick(button(number), Qt::LeftButton); }

// Moves the splitter by the given number of pixels, down for a positive number and up for a
// negative one, with a press, one move and a release.
void dragSplitter(int by) {
    toolkit::TSplitter* bar = MainForm->Splitter1;
    const QPoint from(bar->width() / 2, bar->height() / 2), to = from + QPoint(0, by);
    // All three events are built before the first is sent, so their global positions count from
    // where the bar stood at the start, even though it may move during the drag.
    QMouseEvent press(QEvent::MouseButtonPress, from, bar->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      {});
    QMouseEvent move(QEvent::MouseMove, to, bar->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, to, bar->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                        {});
    QApplication::sendEvent(bar, &press);
    QApplication::sendEvent(bar, &move);
    QApplication::sendEvent(bar, &release);
    // Applies pending layout changes at once, outer layout first, so that callers can check
    // geometry without running the event loop.
    MainForm->layout()->activate();
    MainForm->Panel2->client()->layout()->activate();
}

// Gives a legal tune of exactly that many notes, running through 1 to 7 again and again: notes(8)
// is " 1, 2, 3, 4, 5, 6, 7, 1,".
QString notes(int count) {
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral(" %1,").arg(i % 7 + 1);
    return text;
}

// Goes through the keyboard, so the editor's own handling of Ctrl+Z is tested as well.
void undo() { QTest::keyClick(MainForm->Memo, Qt::Key_Z, Qt::ControlModifier); }

// The widget's pixels as it paints itself.
QImage drawn(QWidget* widget) { return widget->grab().toImage(); }

} // namespace

// The test functions share nothing but the objects init() makes. The forms are held by the globals
// MainForm and AboutForm, as in the program, and only the desktop is a member.
class MainFormTest : public QObject {
    Q_OBJECT

    RecordingDesktop* desktop = nullptr;

private slots:
    void init() {
        // The desktop has to be there before a form can ask it for a message; cleanup() deletes it
        // last for the same reason.
        desktop = new RecordingDesktop;
        MainForm = new TMainForm;
        AboutForm = new TAboutForm;
        // Focus and key tests need an active window, so init() waits until it is one.
        showActive(MainForm);
    }
    void cleanup() {
        delete AboutForm;
        delete MainForm;
        // May be null, after messageBoxesSpeakInTheWindowsFont(), and deleting null does nothing.
        delete desktop;
    }

    // Fixes the starting geometry that the splitter and resizing tests count from. The parts fill
    // the window: 582 + 184 = 766 across, and 225 + 25 + 196 = 446 down the text area.
    void startsWithTheDesignedLayout() {
        QCOMPARE(MainForm->windowTitle(), QStringLiteral("Kelvane ！"));
        QCOMPARE(MainForm->pos(), QPoint(16, 30));
        QCOMPARE(MainForm->size(), QSize(766, 446));
        QVERIFY(MainForm->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(MainForm->Panel1->geometry(), QRect(582, 0, 184, 446));
        QCOMPARE(MainForm->Memo->geometry(), QRect(0, 0, 582, 225));
        QCOMPARE(MainForm->Splitter1->geometry(), QRect(0, 225, 582, 25));
        QCOMPARE(MainForm->MemoEncode->geometry(), QRect(0, 250, 582, 196));
        QCOMPARE(MainForm->CheckBox->geometry(), QRect(16, 368, 97, 17));
        QCOMPARE(MainForm->OKButton->geometry(), QRect(16, 400, 73, 25));
        QCOMPARE(MainForm->AboutButton->geometry(), QRect(96, 400, 73, 25));
        QCOMPARE(MainForm->CheckBox->text(), QStringLiteral("十进制输出   "));
        QCOMPARE(MainForm->OKButton->text(), QStringLiteral("开始转换"));
        QCOMPARE(MainForm->AboutButton->text(), QStringLiteral("关于"));
        QVERIFY(!MainForm->CheckBox->isChecked());
        QVERIFY(MainForm->Memo->Text().isEmpty());
        QVERIFY(MainForm->MemoEncode->Text().isEmpty());
        QVERIFY(MainForm->MemoEncode->isReadOnly());
        QCOMPARE(MainForm->Splitter1->cursor().shape(), Qt::SplitVCursor);
    }

    // Asks QFontInfo, which describes the font really in use after matching, where QFont would
    // only repeat what was requested.
    void fontsResolveToInstalledFacesOfTheSameStyle() {
        QVERIFY(QFontInfo(MainForm->Memo->font()).fixedPitch());
        QCOMPARE(QFontInfo(MainForm->Memo->font()).pixelSize(), 12);
        QVERIFY(QFontInfo(MainForm->MemoEncode->font()).fixedPitch());
        QCOMPARE(QFontInfo(MainForm->MemoEncode->font()).pixelSize(), 14);
        // The Song face of the captions must hold the Chinese glyphs, not boxes.
        const QFontMetrics captions(MainForm->OKButton->font());
        for (QChar c : QStringLiteral("开始转换十进制输出关于有非法字符"))
            QVERIFY2(captions.inFont(c), qPrintable(QString(c)));
    }

    // Paints a caption alone, in black on white, and counts its pixels. Smoothed text would have
    // levels between black and white at the edges of its strokes, so a single such pixel fails the
    // test.
    void captionsAreDrawnInSolidBlack() {
        QLabel caption(QStringLiteral("开始转换十进制输出关于"));
        caption.setFont(MainForm->font());
        QPalette blackOnWhite = caption.palette();
        blackOnWhite.setColor(QPalette::Window, Qt::white);
        blackOnWhite.setColor(QPalette::WindowText, Qt::black);
        caption.setPalette(blackOnWhite);
        // Lets the label paint its white background itself, so that every pixel outside the
        // strokes is 255 and none counts as grey.
        caption.setAutoFillBackground(true);
        // The label is in no layout and gets its size from the text here.
        caption.adjustSize();
        const QImage image = drawn(&caption);
        int black = 0, grey = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // 0 is black and 255 is white; whatever lies between counts as grey.
                const int level = qGray(image.pixel(x, y));
                black += level == 0;
                grey += level != 0 && level != 255;
            }
        }
        // Strokes one pixel wide, black, with no grey edges around them.
        QVERIFY(black > 100);
        QCOMPARE(grey, 0);
    }

    void messageBoxesSpeakInTheWindowsFont() {
        // With the recording desktop gone, a real QMessageBox is shown and its font can be read.
        // The pointer is set to null so that cleanup() does not delete the object twice.
        delete desktop;
        desktop = nullptr;
        QFont boxFont;
        QString boxText;
        // Has to be set before the click. The box runs an event loop of its own inside click(),
        // and that loop fires the timer; accept() closes the box, without which click() would not
        // return.
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxFont = box->font();
                boxText = box->text();
                box->accept();
            }
        });
        // 9 is no note, so the conversion is refused and the box appears.
        MainForm->Memo->SetText(QStringLiteral(" 9,"));
        MainForm->OKButton->click();
        QCOMPARE(boxText, FailureMessage);
        QCOMPARE(boxFont, MainForm->font());
    }

    // Takes a picture of the button under the pointer and one while it is held down, and compares
    // pixels on its edges with the light and dark palette colours.
    void paletteFramesCoverTheWholeButton() {
        toolkit::TSpeedButton* b = button(1);
        const QColor light = b->palette().color(QPalette::Light), dark = b->palette().color(QPalette::Dark);
        // Entering is sent as an event of its own, so the raised frame does not depend on where
        // the pointer really is.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), b->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(b, &enter);
        const QImage hovered = drawn(b);
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
        const QImage pressed = drawn(b);
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(5, 5));
        // Makes 20 the last column and 28 the last row, the ones read below.
        QCOMPARE(hovered.size(), QSize(21, 29));
        // A raised frame under the pointer, a sunken one while held down: first and last column and row.
        const struct {
            const QImage& image;
            QRgb topLeft, bottomRight;
        } frames[] = {{hovered, light.rgb(), dark.rgb()}, {pressed, dark.rgb(), light.rgb()}};
        // Reads the middle of the top, left, bottom and right edges, and then the bottom right
        // corner, which has the colour of the bottom and right edges.
        for (const auto& frame : frames) {
            QCOMPARE(frame.image.pixel(10, 0), frame.topLeft);
            QCOMPARE(frame.image.pixel(0, 14), frame.topLeft);
            QCOMPARE(frame.image.pixel(10, 28), frame.bottomRight);
            QCOMPARE(frame.image.pixel(20, 14), frame.bottomRight);
            QCOMPARE(frame.image.pixel(20, 28), frame.bottomRight);
        }
    }

    // Compares each button with its entry in the palette table, by number, place and hint. The
    // numbers run past the count of 70 because 69 is left out.
    void layoutPlacesEveryPaletteButton() {
        QCOMPARE(MainForm->findChildren<toolkit::TSpeedButton*>().size(), 70);
        QVERIFY(!button(69));
        for (const kelvane::palette::PaletteKey& key : kelvane::palette::paletteKeys()) {
            toolkit::TSpeedButton* b = button(key.buttonNumber);
            QVERIFY(b);
            QCOMPARE(b->geometry(), QRect(key.left, key.top, 21, 29));
            // A palette button must not take the focus itself, as the editor is to have it after a
            // click.
            QCOMPARE(b->focusPolicy(), Qt::NoFocus);
            QCOMPARE(b->toolTip(), QString::fromStdString(key.hint));
        }
        QCOMPARE(button(41)->toolTip(), QStringLiteral("延时"));
        QCOMPARE(button(36)->toolTip(), QStringLiteral("回车"));
        QVERIFY(button(1)->toolTip().isEmpty());
        QCOMPARE(MainForm->Bevel2->geometry(), QRect(8, 208, 165, 2));
    }

    // Starts on the convert button and sends Tab to whichever widget has the focus, so each step
    // depends on the one before. The editor is third in the list, and leaving it must not put a
    // tab character into the text.
    void tabOrderFollowsTheToolPanelThenTheTextPanes() {
        MainForm->OKButton->setFocus();
        const QList<QWidget*> order = {MainForm->CheckBox, MainForm->AboutButton, MainForm->Memo,
                                       MainForm->MemoEncode};
        for (QWidget* next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        QVERIFY2(MainForm->Memo->Text().isEmpty(), "Tab in the editor is not text");
    }

    void clicksAppendTheirText_data() {
        QTest::addColumn<QList<int>>("buttons");
        QTest::addColumn<QString>("text");
        QTest::newRow("first click starts with a blank") << QList<int>{1} << " 1,";
        // Button 9 types the bar and 36 the line break, neither with a blank or comma of its own;
        // the note after them brings its blank along, giving " 1," then "|", the break and " 1_,".
        QTest::newRow("bar and line break stand alone") << QList<int>{1, 9, 36, 24} << " 1,|\r\n 1_,";
        // In the low register the dot follows the digit, in the high register it stands before it,
        // and the middle one has none. Underscores come last, before the comma.
        QTest::newRow("low register") << QList<int>{10, 37, 54} << " 1., 2._, 7.__,";
        QTest::newRow("middle register") << QList<int>{7, 30, 40} << " 7, 7_, 4__,";
        QTest::newRow("high register") << QList<int>{17, 61, 62} << " .1, .7_, .1__,";
        QTest::newRow("marks") << QList<int>{41, 42, 70, 8, 71} << " -, (.), ~, 0, #,";
    }
    // All clicks of a row go into the same, at first empty, editor, so the expected text is the
    // sum of them.
    void clicksAppendTheirText() {
        QFETCH(QList<int>, buttons);
        QFETCH(QString, text);
        for (int number : buttons)
            click(number);
        QCOMPARE(MainForm->Memo->Text(), text);
    }

    // Ties the picture on each note button to the encoder: the text it types has to encode to the
    // register, digit and underlines the picture shows.
    void everyNoteButtonTypesTheNoteItsPictureShows() {
        for (const kelvane::palette::PaletteKey& key : kelvane::palette::paletteKeys()) {
            // Buttons that show something other than a digit type marks or breaks, not a note to
            // encode.
            if (key.glyph.symbol != kelvane::palette::Symbol::Digit)
                continue;
            MainForm->Memo->SetText(QString());
            click(key.buttonNumber);
            const auto tune = kelvane::EncodeNotation(MainForm->Memo->Text().toStdString());
            QVERIFY(tune);
            // Two bytes for the single note and two for the closing pair of zeros.
            QCOMPARE(tune->count, 4u);
            // A plain 1 in the middle register gives 2 * 10 + 1 = 21, the 0x15 seen in converted
            // text; its second byte is 2, and each underline adds one.
            QCOMPARE(int(tune->bytes[0]), key.glyph.registerDigit * 10 + key.glyph.digit);
            QCOMPARE(int(tune->bytes[1]), 2 + key.glyph.underlines);
        }
    }

    void doubleClickAppendsTwice() {
        // As a real double click arrives: press, release, double-click press, release.
        const QPoint at(10, 10);
        QTest::mousePress(button(3), Qt::LeftButton, {}, at);
        QTest::mouseRelease(button(3), Qt::LeftButton, {}, at);
        // The double-click event takes the place of the second press, so the release after it has
        // to complete a second click of its own.
        QMouseEvent second(QEvent::MouseButtonDblClick, at, button(3)->mapToGlobal(at), Qt::LeftButton,
                           Qt::LeftButton, {});
        QApplication::sendEvent(button(3), &second);
        QTest::mouseRelease(button(3), Qt::LeftButton, {}, at);
        QCOMPARE(MainForm->Memo->Text(), QStringLiteral(" 3, 3,"));
    }

    // The button is 21 by 29 pixels, so (60, 60) lies well outside it. A press that is dragged
    // off, and clicks with the right or middle button, must leave the editor empty.
    void releaseOutsideOrOtherButtonsAppendNothing() {
        QTest::mousePress(button(3), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(button(3), Qt::LeftButton, {}, QPoint(60, 60));
        QTest::mouseClick(button(3), Qt::RightButton);
        QTest::mouseClick(button(3), Qt::MiddleButton);
        QVERIFY(MainForm->Memo->Text().isEmpty());
    }

    void clickAppendsAtTheEndWhateverIsSelected() {
        MainForm->Memo->SetText(QStringLiteral(" 1, 2, 3,"));
        QTextCursor selection = MainForm->Memo->textCursor();
        // Selects the characters from 1 to 4, "1, ". Inserting at the cursor would replace them;
        // the click has to leave them alone and add at the end.
        selection.setPosition(1);
        selection.setPosition(4, QTextCursor::KeepAnchor);
        MainForm->Memo->setTextCursor(selection);
        click(5);
        QCOMPARE(MainForm->Memo->Text(), QStringLiteral(" 1, 2, 3, 5,"));
    }

    void clickGivesTheEditorFocusWithTheCaretAtTheEnd() {
        // Puts the focus somewhere else first, so that the check below shows the click moving it.
        MainForm->CheckBox->setFocus();
        click(1);
        click(2);
        QCOMPARE(QApplication::focusWidget(), MainForm->Memo);
        QCOMPARE(MainForm->Memo->SelStart(), MainForm->Memo->Text().size());
        QVERIFY(!MainForm->Memo->textCursor().hasSelection());
        // Typing goes on where the clicks left off, with no need to click into the editor.
        QTest::keyClicks(MainForm->Memo, QStringLiteral(" 3,"));
        QCOMPARE(MainForm->Memo->Text(), QStringLiteral(" 1, 2, 3,"));
    }

    // Follows the request the editor sends and the scroll bar position that results. Lines count
    // from 0 on the bar, so 4 puts the fifth line at the top, and Return then brings the empty
    // sixth line there with 5.
    void scrollRequestBringsTheLastLineToTheTop() {
        QSignalSpy requests(MainForm->Memo, &toolkit::TMemo::scrollRequested);
        for (int line = 0; line < 4; ++line) {
            click(1);
            click(36);
        }
        click(1);
        click(2);
        // Five lines, the last holding two three-character tokens.
        QCOMPARE(requests.last(), (QList<QVariant>{6, 5}));
        QCOMPARE(MainForm->Memo->verticalScrollBar()->value(), 4);

        QTest::keyClick(MainForm->Memo, Qt::Key_Return);
        QCOMPARE(requests.last(), (QList<QVariant>{0, 5}));
        QCOMPARE(MainForm->Memo->verticalScrollBar()->value(), 5);
    }

    void editingInTheMiddleSendsTheCaretToTheEnd() {
        MainForm->Memo->SetText(QStringLiteral(" 1, 3,"));
        MainForm->Memo->SetFocus();
        // Sets the caret after the comma, so that Left leaves it between "1" and the comma, in the
        // middle of the text.
        MainForm->Memo->SetSelStart(3);
        QTest::keyClick(MainForm->Memo, Qt::Key_Left);
        // Moving the caret does not send it to the end.
        QCOMPARE(MainForm->Memo->SelStart(), 2);
        QTest::keyClicks(MainForm->Memo, QStringLiteral("x"));
        QCOMPARE(MainForm->Memo->Text(), QStringLiteral(" 1x, 3,"));
        // The letter goes in where the caret was, and only then does the caret jump to the end of
        // what are now seven characters; the next letter therefore lands behind the last comma.
        QCOMPARE(MainForm->Memo->SelStart(), 7);
        QTest::keyClicks(MainForm->Memo, QStringLiteral("y"));
        QCOMPARE(MainForm->Memo->Text(), QStringLiteral(" 1x, 3,y"));
    }

    // The edit that empties the text also sends the caret to the end, which is now position 0, and
    // the scroll request has to carry zeros.
    void deletingEverythingLeavesTheCaretAtTheStart() {
        QSignalSpy requests(MainForm->Memo, &toolkit::TMemo::scrollRequested);
        MainForm->Memo->SetText(QStringLiteral(" 1,\r\n 2,"));
        MainForm->Memo->selectAll();
        QTest::keyClick(MainForm->Memo, Qt::Key_Delete);
        QCOMPARE(MainForm->Memo->Text(), QString());
        QCOMPARE(MainForm->Memo->SelStart(), 0);
        QCOMPARE(requests.last(), (QList<QVariant>{0, 0}));
    }

    void convertsInHexOrDecimal() {
        // An empty editor is legal and converts to the closing pair alone.
        MainForm->OKButton->click();
        QCOMPARE(MainForm->MemoEncode->Text(), Header + "0x00,0x00 };");
        MainForm->CheckBox->setChecked(true);
        MainForm->OKButton->click();
        QCOMPARE(MainForm->MemoEncode->Text(), Header + "0,0 };");
        // Marks change the note before them and make no pair of their own. A plain 4 would be
        // 24,2; with # and (.) it is 124,102. The 6 with ~ becomes 26,12 where a plain one gives
        // 26,2, and .7__ gives 3 * 10 + 7 = 37 and 2 + 2 = 4. The line break adds nothing.
        MainForm->Memo->SetText(QStringLiteral(" 4, #, (.), 6, ~,\r\n .7__,"));
        MainForm->OKButton->click();
        QCOMPARE(MainForm->MemoEncode->Text(), Header + "124,102, 26,12, 37,4, 0,0 };");
        QVERIFY(desktop->requests.isEmpty());
    }

    // A line takes five pairs. The sixth, here the closing one, goes on a new line, indented by
    // the length of Header so that the pairs stand below each other.
    void fiveNotesMakeTwoLines() {
        for (int number = 1; number <= 5; ++number)
            click(number);
        MainForm->OKButton->click();
        QCOMPARE(MainForm->MemoEncode->Text(),
                 Header + "0x15,0x02, 0x16,0x02, 0x17,0x02, 0x18,0x02, 0x19,0x02,\r\n" + QString(34, u' ') +
                     "0x00,0x00 };");
    }

    void failureShowsTheMessageAndKeepsTheOutput() {
        click(1);
        MainForm->OKButton->click();
        const QString converted = MainForm->MemoEncode->Text();
        // Typed behind the clicked note, where the caret is after a click. 8 is not a note, so the
        // whole text is refused.
        QTest::keyClicks(MainForm->Memo, QStringLiteral(" 8,"));
        const QString notation = MainForm->Memo->Text();
        MainForm->OKButton->click();
        QCOMPARE(desktop->requests.size(), 1);
        QCOMPARE(desktop->requests[0].kind, QStringLiteral("message"));
        QCOMPARE(desktop->requests[0].text, FailureMessage);
        QCOMPARE(MainForm->MemoEncode->Text(), converted);
        QCOMPARE(MainForm->Memo->Text(), notation);

        // A refusal leaves nothing behind: the next legal text converts as usual.
        MainForm->Memo->SetText(QStringLiteral(" 2,"));
        MainForm->OKButton->click();
        QCOMPARE(MainForm->MemoEncode->Text(), Header + "0x16,0x02, 0x00,0x00 };");
    }

    // An empty message stands for a tune that has to convert. Entries and notes are counted apart:
    // 2046 notes with two marks are 2048 entries but still within the limit.
    void refusalSaysWhetherTheTuneIsTooLongOrIllegal_data() {
        QTest::addColumn<QString>("notation");
        QTest::addColumn<QString>("message");
        QTest::newRow("2047 notes, the player's limit") << notes(2047) << QString();
        QTest::newRow("2048 notes") << notes(2048) << tooLongMessage(2048);
        QTest::newRow("far past the limit") << notes(5000) << tooLongMessage(5000);
        // The illegal entry is not counted itself, but the notes on both sides of it are: 2100 + 5
        // = 2105.
        QTest::newRow("a typo past the limit still counts every note")
            << notes(2100) + " 8," + notes(5) << tooLongMessage(2105);
        QTest::newRow("2048 entries, marks add no note") << notes(2046) + " -, #," << QString();
        QTest::newRow("a typo") << " 1, 9," << FailureMessage;
        // The same kind of mistake before the limit is reached is reported as illegal, even though
        // 2100 notes follow it.
        QTest::newRow("a typo in a long tune") << " 8," + notes(2100) << FailureMessage;
    }
    void refusalSaysWhetherTheTuneIsTooLongOrIllegal() {
        QFETCH(QString, notation);
        QFETCH(QString, message);
        MainForm->Memo->SetText(notation);
        MainForm->OKButton->click();
        if (message.isEmpty()) {
            QVERIFY(desktop->requests.isEmpty());
            QVERIFY(MainForm->MemoEncode->Text().endsWith(QStringLiteral("0x00,0x00 };")));
            return;
        }
        QCOMPARE(desktop->requests.size(), 1);
        QCOMPARE(desktop->requests[0].text, message);
        // The form is new for each row, so a refused text has to leave the output pane still
        // empty.
        QVERIFY(MainForm->MemoEncode->Text().isEmpty());
    }

    // Typed characters in a row are undone together, while each click, the line break included, is
    // a step of its own that joins neither its neighbours nor the typing around it.
    void eachClickIsAnUndoStepOfItsOwn() {
        QTest::keyClicks(MainForm->Memo, QStringLiteral(" 5,"));
        click(1);
        click(2);
        click(36);
        click(3);
        QTest::keyClicks(MainForm->Memo, QStringLiteral(" 6,"));
        // What is left after each of the six undos, from taking back the typed " 6," to the empty
        // editor.
        const QStringList steps = {" 5, 1, 2,\r\n 3,", " 5, 1, 2,\r\n", " 5, 1, 2,", " 5, 1,", " 5,", ""};
        for (const QString& expected : steps) {
            undo();
            QCOMPARE(MainForm->Memo->Text(), expected);
        }
        // Redo walks the same steps forwards.
        QTest::keyClick(MainForm->Memo, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(MainForm->Memo->Text(), QStringLiteral(" 5,"));
    }

    void palettePlusHandTypedDigitIsOneIllegalToken() {
        // No comma is typed, and the comma is what ends an entry. The blank the click brings does
        // not separate, so " 5 2," is read as one entry and refused.
        QTest::keyClicks(MainForm->Memo, QStringLiteral(" 5"));
        click(2);
        QCOMPARE(MainForm->Memo->Text(), QStringLiteral(" 5 2,"));
        MainForm->OKButton->click();
        QCOMPARE(desktop->requests.size(), 1);
        QCOMPARE(desktop->requests[0].text, FailureMessage);
    }

    void checkBoxCountsOnlyWhenConverting() {
        click(1);
        MainForm->OKButton->click();
        const QString hex = MainForm->MemoEncode->Text();
        // Switching to decimal only sets how the next conversion is written; the hex text on show
        // stays until then.
        MainForm->CheckBox->setChecked(true);
        QCOMPARE(MainForm->MemoEncode->Text(), hex);
    }

    void conversionLeavesTheEditorAlone() {
        // Thirty lines are more than the editor shows at once, so there is a scroll position that
        // could be lost.
        for (int line = 0; line < 30; ++line) {
            click(line % 7 + 1);
            click(36);
        }
        // Away from the end, where the clicks put the caret, so that a jump to the end during
        // conversion would be noticed.
        MainForm->Memo->SetSelStart(10);
        const int top = MainForm->Memo->verticalScrollBar()->value();
        const QString text = MainForm->Memo->Text();
        MainForm->OKButton->click();
        QCOMPARE(MainForm->Memo->Text(), text);
        QCOMPARE(MainForm->Memo->SelStart(), 10);
        QCOMPARE(MainForm->Memo->verticalScrollBar()->value(), top);
    }

    // The editor starts at 225 pixels. A drag of -194 leaves 31, which stands; -195 would leave
    // 30, and the editor closes to 0 instead. Downwards it stops at 391, which is 446 less the bar
    // of 25 and 30 pixels of output.
    void splitterResizesTheEditorWithinItsLimits_data() {
        QTest::addColumn<int>("drag");
        QTest::addColumn<int>("editorHeight");
        QTest::newRow("up") << -125 << 100;
        QTest::newRow("down") << 50 << 275;
        QTest::newRow("to 31 pixels") << -194 << 31;
        QTest::newRow("to 30 pixels snaps shut") << -195 << 0;
        QTest::newRow("past the top") << -400 << 0;
        QTest::newRow("output keeps 30 pixels") << 400 << 446 - 25 - 30;
    }
    void splitterResizesTheEditorWithinItsLimits() {
        QFETCH(int, drag);
        QFETCH(int, editorHeight);
        dragSplitter(drag);
        QCOMPARE(MainForm->Memo->height(), editorHeight);
        QCOMPARE(MainForm->Splitter1->y(), editorHeight);
        // The output pane gets whatever editor and bar leave, so the three heights always add up
        // to 446.
        QCOMPARE(MainForm->MemoEncode->height(), 446 - 25 - editorHeight);
    }

    // The drag sets the editor's height before the window shrinks, and that height must survive:
    // the window stops shrinking sooner for a taller editor.
    void shrinkingKeepsTheEditorTheSplitterAndThirtyPixelsOfOutput_data() {
        QTest::addColumn<int>("drag");
        QTest::addColumn<int>("editorHeight");
        QTest::newRow("as designed") << 0 << 225;
        QTest::newRow("taller editor") << 100 << 325;
        QTest::newRow("editor snapped shut") << -400 << 0;
        QTest::newRow("tallest editor") << 400 << 446 - 25 - 30;
    }
    void shrinkingKeepsTheEditorTheSplitterAndThirtyPixelsOfOutput() {
        QFETCH(int, drag);
        QFETCH(int, editorHeight);
        dragSplitter(drag);
        // Asks for far less than the window can do with, so it ends at its smallest allowed size.
        MainForm->resize(10, 10);
        MainForm->layout()->activate();
        MainForm->Panel2->client()->layout()->activate();
        QCOMPARE(MainForm->Memo->height(), editorHeight);
        QCOMPARE(MainForm->Splitter1->geometry(), QRect(0, editorHeight, MainForm->Memo->width(), 25));
        QCOMPARE(MainForm->MemoEncode->height(), MainForm->height() - 25 - editorHeight);
        QVERIFY(MainForm->MemoEncode->height() >= 30);
        QCOMPARE(MainForm->Panel1->width(), 184);
        QVERIFY(MainForm->Memo->width() >= MainForm->Memo->minimumSizeHint().width());
        // Every button of the tool panel stays whole in view; the window gets as low as the text area and
        // those buttons let it.
        QWidget* tools = MainForm->Panel1->client();
        // The part of the tool panel that lies within the window, in the panel's own coordinates,
        // which are also those of the buttons' geometry.
        const QRect inView = tools->rect() & QRect(tools->mapFrom(MainForm, QPoint(0, 0)), MainForm->size());
        int lowestButton = 0;
        // The loop variable hides the helper button() inside this loop.
        for (QAbstractButton* button : tools->findChildren<QAbstractButton*>()) {
            QVERIFY2(inView.contains(button->geometry()), qPrintable(button->objectName()));
            lowestButton =
                std::max(lowestButton, tools->mapTo(MainForm, button->geometry().bottomLeft()).y());
        }
        // Either the text area or the lowest button decides how low the window gets. The tallest
        // editor needs 391 + 25 + 30 = 446, the designed height, so that window gets no lower at
        // all; where the buttons decide, it only has to become lower than designed.
        const int textAreaNeeds = editorHeight + 25 + 30;
        if (textAreaNeeds > lowestButton)
            QCOMPARE(MainForm->height(), textAreaNeeds);
        else
            QVERIFY(MainForm->height() < 446);
    }

    // The window grows by 200 pixels each way. The tool panel keeps its width and moves to 966 -
    // 184 = 782; of the added height, editor and bar take none, so the output grows from 196 to
    // 396. The buttons stay where they were in the panel.
    void resizingGivesTheTextAreaTheExtraSpace() {
        MainForm->resize(966, 646);
        MainForm->layout()->activate();
        MainForm->Panel2->client()->layout()->activate();
        QCOMPARE(MainForm->Panel1->geometry(), QRect(782, 0, 184, 646));
        QCOMPARE(MainForm->Memo->geometry(), QRect(0, 0, 782, 225));
        QCOMPARE(MainForm->Splitter1->width(), 782);
        QCOMPARE(MainForm->MemoEncode->geometry(), QRect(0, 250, 782, 396));
        QCOMPARE(MainForm->OKButton->geometry(), QRect(16, 400, 73, 25));
    }

    void aboutButtonOpensTheSameBoxModally() {
        // Null until the timer finds an about box, so a box that never opened fails the comparison
        // at the end.
        TAboutForm* seen[2] = {};
        for (TAboutForm*& box : seen) {
            // Set before the click for the same reason as with the message box: the modal loop
            // runs inside click(), which returns once the close button has been pressed. The
            // captured reference is still valid then, as the loop round is not over.
            QTimer::singleShot(0, [&box] {
                box = qobject_cast<TAboutForm*>(QApplication::activeModalWidget());
                if (box)
                    box->CloseButton->click();
            });
            MainForm->AboutButton->click();
        }
        // Both clicks have to show the one form made in init(), not a new box each time.
        QCOMPARE(seen[0], AboutForm);
        QCOMPARE(seen[1], AboutForm);
        QVERIFY(!AboutForm->isVisible());
    }
};

KELVANE_GUI_TEST_MAIN(MainFormTest)
#include "MainFormTest.moc"
