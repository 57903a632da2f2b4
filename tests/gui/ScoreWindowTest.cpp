// 乐谱: the score window follows the editor's caret, puts the caret on the token of a note clicked, and
// lights the note that sounds while 试听 plays, keeping it in view.
#include "ContextMenus.h"
#include "GuiTestMain.h"
#include "LatinWords.h"
#include "RecordingOutput.h"
#include "TMainForm.h"
#include "TestFiles.h"

#include "kelvane/score/ScoreLayout.h"

#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>

// Each test types a tune into the main window's editor, opens the score beside it and compares the
// two. Follower holds the laid-out score and its settings, Pages draws it and answers for the
// caret's note, the sounding note and the place of each note, and Scroll is the view around it.
// Notes are numbered from 0, with -1 for none.
class ScoreWindowTest : public QObject {
    Q_OBJECT

    RecordingDesktop* desktop = nullptr;
    // Takes the sound as a device would, at the pace it plays, so that 试听 plays without a loudspeaker.
    RecordingOutput* audio = nullptr;

    // Triggers the same action as the menu entry, then lays the score out at once instead of after
    // the typing pause, so that tests can read the layout straight away. Call it after typeTune
    // for a layout of the typed text.
    ScoreWindow* openScore() {
        MainForm->ScoreAction->trigger();
        ScoreWindow* score = MainForm->Score;
        if (score)
            score->Follower->layOutNow();
        return score;
    }

    // The editor holds the text with the caret where the user puts it.
    void typeTune(const QString& text) {
        // Switched off before the text is set, so that setting it already leaves the caret alone.
        MainForm->FollowEndAction->setChecked(false);
        MainForm->Memo->SetText(text);
    }

    // Tunes with a place for the caret and the note it stands in; a click on that note's digit puts the
    // caret there when the place is the note's own token.
    static void addTunes(bool clickable) {
        struct Tune {
            const char* name;
            QString text;
            QString caretBefore; // the caret goes before the first of these
            int note;
            bool onItsToken;
        };
        // Marks and other text do not count as notes: the "~" after " 1, -," still belongs to note
        // 0. The last tunes test positions, which the editor counts in UTF-16 units. The character
        // beyond the BMP takes two, so the "2" of its tune stands at 8. Counting characters would
        // give 7, and counting UTF-8 bytes 10.
        const Tune tunes[] = {
            {"on a note", QStringLiteral(" 1, 2, 3, 4,"), QStringLiteral("3"), 2, true},
            {"on a mark after a note", QStringLiteral(" 1, -, ~, 2,"), QStringLiteral("~"), 0, false},
            {"after a bar line", QStringLiteral(" 1, 2,|\r\n 3, 4,"), QStringLiteral("4"), 3, true},
            {"after Chinese text", QStringLiteral(" 中文, 1, 2,"), QStringLiteral("2"), 1, true},
            {"after a character beyond the BMP", QStringLiteral(" \U0001F3B5, 1, 2,"), QStringLiteral("2"), 1,
             true},
            {"before the first note", QStringLiteral("  1, 2,"), QStringLiteral(" "), -1, false},
        };
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caretBefore");
        QTest::addColumn<int>("note");
        // With clickable set, the two tunes whose caret is not on a note's own token are left out,
        // as a click on the digit could not lead back to that place.
        for (const Tune& tune : tunes)
            if (tune.onItsToken || !clickable)
                QTest::newRow(tune.name) << tune.text << tune.caretBefore << tune.note;
    }

    // textCursor() returns a copy, so the moved cursor has to be set again to take effect.
    void putCaret(int position) {
        QTextCursor cursor = MainForm->Memo->textCursor();
        cursor.setPosition(position);
        MainForm->Memo->setTextCursor(cursor);
    }

private slots:
    void init() {
        desktop = new RecordingDesktop;
        audio = new RecordingOutput;
        // The lit note is meant to follow the sound, so the output must take time over it. Taken
        // at once, a tune would be over before a test could look.
        audio->realTime = true;
        MainForm = new TMainForm;
        showActive(MainForm);
    }
    void cleanup() {
        // The form goes first, since an output it has open still writes to audio's log as it
        // closes.
        delete MainForm;
        delete audio;
        delete desktop;
    }

    void opensWithF7AndFromTheEditorsMenu() {
        // Taken before the score opens, for the comparison at the end.
        const QRect editor = MainForm->Memo->geometry(), tools = MainForm->Panel1->geometry();
        QTest::keyClick(MainForm->Memo, Qt::Key_F7);
        QVERIFY(MainForm->Score);
        QVERIFY(MainForm->Score->isVisible());
        QVERIFY(MainForm->Score->isWindow());
        // Hidden again, so that the visible window at the end is the menu's doing and not left
        // over from F7.
        MainForm->Score->hide();
        withContextMenu(MainForm->Memo->viewport(), [](QMenu* menu) {
            QAction* score = entry(menu, QStringLiteral("乐谱"));
            QVERIFY(score);
            QCOMPARE(score->shortcut(), QKeySequence(Qt::Key_F7));
            score->trigger();
        });
        QVERIFY(MainForm->Score->isVisible());
        // The main window is laid out as before.
        QCOMPARE(MainForm->Memo->geometry(), editor);
        QCOMPARE(MainForm->Panel1->geometry(), tools);
    }

    void followsTheCaret_data() { addTunes(false); }
    void followsTheCaret() {
        QFETCH(QString, text);
        QFETCH(QString, caretBefore);
        QFETCH(int, note);
        typeTune(text);
        ScoreWindow* score = openScore();
        // indexOf finds the first match, so each tune's mark must not occur earlier in its text.
        putCaret(MainForm->Memo->toPlainText().indexOf(caretBefore));
        QCOMPARE(score->Pages->caretNote(), note);
        // A note under the caret also needs a place on the page, or there would be nothing to
        // highlight.
        if (note >= 0)
            QVERIFY(!score->Pages->noteRect(note).isEmpty());
    }

    void followsTheTextOnceTheTypingPauses() {
        typeTune(QStringLiteral(" 1, 2,"));
        ScoreWindow* score = openScore();
        QCOMPARE(score->Follower->layout()->notes, 2u);
        // The text goes in at the caret and leaves it behind the last token, so the caret's note
        // becomes 3, the fourth.
        MainForm->Memo->InsertText(QStringLiteral(" 3, 4,"));
        // Unlike openScore, this does not force the layout, so it passes once the follower has
        // caught up by itself.
        QTRY_COMPARE(score->Follower->layout()->notes, 4u);
        QCOMPARE(score->Pages->caretNote(), 3);
    }

    void aClickPutsTheCaretOnTheNotesToken_data() { addTunes(true); }
    void aClickPutsTheCaretOnTheNotesToken() {
        QFETCH(QString, text);
        QFETCH(QString, caretBefore);
        QFETCH(int, note);
        typeTune(text);
        ScoreWindow* score = openScore();
        // The caret is parked at the start, away from the tokens to be clicked, so that the click
        // has to move it.
        putCaret(0);
        score->activateWindow();
        // Focus passes between windows as a user sees it just when one of them is active, and the
        // last check depends on that.
        QTRY_VERIFY(score->isActiveWindow());
        const QRect digit = score->Pages->noteRect(note);
        // Brings the digit into the view, so that the click lands on a part of the page that a
        // user could reach.
        score->Scroll->ensureVisible(digit.center().x(), digit.center().y());
        QTest::mouseClick(score->Pages, Qt::LeftButton, {}, digit.center());
        QCOMPARE(MainForm->Memo->textCursor().position(), MainForm->Memo->toPlainText().indexOf(caretBefore));
        QCOMPARE(score->Pages->caretNote(), note);
        // The keyboard goes back to the editor, so typing can go on at the note just clicked.
        // Activating another window takes a moment, hence the wait.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(MainForm->Memo));
    }

    void aClickOnADashPutsTheCaretOnItsMark() {
        typeTune(QStringLiteral(" 5, -,"));
        ScoreWindow* score = openScore();
        putCaret(0);
        const kelvane::score::ScorePage& page = score->Follower->layout()->pages.at(0);
        // Finds the first glyph whose kind is Dash. Its box is in the page's own units, which
        // widgetPoint turns into pixels of the widget for page 0.
        const auto dash =
            std::ranges::find(page.glyphs, kelvane::score::GlyphKind::Dash, &kelvane::score::Glyph::kind);
        QVERIFY(dash != page.glyphs.end());
        const QPoint at = score->Pages->widgetPoint(0, dash->box.centreX(), dash->box.centreY()).toPoint();
        QTest::mouseClick(score->Pages, Qt::LeftButton, {}, at);
        // In " 5, -," the dash is at 4. Landing on its note instead would give 1.
        QCOMPARE(MainForm->Memo->textCursor().position(), MainForm->Memo->toPlainText().indexOf(u'-'));
    }

    void aFaultyTokenIsRedWhereItStandsAndTheRestTypesets() {
        typeTune(QStringLiteral(" 1, 9, 2,"));
        ScoreWindow* score = openScore();
        const kelvane::score::ScoreLayout& layout = *score->Follower->layout();
        QVERIFY(layout.hasFaults);
        // The 9 is not counted, so the 2 behind it is note 1.
        QCOMPARE(layout.notes, 2u);
        QVERIFY(score->StatusLabel->text().contains(QStringLiteral("红色")));
        // Between the two notes the page shows red ink, and only there.
        const QRect first = score->Pages->noteRect(0), second = score->Pages->noteRect(1);
        const QImage shown = score->Pages->grab().toImage();
        const auto redIn = [&](const QRect& area) {
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x) {
                    // grab() gives device pixels, while the areas are in widget pixels. On a
                    // screen scaled by 2, x = 10 in a page 200 wide is read at 10 * 400 / 200 =
                    // 20.
                    const QColor pixel = shown.pixelColor(x * shown.width() / score->Pages->width(),
                                                          y * shown.height() / score->Pages->height());
                    // The bounds leave room for smoothed edges. White paper fails on green and
                    // blue, black ink on red.
                    if (pixel.red() > 150 && pixel.green() < 80 && pixel.blue() < 80)
                        return true;
                }
            return false;
        };
        // The strip runs from just right of the first note to just left of the second, at the
        // first one's height, so both notes must stand in one system.
        QVERIFY(
            redIn(QRect(QPoint(first.right() + 1, first.top()), QPoint(second.left() - 1, first.bottom()))));
        QVERIFY(!redIn(first));
        QVERIFY(!redIn(second));
    }

    void exportIsRefusedWhileTheScoreHasFaults() {
        typeTune(QStringLiteral(" 1, 9,"));
        ScoreWindow* score = openScore();
        score->ExportButton->click();
        // The refusal has to come before a file name is asked for, and be explained by one
        // message.
        QCOMPARE(desktop->requestsOf("save file").size(), 0);
        QCOMPARE(desktop->requestsOf("message").size(), 1);
    }

    void exportOffersTheTunesNameAndWritesAPdf() {
        QTemporaryDir folder;
        const QString tune = folder.filePath(QStringLiteral("two-tigers.txt"));
        writeBytes(tune, " 1, 2, 3, 1,| 1, 2, 3, 1,|");
        desktop->fileNames << QString();
        MainForm->openFile(tune);
        // Waits for the text, so that the score is not laid out before the file has arrived in the
        // editor.
        QTRY_COMPARE(MainForm->Memo->Text(), QStringLiteral(" 1, 2, 3, 1,| 1, 2, 3, 1,|"));
        ScoreWindow* score = openScore();
        QCOMPARE(score->windowTitle(), QStringLiteral("乐谱 — two-tigers"));
        const QString pdf = folder.filePath(QStringLiteral("two-tigers.pdf"));
        // Assigning replaces the whole list, so an answer still left from opening the tune cannot
        // be handed to the export's dialog.
        desktop->fileNames = {pdf};
        score->ExportButton->click();
        const QList<RecordingDesktop::Request> asked = desktop->requestsOf("save file");
        QCOMPARE(asked.size(), 1);
        // The dialog starts from the tune's own folder and name, with the ending changed to .pdf.
        QCOMPARE(asked[0].text, pdf);
        // A PDF file begins with these characters, so an empty file or one in another format
        // fails.
        QVERIFY(contentsOf(pdf).startsWith("%PDF-"));
        QCOMPARE(desktop->requestsOf("message").size(), 0);
    }

    void theSoundingNoteIsLitWhilePreviewPlays() {
        MainForm->PreviewSettings->setOptions({0, 2, 1200}); // a quarter lasts 50 ms
        typeTune(QStringLiteral(" 1, 2, 3, 4, 5, 6, 7, .1, .2, .3,"));
        ScoreWindow* score = openScore();
        QCOMPARE(score->Pages->soundingNote(), -1);
        MainForm->PreviewButton->click();
        QVERIFY(MainForm->Preview->isPlaying());
        // The first note lights within the click itself, without waiting for the event loop.
        QCOMPARE(score->Pages->soundingNote(), 0);
        // Note 4 begins after four quarters, about 200 ms in, so the limit of 3 seconds leaves
        // room for a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(score->Pages->soundingNote() >= 4, 3000);
        // The note lit is the one the preview plays at that moment, give or take the one before it.
        const int lit = score->Pages->soundingNote();
        // The window and the preview are read one after the other and a note may change in
        // between, so neighbours are accepted.
        QVERIFY(std::abs(MainForm->Preview->soundingNote() - lit) <= 1);
        MainForm->PreviewButton->click();
        // Stopping puts the light out at once rather than leaving it on the last note.
        QCOMPARE(score->Pages->soundingNote(), -1);
    }

    void theSoundingNoteIsKeptInView() {
        MainForm->PreviewSettings->setOptions({0, 2, 1200}); // a sixteenth lasts 12.5 ms
        QString tune;
        // Forty bars of eight make 320 notes, 4 seconds of sound at 12.5 ms each. Note 150 comes
        // after about 1.9 seconds, well before the end and within the limit below.
        for (int bar = 0; bar < 40; ++bar)
            tune += QStringLiteral(" 1__, 2__, 3__, 4__, 5__, 6__, 7__, .1__,|");
        typeTune(tune);
        ScoreWindow* score = openScore();
        score->zoomBy(5); // large, so that the view holds a few systems only
        MainForm->PreviewButton->click();
        QTRY_VERIFY_WITH_TIMEOUT(score->Pages->soundingNote() >= 150, 5000);
        const QRect lit = score->Pages->noteRect(score->Pages->soundingNote());
        // The page moves under the view, so its position turns negative as it scrolls. At (0,
        // -300) in a view 400 high, rows 300 to 699 of the page are seen. noteRect uses the same
        // coordinates, which allows the comparison.
        const QRect inView(-score->Pages->pos(), score->Scroll->viewport()->size());
        QVERIFY2(inView.intersects(lit), "the sounding note is out of view");
        // Rules out a page so small that the note would be in view without scrolling.
        QVERIFY(score->Scroll->verticalScrollBar()->value() > 0);
        MainForm->PreviewButton->click();
    }

    void zoomsWithTheKeysAndTheWheel() {
        typeTune(QStringLiteral(" 1, 2,"));
        ScoreWindow* score = openScore();
        score->activateWindow();
        QTRY_VERIFY(score->isActiveWindow());
        const QString fitting = score->ZoomLabel->text();
        const QSize fitted = score->Pages->size();
        QTest::keyClick(score, Qt::Key_Plus, Qt::ControlModifier);
        QVERIFY(score->Pages->width() > fitted.width());
        // One step down must undo one step up exactly, as the label is compared with the text it
        // had at first.
        QTest::keyClick(score, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(score->ZoomLabel->text(), fitting);
        QTest::keyClick(score, Qt::Key_Minus, Qt::ControlModifier);
        QVERIFY(score->Pages->width() < fitted.width());
        // An angle of 120 is one notch of a usual wheel, turned away from the user. With Ctrl held
        // it has to act as one step of zoom.
        QWheelEvent wheel(QPointF(10, 10), score->Pages->mapToGlobal(QPointF(10, 10)), {}, {0, 120},
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(score->Pages, &wheel);
        // The page stood one step below the fitted size, so one notch brings back both label and
        // size.
        QCOMPARE(score->ZoomLabel->text(), fitting);
        QCOMPARE(score->Pages->size(), fitted);
    }

    void thePageFitsTheViewUntilTheUserZooms() {
        ScoreWindow* score = openScore();
        // No zoom has been chosen yet, so the page has to take on the new width by itself.
        score->resize(500, 400);
        // The page's width, with its margins of the desk, is the view's, give or take a pixel's rounding.
        QTRY_VERIFY(std::abs(score->Pages->width() - score->Scroll->viewport()->width()) <= 2);
        QVERIFY(score->ZoomLabel->text() != QStringLiteral("100%"));
        // From here on the size is the user's, and resizing the window must leave it alone.
        score->zoomBy(1);
        const QSize zoomed = score->Pages->size();
        score->resize(700, 400);
        // Without this wait the sizes could be compared before the resize has reached the view,
        // and would match whatever the code did.
        QTRY_VERIFY(score->Scroll->viewport()->width() > 600);
        QCOMPARE(score->Pages->size(), zoomed);
    }

    void theMeterIsTheTextsOrTheOneChosen() {
        typeTune(QStringLiteral(" 1, 2, 3,| 4, 5, 6,|"));
        ScoreWindow* score = openScore();
        // Three quarters to each bar line give 3/4, with nothing chosen in the box.
        QCOMPARE(score->Follower->layout()->meter->text(), std::string("3/4"));
        score->MeterBox->setCurrentText(QStringLiteral("6/8"));
        // The choice overrides the bars in the text, and the layout is new as soon as the box has
        // changed.
        QCOMPARE(score->Follower->layout()->meter->text(), std::string("6/8"));
    }

    void titleKeyAndSpeedComeFromTheTuneAndThePreviewSettings() {
        typeTune(QStringLiteral(" 1,"));
        ScoreWindow* score = openScore();
        // The options are changed while the score is open, so they must reach it without
        // reopening. The first is compared with the key and the third with the speed.
        MainForm->PreviewSettings->setOptions({7, 2, 96});
        QCOMPARE(score->Follower->settings().key, 7);
        QCOMPARE(score->Follower->settings().speed, 96);
        // No file has been opened, so the title is empty and the window's caption goes without the
        // dash and name.
        QCOMPARE(score->Follower->settings().title, std::string());
        QCOMPARE(score->windowTitle(), QStringLiteral("乐谱"));
    }

    void speaksChinese() {
        ScoreWindow* score = openScore();
        QStringList texts;
        for (const QLabel* label : score->findChildren<QLabel*>())
            texts << label->text() << label->toolTip();
        // Tooltips and hidden buttons are gathered too, so a text that appears later is checked as
        // well.
        for (const QAbstractButton* button : score->findChildren<QAbstractButton*>())
            texts << button->text() << button->toolTip();
        for (int i = 0; i < score->MeterBox->count(); ++i)
            texts << score->MeterBox->itemText(i);
        texts << score->MeterBox->toolTip() << score->windowTitle();
        // Names of formats and of a key stay in Latin letters in Chinese texts, so these are let
        // through.
        const QStringList names = {"PDF", "SVG", "PNG", "Ctrl"};
        for (const QString& text : texts)
            QVERIFY2(latinWordsIn(text, names).isEmpty(), qPrintable(text));
    }
};

KELVANE_GUI_TEST_MAIN(ScoreWindowTest)
#include "ScoreWindowTest.moc"
