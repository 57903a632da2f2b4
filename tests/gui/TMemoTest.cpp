#include "TMemo.h"
#include "GuiTestMain.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>

using toolkit::TMemo;

class TMemoTest : public QObject {
    Q_OBJECT

private slots:
    void setTextNormalisesLineBreaks_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("text");
        QTest::newRow("lone LF") << "a\nb"
                                 << "a\r\nb";
        QTest::newRow("lone CR") << "a\rb"
                                 << "a\r\nb";
        QTest::newRow("CR LF stays") << "a\r\nb"
                                     << "a\r\nb";
        QTest::newRow("LF CR is two breaks") << "\n\r"
                                             << "\r\n\r\n";
        QTest::newRow("final break kept") << " 1,\r\n"
                                          << " 1,\r\n";
        QTest::newRow("empty") << ""
                               << "";
    }
    void setTextNormalisesLineBreaks() {
        QFETCH(QString, given);
        QFETCH(QString, text);
        TMemo memo;
        memo.SetText(QStringLiteral("x"));
        QSignalSpy changes(&memo, &TMemo::Change);
        memo.SetText(given);
        QCOMPARE(memo.Text(), text);
        QCOMPARE(changes.count(), 1);
    }

    void settingTheSameTextChangesNothing() {
        TMemo memo;
        memo.SetText(QStringLiteral(" 1,\r\n 2,"));
        QSignalSpy changes(&memo, &TMemo::Change);
        memo.SetText(QStringLiteral(" 1,\n 2,"));
        QCOMPARE(changes.count(), 0);
        memo.SetText(QStringLiteral(" 1,\r\n 2, 3,"));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(memo.Text(), QStringLiteral(" 1,\r\n 2, 3,"));
    }

    void typingRaisesOneChangePerKey() {
        TMemo memo;
        QSignalSpy changes(&memo, &TMemo::Change);
        QTest::keyClicks(&memo, QStringLiteral("5,"));
        QTest::keyClick(&memo, Qt::Key_Return);
        QCOMPARE(changes.count(), 3);
        QCOMPARE(memo.Text(), QStringLiteral("5,\r\n"));
    }

    void lineCountLeavesOutAnEmptyLastLine_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("one line") << "abc" << 1;
        QTest::newRow("one line and a break") << "abc\r\n" << 1;
        QTest::newRow("two lines") << "a\r\nb" << 2;
        QTest::newRow("empty line between") << "a\r\n\r\nb" << 3;
        QTest::newRow("two breaks at the end") << "a\r\n\r\n" << 2;
    }
    void lineCountLeavesOutAnEmptyLastLine() {
        QFETCH(QString, text);
        QFETCH(int, lines);
        TMemo memo;
        memo.SetText(text);
        QCOMPARE(memo.LineCount(), lines);
    }

    void offsetsCountLineBreaksAsTwoCharacters() {
        TMemo memo;
        memo.SetText(QStringLiteral("ab\r\ncd\r\nef"));
        memo.SetSelStart(4);
        QCOMPARE(memo.SelStart(), 4);
        QCOMPARE(memo.textCursor().block().text(), QStringLiteral("cd"));
        QCOMPARE(memo.LineIndex(-1), 4);
        memo.SetSelStart(9);
        QCOMPARE(memo.SelStart(), 9);
        QCOMPARE(memo.LineIndex(-1), 8);
        memo.SetSelStart(1000);
        QCOMPARE(memo.SelStart(), 10);
        memo.SetSelStart(0);
        QCOMPARE(memo.LineIndex(-1), 0);
    }

    void settingTheCaretDoesNotScroll() {
        TMemo memo;
        memo.resize(200, 120);
        memo.show();
        QString text;
        for (int line = 0; line < 60; ++line)
            text += QStringLiteral(" %1,\r\n").arg(line % 7 + 1);
        memo.SetText(text);
        const int top = memo.verticalScrollBar()->value();
        memo.SetSelStart(static_cast<int>(text.size()));
        QCOMPARE(memo.verticalScrollBar()->value(), top);
    }

    void scrollStopsWithTheLastLineOnTop() {
        TMemo memo;
        memo.resize(200, 120);
        memo.show();
        QString text;
        for (int line = 0; line < 50; ++line)
            text += QStringLiteral("line %1\r\n").arg(line);
        text += QStringLiteral("last");
        memo.SetText(text);
        QSignalSpy requests(&memo, &TMemo::scrollRequested);
        memo.LineScroll(0, 1000);
        QCOMPARE(memo.verticalScrollBar()->value(), 50);
        memo.LineScroll(0, -10);
        QCOMPARE(memo.verticalScrollBar()->value(), 40);
        QCOMPARE(requests.count(), 2);
        QCOMPARE(requests.first(), (QList<QVariant>{0, 1000}));
    }

    void scrollsRightByCharacterWidths() {
        TMemo memo;
        memo.resize(200, 120);
        memo.show();
        memo.SetText(QString(400, u'x'));
        memo.LineScroll(5, 0);
        QCOMPARE(memo.horizontalScrollBar()->value(), 5 * memo.fontMetrics().horizontalAdvance(u'0'));
        memo.LineScroll(100000, 0);
        QCOMPARE(memo.horizontalScrollBar()->value(), memo.horizontalScrollBar()->maximum());
    }
};

KELVANE_GUI_TEST_MAIN(TMemoTest)
#include "TMemoTest.moc"
