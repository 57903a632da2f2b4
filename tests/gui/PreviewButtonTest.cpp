#include "GuiTestMain.h"
#include "RecordingOutput.h"
#include "TAboutForm.h"
#include "TMainForm.h"

#include "kelvane/encoding/NotationEncoder.h"
#include "kelvane/preview/TonbrekModel.h"
#include "kelvane/preview/ToneRenderer.h"

#include <QMenu>

class PreviewButtonTest : public QObject {
    Q_OBJECT

    RecordingDesktop* desktop = nullptr;
    RecordingOutput* audio = nullptr;

private slots:
    void init() {
        desktop = new RecordingDesktop;
        audio = new RecordingOutput;
        MainForm = new TMainForm;
        MainForm->show();
    }
    void cleanup() {
        // A write that is still held would keep its thread waiting, so it is let go before the
        // form is deleted. The form goes before audio because each open output keeps a reference
        // to audio and logs its closing there.
        audio->release();
        delete MainForm;
        delete audio;
        delete desktop;
    }

    void sitsRightOfTheDecimalBoxAndComesLastInTheTabOrder() {
        QCOMPARE(MainForm->PreviewButton->text(), QStringLiteral("试听"));
        QCOMPARE(MainForm->PreviewButton->parentWidget(), MainForm->CheckBox->parentWidget());
        // Positions are relative to the parent, which is why the shared parent is checked first.
        const QRect button = MainForm->PreviewButton->geometry();
        QVERIFY(button.left() > MainForm->CheckBox->geometry().right());
        QVERIFY(button.right() < MainForm->Panel1->client()->width());
        QVERIFY(button.bottom() < MainForm->OKButton->y());
        QVERIFY(button.top() > MainForm->findChild<QWidget*>("SpeedButton36")->geometry().bottom());
        MainForm->activateWindow();
        // A key press moves the focus as a user sees it just in an active window, and
        // focusWidget() is null without one.
        QVERIFY(QTest::qWaitForWindowActive(MainForm));
        MainForm->MemoEncode->setFocus();
        QTest::keyClick(MainForm->MemoEncode, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(MainForm->PreviewButton));
    }

    void playsTheTuneAsThePlayerWould() {
        const QString notation = QStringLiteral(" 1, 2_, ~, .3__, 0,|\r\n 5., #, -,");
        MainForm->Memo->SetText(notation);
        MainForm->PreviewButton->click();
        QCOMPARE(MainForm->PreviewButton->text(), QStringLiteral("停止"));
        // The output takes writes at once here, so the tune ends far sooner than it would sound.
        QTRY_VERIFY(!MainForm->Preview->isPlaying());
        QCOMPARE(MainForm->PreviewButton->text(), QStringLiteral("试听"));

        // The expected sound is built apart from the button, by encoding, modelling and rendering
        // the same text. The options {0, 2, 120} are those a fresh window must start with, since
        // the test sets none.
        kelvane::preview::ToneRenderer expected(
            kelvane::preview::modelTune(*kelvane::EncodeNotation(notation.toStdString()), {0, 2, 120}));
        std::vector<std::int16_t> samples(expected.totalSamples());
        expected.render(samples);
        QCOMPARE(audio->log().first(), QStringLiteral("open 44100"));
        // The recorder joins all writes into one run of samples, so the comparison does not depend
        // on how the sound was cut into blocks.
        QVERIFY(audio->samples() == samples);
        // The sample count over the rate gives seconds: 88200 samples would be 2.
        QCOMPARE(MainForm->Preview->heardSeconds(), double(samples.size()) / 44100);
        // Listening must leave both editors as they were and ask nothing of the desktop.
        QVERIFY(MainForm->MemoEncode->Text().isEmpty());
        QCOMPARE(MainForm->Memo->Text(), notation);
        QVERIFY(desktop->requests.isEmpty());
    }

    void aClickWhilePlayingStops() {
        // Holding the very first write keeps the tune from ending before the second click, which
        // would then start it again instead of stopping it.
        audio->holdFrom(1);
        MainForm->Memo->SetText(QStringLiteral(" 1, 2, 3,"));
        MainForm->PreviewButton->click();
        QTRY_VERIFY(audio->isHoldingAWrite());
        MainForm->PreviewButton->click();
        QVERIFY(!MainForm->Preview->isPlaying());
        QCOMPARE(MainForm->PreviewButton->text(), QStringLiteral("试听"));
        // The sound's thread is stuck in its write until this, so the "drop" can be awaited after
        // it and not before.
        audio->release();
        QTRY_VERIFY(audio->log().contains(QStringLiteral("drop")));
        MainForm->PreviewButton->click();
        // A second "open" shows that a stopped preview can be started again.
        QTRY_COMPARE(audio->log().count(QStringLiteral("open 44100")), 2);
    }

    void illegalNotationPlaysNothing() {
        MainForm->Memo->SetText(QStringLiteral(" 1, 8,"));
        MainForm->PreviewButton->click();
        QVERIFY(!MainForm->Preview->isPlaying());
        QCOMPARE(desktop->requests.size(), 1);
        QCOMPARE(desktop->requests[0].text, QStringLiteral("有非法字符，转换失败！"));
        // Anything the click had queued gets its turn here, so the empty log means more than that
        // nothing has happened yet.
        QCoreApplication::processEvents();
        QVERIFY(audio->log().isEmpty());
    }

    void withoutAnAudioDeviceItSaysSo() {
        // Set before the click, because it is read at the moment the output is opened.
        audio->available = false;
        MainForm->Memo->SetText(QStringLiteral(" 1,"));
        MainForm->PreviewButton->click();
        QTRY_COMPARE(desktop->requests.size(), 1);
        QCOMPARE(desktop->requests[0].text, QStringLiteral("没有可用的音频输出设备，无法试听。"));
        QVERIFY(!MainForm->Preview->isPlaying());
        QCOMPARE(MainForm->PreviewButton->text(), QStringLiteral("试听"));
    }

    void f6PlaysAndStopsWhereverTheFocusIs() {
        // The hold keeps the tune playing between the two key presses. cleanup() lets it go.
        audio->holdFrom(1);
        MainForm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(MainForm));
        MainForm->Memo->SetText(QStringLiteral(" 1, 2, 3,"));
        MainForm->CheckBox->setFocus();
        QTest::keyClick(MainForm->CheckBox, Qt::Key_F6);
        QVERIFY(MainForm->Preview->isPlaying());
        QCOMPARE(MainForm->PreviewButton->text(), QStringLiteral("停止"));
        // The stopping key goes to another widget than the starting one, which shows that F6 is
        // not tied to one of them.
        QTest::keyClick(MainForm->Memo, Qt::Key_F6);
        QVERIFY(!MainForm->Preview->isPlaying());
        QCOMPARE(MainForm->PreviewButton->text(), QStringLiteral("试听"));
    }

    // The tempos tunes are commonly played at, each one click away in the 试听 menu.
    void commonSpeedsAreOneClickAway_data() {
        QTest::addColumn<int>("speed");
        for (int speed : {60, 80, 90, 100, 120, 144, 160, 200, 240})
            QTest::addRow("%d", speed) << speed;
    }
    void commonSpeedsAreOneClickAway() {
        QFETCH(int, speed);
        QMenu* choices = MainForm->PreviewSettings->SpeedChoices;
        QVERIFY(MainForm->PreviewSettings->actions().contains(choices->menuAction()));
        QAction* choice = nullptr;
        for (QAction* action : choices->actions())
            if (action->text() == QString::number(speed))
                choice = action;
        QVERIFY(choice);
        // The menu starts from a speed other than the one chosen, so a choice without effect is
        // noticed: the row for 60 starts at 80, the others at 60. The values 4 and 1 must come
        // through unchanged, so that 60 gives "Play(Music_Code, 4, 1, 60)".
        MainForm->PreviewSettings->setOptions({4, 1, speed == 60 ? 80 : 60});
        choice->trigger();
        QCOMPARE(PreviewSettingsMenu::playCall(MainForm->Preview->options()),
                 QStringLiteral("Play(Music_Code, 4, 1, %1)").arg(speed));
        QVERIFY(choice->isChecked());
    }

    void anyOtherSpeedIsTypedIntoABox() {
        QAction* other = MainForm->PreviewSettings->SpeedChoices->actions().last();
        QCOMPARE(other->text(), QStringLiteral("其他…"));
        // This is the answer the number box will give.
        desktop->number = 150;
        other->trigger();
        QCOMPARE(MainForm->Preview->options().speed, 150);
        QVERIFY(MainForm->PreviewButton->toolTip().contains(QStringLiteral("Play(Music_Code, 0, 2, 150)")));
        // No common speed is ticked for it.
        for (QAction* choice : MainForm->PreviewSettings->SpeedChoices->actions())
            QVERIFY2(!choice->isChecked(), qPrintable(choice->text()));
        // An empty answer stands for a cancelled box: the question is counted, but the speed stays
        // at 150.
        desktop->number.reset();
        other->trigger();
        QCOMPARE(desktop->requestsOf("number").size(), 2);
        QCOMPARE(MainForm->Preview->options().speed, 150);
    }

    void closingTheWindowStopsTheSound() {
        // Each write now lasts as long as it sounds, 4410 samples for 100 ms, so the tune is still
        // going when the window is deleted.
        audio->realTime = true;
        MainForm->Memo->SetText(QStringLiteral(" 1, -, -, 2, -, -,"));
        MainForm->PreviewButton->click();
        // Two entries mean that the output has been opened and at least one write has begun.
        QTRY_VERIFY(audio->log().size() >= 2);
        delete MainForm;
        // cleanup() deletes MainForm again, and deleting a null pointer does nothing.
        MainForm = nullptr;
        // The log is read without waiting, so the sound must be dropped and the output closed by
        // the time the form's destructor returns.
        QCOMPARE(audio->log().mid(audio->log().size() - 2), QStringList({"drop", "close"}));
    }
};

KELVANE_GUI_TEST_MAIN(PreviewButtonTest)
#include "PreviewButtonTest.moc"
