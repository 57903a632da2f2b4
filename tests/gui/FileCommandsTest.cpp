// The window's file commands: open, save and import from the editor's right-click menu or the
// window's shortcuts, files dropped on the window, and the preview settings an import sets.
#include "ContextMenus.h"
#include "DialogFolders.h"
#include "GuiTestMain.h"
#include "TAboutForm.h"
#include "TMainForm.h"
#include "TestFiles.h"
#include "WindowFileHelpers.h"

#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>

class FileCommandsTest : public QObject {
    Q_OBJECT

    RecordingDesktop* desktop = nullptr;
    QTemporaryDir* folder = nullptr;

    QString path(const QString& name) const { return folder->filePath(name); }

private slots:
    void init() {
        desktop = new RecordingDesktop;
        folder = new QTemporaryDir;
        MainForm = new TMainForm;
        showActive(MainForm);
    }
    void cleanup() {
        delete MainForm;
        delete folder;
        delete desktop;
    }

    void editorMenuOffersTheFileCommandsBesideItsUsualEntries() {
        withContextMenu(MainForm->Memo->viewport(), [](QMenu* menu) {
            QAction* open = entry(menu, QStringLiteral("打开…"));
            QAction* save = entry(menu, QStringLiteral("保存"));
            QVERIFY(open && save && entry(menu, QStringLiteral("导入乐曲…")));
            QCOMPARE(open->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
            QCOMPARE(save->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
            QVERIFY(entry(menu, QStringLiteral("&Undo")) && entry(menu, QStringLiteral("Select All")));
            QCOMPARE(menu->font(), MainForm->font());
        });
        // Import needs an importer.
        QVERIFY(!MainForm->ImportAction->isEnabled());
        FakeImporter fake;
        MainForm->setSongImporter(fake.importer());
        QVERIFY(MainForm->ImportAction->isEnabled());
    }

    void openTakesAnyLineEndsAndKeepsCrLfLines() {
        writeBytes(path("tune.txt"), " 1, 2,\n 3,\r 4,\r\n 5,");
        desktop->fileNames = {path("tune.txt")};
        withContextMenu(MainForm->Memo->viewport(),
                        [](QMenu* menu) { entry(menu, QStringLiteral("打开…"))->trigger(); });
        QCOMPARE(MainForm->Memo->Text(), QStringLiteral(" 1, 2,\r\n 3,\r\n 4,\r\n 5,"));
        QCOMPARE(MainForm->Memo->LineCount(), 4);
        QVERIFY(desktop->requestsOf("message").isEmpty());
    }

    void anOpenedTuneIsShownFromItsBeginning() {
        QByteArray tune;
        for (int bar = 0; bar < 80; ++bar)
            tune += " 1, 2, 3, 1,|\n";
        writeBytes(path("long.txt"), tune);
        desktop->fileNames = {path("long.txt")};
        withContextMenu(MainForm->Memo->viewport(),
                        [](QMenu* menu) { entry(menu, QStringLiteral("打开…"))->trigger(); });
        QVERIFY(MainForm->Memo->verticalScrollBar()->maximum() > 0);
        QCOMPARE(MainForm->Memo->verticalScrollBar()->value(), 0);
        QCOMPARE(MainForm->Memo->SelStart(), static_cast<int>(MainForm->Memo->Text().size()));
    }

    void openStartsInTheExamplesUntilAFileIsOpened() {
        const QString examples = DialogFolders::examplesFolder();
        QVERIFY2(QDir(examples).entryList({"*.txt"}).size() > 0, qPrintable(examples));
        writeBytes(path("tune.txt"), " 1,");
        desktop->fileNames = {QString(), path("tune.txt")};
        QTest::keyClick(MainForm, Qt::Key_O, Qt::ControlModifier); // cancelled
        QTest::keyClick(MainForm, Qt::Key_O, Qt::ControlModifier);
        QTest::keyClick(MainForm, Qt::Key_O, Qt::ControlModifier);
        const auto dialogs = desktop->requestsOf("open file");
        QCOMPARE(dialogs.size(), 3);
        QCOMPARE(dialogs[0].text, examples);
        QCOMPARE(dialogs[1].text, examples);
        QCOMPARE(dialogs[2].text, folder->path());
        QCOMPARE(MainForm->Memo->Text(), QStringLiteral(" 1,"));
    }

    void saveWritesUtf8WithCrLfAndOffersTheOpenedName() {
        writeBytes(path("old.txt"), " 1,\n");
        desktop->fileNames = {path("old.txt"), path("new.txt")};
        QTest::keyClick(MainForm, Qt::Key_O, Qt::ControlModifier);
        MainForm->Memo->insertPlainText(QStringLiteral(" 小,\n"));
        QTest::keyClick(MainForm, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        const auto dialogs = desktop->requestsOf("save file");
        QCOMPARE(dialogs.size(), 1);
        QCOMPARE(dialogs[0].text, path("old.txt"));
        QCOMPARE(contentsOf(path("new.txt")), QByteArray(" 1,\r\n \xE5\xB0\x8F,\r\n"));
        QCOMPARE(contentsOf(path("old.txt")), QByteArray(" 1,\n"));
        QVERIFY(desktop->requestsOf("message").isEmpty());
    }

    void aFailedSaveSaysSoAndCountsAsUnsaved() {
        QTest::keyClicks(MainForm->Memo, QStringLiteral(" 1,"));
        desktop->fileNames = {path("no such folder/tune.txt")};
        QTest::keyClick(MainForm, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(desktop->requestsOf("message").size(), 1);
        QVERIFY(desktop->requestsOf("message")[0].text.contains(QStringLiteral("无法保存")));
        // The text is still unsaved: replacing it asks.
        writeBytes(path("other.txt"), " 2,");
        desktop->fileNames = {path("other.txt")};
        desktop->saveAnswer = toolkit::SaveChoice::Cancel;
        QTest::keyClick(MainForm, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(desktop->requestsOf("question").size(), 1);
        QCOMPARE(MainForm->Memo->Text(), QStringLiteral(" 1,"));
    }

    void replacingChangedTextAsksFirst_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("saveFirst");
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty editor") << QString() << false << false << false << " 7,";
        QTest::newRow("typed, user keeps it") << " 1," << false << false << true << " 1,";
        QTest::newRow("typed, user lets it go") << " 1," << false << true << true << " 7,";
        QTest::newRow("saved, nothing changed since") << " 1," << true << false << false << " 7,";
    }
    void replacingChangedTextAsksFirst() {
        QFETCH(QString, typed);
        QFETCH(bool, saveFirst);
        QFETCH(bool, answerYes);
        QFETCH(bool, asked);
        QFETCH(QString, text);
        QTest::keyClicks(MainForm->Memo, typed);
        if (saveFirst) {
            desktop->fileNames = {path("saved.txt")};
            MainForm->SaveAction->trigger();
        }
        writeBytes(path("other.txt"), " 7,");
        desktop->fileNames = {path("other.txt")};
        desktop->saveAnswer = answerYes ? toolkit::SaveChoice::Discard : toolkit::SaveChoice::Cancel;
        MainForm->OpenAction->trigger();
        QCOMPARE(desktop->requestsOf("question").size(), asked ? 1 : 0);
        QCOMPARE(MainForm->Memo->Text(), text);
    }

    void aFileThatIsNoTuneKeepsTheEditorsText_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("NUL bytes") << QByteArray("\x7F"
                                                 "ELF\0\0\0",
                                                 7);
        QTest::newRow("not UTF-8") << QByteArray("\xD0\xA1\xD0\xC7");
    }
    void aFileThatIsNoTuneKeepsTheEditorsText() {
        QFETCH(QByteArray, bytes);
        QTest::keyClicks(MainForm->Memo, QStringLiteral(" 1, 2,"));
        writeBytes(path("program"), bytes);
        desktop->fileNames = {path("program"), path("missing.txt")};
        MainForm->OpenAction->trigger();
        MainForm->OpenAction->trigger();
        const auto messages = desktop->requestsOf("message");
        QCOMPARE(messages.size(), 2);
        QVERIFY(messages[0].text.contains(QStringLiteral("不是文本文件")));
        QVERIFY(messages[1].text.contains(QStringLiteral("missing.txt")));
        QVERIFY(desktop->requestsOf("question").isEmpty());
        QCOMPARE(MainForm->Memo->Text(), QStringLiteral(" 1, 2,"));
    }

    void droppingATextFileOpensIt() {
        writeBytes(path("dropped.txt"), " 3,\n 4,");
        drop(MainForm->Panel1->client(), path("dropped.txt"));
        QCOMPARE(MainForm->Memo->Text(), QStringLiteral(" 3,\r\n 4,"));
        MainForm->Memo->SetText(QString());
        drop(MainForm->Memo->viewport(), path("dropped.txt"));
        QCOMPARE(MainForm->Memo->Text(), QStringLiteral(" 3,\r\n 4,"));
    }

    void droppingASongImportsItAndAnythingElseOpensAsText() {
        FakeImporter fake;
        MainForm->setSongImporter(fake.importer());
        writeBytes(path("song.mid"), "MThd");
        fake.answer = ImportedTune{QStringLiteral(" 5, 6,\n 7,"), {3, 1, 90}, {}};
        drop(MainForm, path("song.mid"));
        QCOMPARE(fake.asked, QStringList{path("song.mid")});
        QCOMPARE(MainForm->Memo->Text(), QStringLiteral(" 5, 6,\r\n 7,"));

        writeBytes(path("tune.txt"), " 1,");
        fake.answer = ImportFailure{ImportFailure::Kind::NotASong, QStringLiteral("not a song")};
        drop(MainForm->Memo->viewport(), path("tune.txt"));
        QCOMPARE(MainForm->Memo->Text(), QStringLiteral(" 1,"));
    }

    void previewSettingsMenuSetsWhatThePreviewPlaysAndTheTooltipShowsIt() {
        QCOMPARE(MainForm->Preview->options().speed, 120);
        QVERIFY(MainForm->PreviewButton->toolTip().contains(QStringLiteral("Play(Music_Code, 0, 2, 120)")));
        MainForm->Memo->SetText(QStringLiteral(" 1, 2,"));
        MainForm->OKButton->click();
        const QString array = MainForm->MemoEncode->Text();

        withContextMenu(MainForm->PreviewButton, [](QMenu* menu) {
            QCOMPARE(menu, static_cast<QMenu*>(MainForm->PreviewSettings));
            QCOMPARE(menu->font(), MainForm->font());
            MainForm->PreviewSettings->KeyBox->setValue(5);
            MainForm->PreviewSettings->OctaveBox->setValue(3);
            MainForm->PreviewSettings->SpeedBox->setValue(200);
        });
        const kelvane::preview::PlayOptions played = MainForm->Preview->options();
        QCOMPARE(played.key, 5);
        QCOMPARE(played.octave, 3);
        QCOMPARE(played.speed, 200);
        QVERIFY(MainForm->PreviewButton->toolTip().contains(QStringLiteral("Play(Music_Code, 5, 3, 200)")));
        MainForm->OKButton->click();
        QCOMPARE(MainForm->MemoEncode->Text(), array);
    }

    void previewSettingsKeepToThePlayersRanges_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("octave");
        QTest::addColumn<int>("speed");
        QTest::addColumn<QString>("call");
        QTest::newRow("lowest") << 0 << 1 << 1 << "Play(Music_Code, 0, 1, 1)";
        // The player's header documents speeds up to 1200.
        QTest::newRow("highest") << 11 << 3 << 1200 << "Play(Music_Code, 11, 3, 1200)";
        QTest::newRow("below") << -1 << 0 << 0 << "Play(Music_Code, 0, 1, 1)";
        QTest::newRow("above") << 12 << 4 << 1201 << "Play(Music_Code, 11, 3, 1200)";
    }
    void previewSettingsKeepToThePlayersRanges() {
        QFETCH(int, key);
        QFETCH(int, octave);
        QFETCH(int, speed);
        QFETCH(QString, call);
        MainForm->PreviewSettings->setOptions({key, octave, speed});
        QCOMPARE(PreviewSettingsMenu::playCall(MainForm->Preview->options()), call);
        QVERIFY(MainForm->PreviewButton->toolTip().contains(call));
    }

    void importThroughTheMenuSetsThePreviewAndTellsThePlayCall() {
        FakeImporter fake;
        kelvane::ImportReport report;
        report.source = "track 2 (Piano)";
        report.chordNotesDropped = 2;
        fake.answer = ImportedTune{QStringLiteral(" 1, 2,\n 3,"), {7, 1, 100}, report};
        MainForm->setSongImporter(fake.importer());
        writeBytes(path("song.rtttl"), "x");
        desktop->fileNames = {path("song.rtttl")};
        withContextMenu(MainForm->Memo->viewport(),
                        [](QMenu* menu) { entry(menu, QStringLiteral("导入乐曲…"))->trigger(); });
        const auto dialogs = desktop->requestsOf("open file");
        QCOMPARE(dialogs.size(), 1);
        for (const char* pattern : {"*.mid", "*.midi", "*.musicxml", "*.xml", "*.mxl", "*.rtttl"})
            QVERIFY2(dialogs[0].verb.contains(QLatin1String(pattern)), pattern);
        // A tune's text is opened, not imported.
        QVERIFY(!dialogs[0].verb.contains(QLatin1String("*.txt")));
        QCOMPARE(MainForm->Memo->Text(), QStringLiteral(" 1, 2,\r\n 3,"));
        QCOMPARE(PreviewSettingsMenu::playCall(MainForm->Preview->options()), "Play(Music_Code, 7, 1, 100)");
        const auto messages = desktop->requestsOf("message");
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages[0].text.contains(QStringLiteral("Play(Music_Code, 7, 1, 100)")));
        QVERIFY2(messages[0].text.contains(QStringLiteral("和弦中舍去的音符：2")),
                 qPrintable(messages[0].text));
        QVERIFY2(messages[0].text.contains(QStringLiteral("音轨 2 (Piano)")), qPrintable(messages[0].text));
        // Saving offers the song's name as a text file beside it.
        desktop->fileNames.clear();
        MainForm->SaveAction->trigger();
        QCOMPARE(desktop->requestsOf("save file")[0].text, path("song.txt"));
    }

    void aFailedImportKeepsTheTextAndTheSettings() {
        FakeImporter fake;
        fake.answer =
            ImportFailure{ImportFailure::Kind::NothingImportable, QStringLiteral("the file has no notes")};
        MainForm->setSongImporter(fake.importer());
        MainForm->Memo->SetText(QStringLiteral(" 1,"));
        desktop->fileNames = {path("empty.mid")};
        MainForm->ImportAction->trigger();
        const auto messages = desktop->requestsOf("message");
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages[0].text.contains(QStringLiteral("empty.mid")));
        QVERIFY(messages[0].text.contains(QStringLiteral("the file has no notes")));
        QCOMPARE(MainForm->Memo->Text(), QStringLiteral(" 1,"));
        QCOMPARE(MainForm->Preview->options().speed, 120);
    }
};

KELVANE_GUI_TEST_MAIN(FileCommandsTest)
#include "FileCommandsTest.moc"
