// The editor's marks under faulty notation, the tooltips that say why, and the convert button's tooltip
// with the tune's size.
#include "GuiTestMain.h"
#include "TMainForm.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QToolTip>

#include <algorithm>
#include <functional>

namespace {

QString repeated(const QString& piece, int times) {
    QString text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Each note is three characters, so n notes fill 3n columns. After notes(2047), which ends at
// column 6141, the digit of a following " 5," stands at column 6143.
QString notes(int count) { return repeated(QStringLiteral(" 1,"), count); }

toolkit::TMemo* editor() { return MainForm->Memo; }

// Style and colour must both match, so a wave in another colour or a straight red line counts as a
// different kind of mark.
bool isWavyRed(const QTextEdit::ExtraSelection& mark) {
    return mark.format.underlineStyle() == QTextCharFormat::WaveUnderline &&
           mark.format.underlineColor() == QColor(Qt::red);
}

// The red wavy underlines in the editor.
QList<QTextEdit::ExtraSelection> wavyMarks() {
    QList<QTextEdit::ExtraSelection> marks;
    for (const QTextEdit::ExtraSelection& mark : editor()->extraSelections())
        if (isWavyRed(mark))
            marks.append(mark);
    return marks;
}

QStringList markedTexts() {
    QStringList texts;
    for (const QTextEdit::ExtraSelection& mark : wavyMarks())
        texts.append(mark.cursor.selectedText());
    return texts;
}

// The marks that look unlike the red wave of a fault, and stand out from the text all the same.
QStringList otherMarks() {
    // A mark counts here only if it has both an underline and a background. A selection with just
    // one of the two is passed over, as are the red waves.
    QStringList texts;
    for (const QTextEdit::ExtraSelection& mark : editor()->extraSelections())
        if (!isWavyRed(mark) && mark.format.underlineStyle() != QTextCharFormat::NoUnderline &&
            mark.format.background().style() != Qt::NoBrush)
            texts.append(mark.cursor.selectedText());
    return texts;
}

// Where the selected characters are drawn in the editor's viewport.
QRect drawnAt(const QTextCursor& selection) {
    // cursorRect gives the caret's rectangle in viewport coordinates, so the result holds only for
    // the current scroll position. Uniting the carets before the first and after the last
    // character covers a selection that stays on one line.
    QTextCursor start = selection, end = selection;
    start.setPosition(selection.selectionStart());
    end.setPosition(selection.selectionEnd());
    return editor()->cursorRect(start).united(editor()->cursorRect(end));
}

// The tooltip that comes up when the mouse rests on the character at the document position.
QString tipOver(int position) {
    QTextCursor at(editor()->document());
    at.setPosition(position);
    const QRect caret = editor()->cursorRect(at);
    // The caret stands on the border between two characters. Two pixels to its right, at half its
    // height, the point falls on the character that follows the position, not on the one before.
    const QPoint point(caret.x() + 2, caret.center().y());
    QHelpEvent hover(QEvent::ToolTip, point, editor()->viewport()->mapToGlobal(point));
    // sendEvent delivers the event before it returns, so the tooltip can be read on the next line.
    // The position must be inside the current view, because nothing here scrolls to it.
    QApplication::sendEvent(editor()->viewport(), &hover);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

struct SeenMark {
    QString text;
    QString tipAtStart;
    QString tipAtEnd;
};

// Every mark the user meets panning the view over the whole text, in the order of the text, with the
// tooltips its first and last characters show.
QList<SeenMark> marksAcrossTheText() {
    // Keyed by start position, the map gives the marks in text order and keeps one entry for a
    // mark that is met at several scroll positions.
    QMap<int, SeenMark> seen;
    QScrollBar* down = editor()->verticalScrollBar();
    QScrollBar* across = editor()->horizontalScrollBar();
    const auto pan = [](QScrollBar* bar, const std::function<void()>& look) {
        // Steps of half a page make neighbouring views overlap, so a mark cut by the edge of one
        // view is whole in another. With a maximum of 120 and a page of 100 the values are 0, 50,
        // 100 and 150; the scroll bar clamps the last to 120, so the end is looked at before the
        // loop returns. The lower bound of 1 keeps the loop moving when the page step is tiny.
        for (int value = bar->minimum();; value += std::max(1, bar->pageStep() / 2)) {
            bar->setValue(value);
            look();
            if (value >= bar->maximum())
                return;
        }
    };
    pan(down, [&] {
        pan(across, [&] {
            // The marks are read afresh at each stop, since the editor marks only the faults in
            // view and the list changes with scrolling.
            for (const QTextEdit::ExtraSelection& mark : wavyMarks()) {
                const int start = mark.cursor.selectionStart(), end = mark.cursor.selectionEnd();
                // A mark is taken only when it lies wholly in the viewport, because both its ends
                // are about to be hovered. The selection's end is the position after the last
                // character, hence end - 1.
                if (!seen.contains(start) && editor()->viewport()->rect().contains(drawnAt(mark.cursor)))
                    seen.insert(start, {mark.cursor.selectedText(), tipOver(start), tipOver(end - 1)});
            }
        });
    });
    return seen.values();
}

// Runs the check at once instead of waiting for the pause in typing, so callers can compare marks
// and tooltips straight away.
void typeAndPause(const QString& notation) {
    editor()->SetText(notation);
    MainForm->Marker->checkNow();
}

} // namespace

// Each test puts notation into the editor of a fresh main form and reads the result back as the
// user would meet it: the extra selections, the tooltips from simulated hovering and the convert
// button's tooltip. Most go through typeAndPause; the test of the typing pause sends real keys
// instead.
class NotationMarksTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test and each data row, so no text, speed or scroll position
    // carries over. The window has to be exposed first, because the helpers depend on the laid-out
    // viewport and its scroll bars.
    void init() {
        MainForm = new TMainForm;
        MainForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(MainForm));
    }
    void cleanup() {
        // Qt keeps one tooltip for the whole application, so it is dismissed along with the form
        // it was shown for.
        QToolTip::hideText();
        delete MainForm;
    }

    // The lists "marked" and "tips" run in parallel, in text order, with one tip for each mark.
    // Lines and columns in the tips count from 1: in "1, 2, 9, 3," the 9 has index 6 and so column
    // 7.
    void marksEveryFaultAndSaysWhy_data() {
        QTest::addColumn<QString>("notation");
        QTest::addColumn<QStringList>("marked");
        QTest::addColumn<QStringList>("tips");
        QTest::newRow("a digit that is no note")
            << "1, 2, 9, 3," << QStringList{"9"} << QStringList{"第 1 行第 7 列：“9” 不是音符（音符是 1–7）"};
        // The second comma is the one marked: it has index 3, column 4.
        QTest::newRow("two commas") << " 1,, 2," << QStringList{","}
                                    << QStringList{
                                           "第 1 行第 4 列：这个逗号前没有音符或记号（多了一个逗号？）"};
        // The mark spans the blank between the two notes, while the tip quotes the token with the
        // blank taken out.
        QTest::newRow("two notes without a comma")
            << " 1 2, 3," << QStringList{"1 2"}
            << QStringList{"第 1 行第 2 列：“12” 中间缺少逗号（每个音符、每个记号后面都要有逗号）"};
        QTest::newRow("a mark joined to its note")
            << " 4#, 5," << QStringList{"4#"}
            << QStringList{
                   "第 1 行第 2 列：“4#”：记号 - ~ 0 # (.) 要单独写在音符之后，用逗号隔开，如“4, #,”"};
        QTest::newRow("on the second line, counted in characters")
            << " 1,\r\n 中x, 2," << QStringList{"中x"}
            << QStringList{"第 2 行第 2 列：“中x” 含有简谱不用的字符"};
        // The tab belongs to the token, so the mark starts at column 1; a leading space would be
        // left out of it. The mark covers the real tab, and only the tip shows the symbol.
        QTest::newRow("a tab shown as its symbol")
            << "\t1," << QStringList{"\t1"} << QStringList{"第 1 行第 1 列：“␉1” 含有简谱不用的字符"};
        QTest::newRow("three underscores and both dots")
            << " 1___, .2., 3," << QStringList{"1___", ".2."}
            << QStringList{"第 1 行第 2 列：“1___” 的下划线太多（最多两条：_ 八分音符，__ 十六分音符）",
                           "第 1 行第 8 列：“.2.” 不能同时有高音点和低音点"};
        QTest::newRow("notation characters in no known order")
            << " (., 1," << QStringList{"(."}
            << QStringList{"第 1 行第 2 列：“(.” 不是音符或记号（音符如 1、1.、.1、1_、.1__）"};
        // The ~ is refused although a - stands between it and the rest, so the check has to
        // remember the rest across marks. The - and r_ are legal and stay unmarked.
        QTest::newRow("rests") << " r, -, ~, .r, r_," << QStringList{"~", ".r"}
                               << QStringList{
                                      "第 1 行第 8 列：“~” 不能用在休止符之后（休止符只能加 - 和 (.)）",
                                      "第 1 行第 11 列：“.r”：休止符不分高低音，不能加点"};
        // Each note past the limit gets its own mark and its own number, and the count runs on
        // across the line break.
        QTest::newRow("the 2048th and 2049th notes")
            << notes(2047) + " 5,\r\n 6," << QStringList{"5", "6"}
            << QStringList{"第 1 行第 6143 列：第 2048 个音符超出了播放器的上限（2047 个音符）",
                           "第 2 行第 2 列：第 2049 个音符超出了播放器的上限（2047 个音符）"};
        // Two thousand notes with four marks each: ten thousand legal tokens, within the note limit.
        QTest::newRow("after ten thousand legal tokens")
            << repeated(" 1, -, ~, #, (.),", 2000) + " 9," << QStringList{"9"}
            << QStringList{"第 1 行第 34002 列：“9” 不是音符（音符是 1–7）"};
        // The 9 would be a fault if a comma followed it. Without one it gets no red wave; the next
        // test covers the warning it gets instead.
        QTest::newRow("nothing after the last comma is read") << " 1, 9" << QStringList{} << QStringList{};
        QTest::newRow("a clean tune")
            << " 1, 2_, #, .3__, (.),|\r\n 4., -, 0," << QStringList{} << QStringList{};
    }
    void marksEveryFaultAndSaysWhy() {
        QFETCH(QString, notation);
        QFETCH(QStringList, marked);
        QFETCH(QStringList, tips);
        typeAndPause(notation);
        // The long rows need the panning: 2000 pieces of 17 characters put the 9 at column 34002,
        // far outside the first view.
        const QList<SeenMark> seen = marksAcrossTheText();
        // Comparing the sizes first keeps the indexing below in range, since a failed QCOMPARE
        // returns from the test. Each row must give as many tips as marked texts.
        QCOMPARE(seen.size(), marked.size());
        for (qsizetype i = 0; i < seen.size(); ++i) {
            QCOMPARE(seen[i].text, marked[i]);
            QCOMPARE(seen[i].tipAtStart, tips[i]);
            QCOMPARE(seen[i].tipAtEnd, tips[i]);
        }
    }

    // "faults" holds the red marks and "warned" the single token after the last comma, empty when
    // there is none. "sizeTip" is the convert button's tooltip, which carries the same warning on
    // a second line.
    void warnsOfATokenAfterTheLastComma_data() {
        QTest::addColumn<QString>("notation");
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<QString>("warned");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("sizeTip");
        // Shared by two rows, since the 3 stands at column 8 in both.
        const QString toldOf3 =
            QStringLiteral("注意：最后一个逗号之后的“3”不会被转换（第 1 行第 8 列，后面缺少逗号）");
        // Two quarter notes at 120 a minute play for a second.
        QTest::newRow("a last note without its comma")
            << " 1, 2, 3" << QStringList{} << "3"
            << "第 1 行第 8 列：“3” 后面没有逗号，不会被转换（每个音符、每个记号后面都要有逗号）"
            << "2 个音符，6 字节，0:01\n" + toldOf3;
        // The button counts one illegal token, the 9. The 3 without its comma is reported apart
        // and does not add to that number.
        QTest::newRow("after a fault")
            << " 1, 9, 3" << QStringList{"9"} << "3"
            << "第 1 行第 8 列：“3” 后面没有逗号，不会被转换（每个音符、每个记号后面都要有逗号）"
            << "有 1 处非法字符，无法转换（编辑器中以红色波浪线标出）\n" + toldOf3;
        QTest::newRow("on the next line, bar line and blanks around it")
            << " 1,\r\n | 5_ |" << QStringList{} << "5_"
            << "第 2 行第 4 列：“5_” 后面没有逗号，不会被转换（每个音符、每个记号后面都要有逗号）"
            << "1 个音符，4 字节，0:01\n注意：最后一个逗号之后的“5_”不会被转换（第 2 行第 4 "
               "列，后面缺少逗号）";
        // Bar lines, blanks and line breaks after the last comma are not tokens, so there is
        // neither a mark nor a warning line.
        QTest::newRow("layout after the last comma") << " 1, 2, |\r\n " << QStringList{} << ""
                                                     << ""
                                                     << "2 个音符，6 字节，0:01";
    }
    void warnsOfATokenAfterTheLastComma() {
        QFETCH(QString, notation);
        QFETCH(QStringList, faults);
        QFETCH(QString, warned);
        QFETCH(QString, tip);
        QFETCH(QString, sizeTip);
        typeAndPause(notation);
        QCOMPARE(markedTexts(), faults);
        QCOMPARE(otherMarks(), warned.isEmpty() ? QStringList{} : QStringList{warned});
        if (!warned.isEmpty()) {
            // The document counts a line break as one character, so the \r has to go before the
            // index serves as a position: in " 1,\r\n | 5_ |" the 5 moves from index 8 to 7. This
            // alters "notation" itself, which is harmless only because the text has already been
            // entered.
            const int at = static_cast<int>(notation.remove(u'\r').lastIndexOf(warned));
            QCOMPARE(tipOver(at), tip);
            QCOMPARE(tipOver(at + static_cast<int>(warned.size()) - 1), tip);
        }
        QCOMPARE(MainForm->OKButton->toolTip(), sizeTip);
    }

    // The token keeps its place while its comma comes and goes; its mark changes with it.
    void aTokenGivenOrDeprivedOfItsCommaChangesItsMark() {
        typeAndPause(QStringLiteral(" 1, x"));
        QCOMPARE(otherMarks(), QStringList{"x"});
        QVERIFY(markedTexts().isEmpty());
        typeAndPause(QStringLiteral(" 1, x,"));
        QCOMPARE(markedTexts(), QStringList{"x"});
        // Both kinds are checked after each change, so that an old mark left standing beside the
        // new one fails the test.
        QVERIFY(otherMarks().isEmpty());
        QCOMPARE(tipOver(4), QStringLiteral("第 1 行第 5 列：“x” 含有简谱不用的字符"));
        typeAndPause(QStringLiteral(" 1, x"));
        QCOMPARE(otherMarks(), QStringList{"x"});
        QVERIFY(markedTexts().isEmpty());
    }

    // Each converted note gives a pair of bytes, and 0x00,0x00 closes the array. Two pairs before
    // the closing one show that the 3 was dropped.
    void theConversionLeavesTheTokenOut() {
        typeAndPause(QStringLiteral(" 1, 2, 3"));
        MainForm->OKButton->click();
        QCOMPARE(MainForm->MemoEncode->Text(),
                 QStringLiteral("unsigned char code Music_Code[]={ 0x15,0x02, 0x16,0x02, 0x00,0x00 };"));
    }

    void legalTokensHaveNoTip() {
        typeAndPause(QStringLiteral(" 1, 9, 3,"));
        QCOMPARE(tipOver(4), QStringLiteral("第 1 行第 5 列：“9” 不是音符（音符是 1–7）"));
        // The tip of the 9 may linger briefly after Qt is told to hide it, so the comparison is
        // retried, hovering again each time, until no tip is visible.
        QTRY_COMPARE(tipOver(1), QString());
        QTRY_COMPARE(tipOver(7), QString());
    }

    void marksComeWhenTheTypingPauses() {
        editor()->setFocus();
        QTest::keyClicks(editor(), QStringLiteral(" 1, 9,"));
        // No marks may appear while the keys are still coming. This must be checked right after
        // typing, before anything runs the event loop long enough for the pause to pass.
        QVERIFY(markedTexts().isEmpty());
        QTRY_COMPARE(markedTexts(), QStringList{"9"});
        // Mended, the mark goes.
        QTest::keyClick(editor(), Qt::Key_Backspace);
        // The first backspace took the comma and this one takes the 9, leaving " 1, " for the new
        // note.
        QTest::keyClick(editor(), Qt::Key_Backspace);
        QTest::keyClicks(editor(), QStringLiteral("2,"));
        QTRY_VERIFY(markedTexts().isEmpty());
    }

    void marksFollowTheViewThroughALongTune_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("byKeys"); // the caret moves the view, or the scroll bar does
        QTest::newRow("many lines, scroll bar") << QStringLiteral(" 1, 9,\r\n") << false;
        QTest::newRow("many lines, caret") << QStringLiteral(" 1, 9,\r\n") << true;
        QTest::newRow("one line, scroll bar") << QStringLiteral(" 1, 9,") << false;
        QTest::newRow("one line, caret") << QStringLiteral(" 1, 9,") << true;
    }
    void marksFollowTheViewThroughALongTune() {
        QFETCH(QString, line);
        QFETCH(bool, byKeys);
        const int faults = 400;
        // Trimming removes the last line break, so the tune does not end in an empty line where no
        // fault could be in view.
        typeAndPause(repeated(line, faults).trimmed());
        editor()->setFocus();
        const bool manyLines = line.contains(u'\n');
        QScrollBar* scroll = manyLines ? editor()->verticalScrollBar() : editor()->horizontalScrollBar();
        const auto moveTo = [&](int step) {
            if (!byKeys)
                return scroll->setValue(scroll->maximum() * step / 2);
            // characterCount includes the closing paragraph separator, so one less is the last
            // position. The one-line tune has 2399 characters and a count of 2400: step 2 gives
            // position 2399, step 1 gives 1199, and step 0 would give -1 without the lower bound.
            const int position = editor()->document()->characterCount() * step / 2;
            editor()->SetSelStart(std::max(0, position - 1));
            editor()->ensureCursorVisible();
        };
        // The steps go to the end, the middle and the start, so the marks must follow the view
        // backwards too.
        for (const int step : {2, 1, 0}) {
            moveTo(step);
            // Every nine the view shows whole is marked, and nothing outside the view is.
            QList<int> marked;
            const QRect view = editor()->viewport()->rect();
            for (const QTextEdit::ExtraSelection& mark : wavyMarks()) {
                marked.append(mark.cursor.selectionStart());
                // Touching the view is enough here, since a mark cut by the edge is still partly
                // visible. The loop below asks for marks only on nines shown whole.
                QVERIFY(view.intersects(drawnAt(mark.cursor)));
            }
            // Fewer than 100 of the 400 faults may be marked, which rules out marking the whole
            // tune.
            QVERIFY(marked.size() < faults / 4);
            int shownWhole = 0;
            // Each search resumes after the previous hit, and a null cursor ends the loop. This
            // visits all the nines independently of the marks, so a missing mark is noticed.
            for (QTextCursor nine = editor()->document()->find(QStringLiteral("9")); !nine.isNull();
                 nine = editor()->document()->find(QStringLiteral("9"), nine)) {
                if (view.contains(drawnAt(nine))) {
                    QVERIFY(marked.contains(nine.selectionStart()));
                    ++shownWhole;
                }
            }
            // Without this, a view that showed no nine whole would pass with nothing checked.
            QVERIFY(shownWhole > 0);
        }
    }

    // The byte count is two for each note or rest plus two for the end of the array: 48 notes give
    // 98, and an empty tune still gives 2. Dots and dashes change the length in time but add no
    // bytes.
    void sizeTipTellsNotesBytesAndLength_data() {
        QTest::addColumn<QString>("notation");
        QTest::addColumn<int>("speed");
        QTest::addColumn<QString>("tip");
        QTest::newRow("empty") << QString() << 120 << QStringLiteral("0 个音符，2 字节，0:00");
        // 48 quarter notes at 120 a minute play for 24 seconds.
        QTest::newRow("48 quarters at 120") << notes(48) << 120 << QStringLiteral("48 个音符，98 字节，0:24");
        // Four half notes are eight quarters: eight seconds at 60.
        QTest::newRow("halves at 60")
            << repeated(QStringLiteral(" 5, -,"), 4) << 60 << QStringLiteral("4 个音符，10 字节，0:08");
        // A dotted quarter and an eighth make two quarters: ten pairs are 20 quarters, 40 seconds at 30.
        QTest::newRow("dotted rhythm at 30") << repeated(QStringLiteral(" 5, (.), 6_,"), 10) << 30
                                             << QStringLiteral("20 个音符，42 字节，0:40");
        // A quarter, a half rest and a quarter: four quarters, four seconds at 60. The player counts the
        // rest among its notes.
        QTest::newRow("a rest at 60")
            << QStringLiteral(" 1, r, -, 1,") << 60 << QStringLiteral("3 个音符，8 字节，0:04");
        // Sixteen whole notes at 16 a minute: four minutes.
        QTest::newRow("wholes at 16")
            << repeated(QStringLiteral(" 1, -, -,"), 16) << 16 << QStringLiteral("16 个音符，34 字节，4:00");
        // A dotted whole is six quarters: 600 of them at speed 1 are an hour.
        QTest::newRow("an hour at speed 1") << repeated(QStringLiteral(" 1, -, -, (.),"), 10) << 1
                                            << QStringLiteral("10 个音符，22 字节，1:00:00");
        QTest::newRow("past the limit")
            << notes(2050) << 120 << QStringLiteral("2050 个音符，超过播放器的上限（2047 个音符），无法转换");
        // The tune is also past the note limit, but illegal tokens take precedence: the tip names
        // only the two of them, 9 and x.
        QTest::newRow("illegal tokens")
            << QStringLiteral(" 1, 9, x,") + notes(3000) << 120
            << QStringLiteral("有 2 处非法字符，无法转换（编辑器中以红色波浪线标出）");
    }
    void sizeTipTellsNotesBytesAndLength() {
        QFETCH(QString, notation);
        QFETCH(int, speed);
        QFETCH(QString, tip);
        // The speed is set before the text is checked, so this covers the length worked out by the
        // check; the next test covers a later change of speed.
        MainForm->PreviewSettings->SpeedBox->setValue(speed);
        typeAndPause(notation);
        QCOMPARE(MainForm->OKButton->toolTip(), tip);
    }

    // Only the speed changes after the check, and the tooltip must be right at once, without
    // another check or a wait. The 48 quarters last 48 seconds at 60 and 12 at 240, while notes
    // and bytes stay the same.
    void sizeTipFollowsTheSpeed() {
        typeAndPause(notes(48));
        MainForm->PreviewSettings->SpeedBox->setValue(60);
        QCOMPARE(MainForm->OKButton->toolTip(), QStringLiteral("48 个音符，98 字节，0:48"));
        MainForm->PreviewSettings->SpeedBox->setValue(240);
        QCOMPARE(MainForm->OKButton->toolTip(), QStringLiteral("48 个音符，98 字节，0:12"));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the generated .moc has to be included
// after it.
KELVANE_GUI_TEST_MAIN(NotationMarksTest)
#include "NotationMarksTest.moc"
