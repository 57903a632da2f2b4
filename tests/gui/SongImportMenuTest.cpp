// An import through the editor's menu with the import library behind it: a small RTTTL tune.
#include "ContextMenus.h"
#include "GuiTestMain.h"
#include "ImportMessages.h"
#include "LatinWords.h"
#include "LibrarySongImporter.h"
#include "NamedPipe.h"
#include "TMainForm.h"
#include "TestFiles.h"

#include "kelvane/encoding/NotationEncoder.h"

#include <QTemporaryDir>

class SongImportMenuTest : public QObject {
    Q_OBJECT

private slots:
    void importsAnRtttlScaleAndSetsThePreview() {
        RecordingDesktop desktop;
        QTemporaryDir folder;
        const QString song = folder.filePath("scale.rtttl");
        // The C major scale up to the next C, quarter notes at 120 beats a minute.
        writeBytes(song, "scale:d=4,o=5,b=120:c,d,e,f,g,a,b,c6");
        TMainForm form;
        MainForm = &form;
        form.setSongImporter(librarySongImporter());
        form.show();
        desktop.fileNames = {song};

        withContextMenu(form.Memo->viewport(), [](QMenu* menu) {
            QAction* import = entry(menu, QStringLiteral("导入乐曲…"));
            QVERIFY(import && import->isEnabled());
            import->trigger();
        });

        const auto tune = kelvane::EncodeNotation(form.Memo->Text().toStdString());
        QVERIFY2(tune, qPrintable(form.Memo->Text()));
        QCOMPARE(tune->count, 2u * 8 + 2);
        // Movable do in C major: the degrees 1 to 7, then 1 again in a higher register.
        for (int note = 0; note < 8; ++note)
            QCOMPARE(tune->bytes[2 * note] % 10, note % 7 + 1);
        QVERIFY(tune->bytes[14] / 10 % 10 > tune->bytes[0] / 10 % 10);

        QCOMPARE(form.Preview->options().key, 0);
        QCOMPARE(form.Preview->options().speed, 120);
        const QString call = PreviewSettingsMenu::playCall(form.Preview->options());
        QVERIFY(form.PreviewButton->toolTip().contains(call));
        const auto messages = desktop.requestsOf("message");
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].text.contains(call), qPrintable(messages[0].text));
        // The report speaks Chinese; only the ringtone's own name remains as it is.
        QCOMPARE(latinWordsIn(messages[0].text, {"scale.rtttl", call, "scale"}), QStringList{});
        MainForm = nullptr;
    }

    // A file named on the command line is opened before the window first paints: a named pipe nobody
    // writes to must be refused with a message, not waited on, whether it is imported or opened as text.
    void aNamedPipeIsRefusedWithoutWaiting_data() {
        QTest::addColumn<bool>("importing");
        QTest::newRow("imported") << true;
        QTest::newRow("opened as text") << false;
    }
    void aNamedPipeIsRefusedWithoutWaiting() {
        QFETCH(bool, importing);
        RecordingDesktop desktop;
        const kelvane::testing::NamedPipe pipe;
        TMainForm form;
        MainForm = &form;
        if (importing)
            form.setSongImporter(librarySongImporter());
        form.Memo->SetText(QStringLiteral(" 1, 2,"));

        form.openFile(QString::fromStdString(pipe.path()));

        const auto messages = desktop.requestsOf("message");
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].text.contains(QStringLiteral("命名管道")), qPrintable(messages[0].text));
        QCOMPARE(form.Memo->Text(), QStringLiteral(" 1, 2,"));
        MainForm = nullptr;
    }

    // A damaged song is refused in Chinese, down to where the file goes wrong; only the formats' names
    // stay as they are.
    void aDamagedMidiFileIsRefusedInChinese() {
        RecordingDesktop desktop;
        QTemporaryDir folder;
        const QString song = folder.filePath("cut.mid");
        // A format 0 header and a track that ends after a delta time, before its event.
        writeBytes(song, QByteArray("MThd\0\0\0\x06\0\0\0\x01\0\x60MTrk\0\0\0\x01\x00", 23));
        TMainForm form;
        MainForm = &form;
        form.setSongImporter(librarySongImporter());
        form.Memo->SetText(QStringLiteral(" 1, 2,"));

        form.openFile(song);

        const auto messages = desktop.requestsOf("message");
        QCOMPARE(messages.size(), 1);
        const QString& said = messages[0].text;
        QVERIFY2(
            said.contains(QStringLiteral("MIDI 文件无法读取：音轨 1 在事件之前结束（位于第 23 字节）。")),
            qPrintable(said));
        QCOMPARE(latinWordsIn(said, {"cut.mid", "MIDI"}), QStringList{});
        QCOMPARE(form.Memo->Text(), QStringLiteral(" 1, 2,"));
        MainForm = nullptr;
    }

    // A file that cannot be opened is told in the words of what it is, a tune's text (打开) or a song
    // (导入), however it arrives, and leaves the recent files.
    void theWordsFitTheFileWhicheverWayItArrives_data() {
        QTest::addColumn<QString>("name");        // in the test's folder, or a path of its own
        QTest::addColumn<QByteArray>("contents"); // none: the file does not exist
        QTest::addColumn<QString>("said");
        QTest::newRow("a tune that is gone") << "1.txt" << QByteArray() << "无法打开文件“1.txt”：";
        QTest::newRow("a song that is gone") << "1.mid" << QByteArray() << "无法导入“1.mid”：";
        QTest::newRow("a song that is no song")
            << "garbage.mid" << QByteArray("garbage") << "“garbage.mid”不是可以导入的乐曲";
        QTest::newRow("a tune that is no text")
            << "noise.txt" << QByteArray("\x00\xFF", 2) << "文件“noise.txt”不是文本文件";
        QTest::newRow("an unnamed file that is gone") << "tune" << QByteArray() << "无法打开文件“tune”：";
        QTest::newRow("a device") << "/dev/zero" << QByteArray() << "“zero”不是普通文件";
    }
    void theWordsFitTheFileWhicheverWayItArrives() {
        QFETCH(QString, name);
        QFETCH(QByteArray, contents);
        QFETCH(QString, said);
        QTemporaryDir folder;
        const QString path = name.startsWith(u'/') ? name : folder.filePath(name);
        if (!contents.isNull())
            writeBytes(path, contents);
        const QString other = folder.filePath("other.txt");
        for (const QString arrival : {"recent", "dropped", "open dialog"}) {
            RecordingDesktop desktop;
            TMainForm form;
            MainForm = &form;
            form.setSongImporter(librarySongImporter());
            form.Memo->SetText(QStringLiteral(" 1, 2,"));
            form.Files->recentFiles()->setFiles({path, other});
            if (arrival == "recent") {
                form.Files->recentFiles()->menu()->actions().first()->trigger();
            } else if (arrival == "dropped") {
                form.openFile(path);
            } else {
                desktop.fileNames = {path};
                form.OpenAction->trigger();
            }
            const auto messages = desktop.requestsOf("message");
            QCOMPARE(messages.size(), 1);
            QVERIFY2(messages[0].text.startsWith(said), qPrintable(arrival + ": " + messages[0].text));
            QCOMPARE(form.Files->recentFiles()->files(), QStringList{other});
            QCOMPARE(form.Memo->Text(), QStringLiteral(" 1, 2,"));
            MainForm = nullptr;
        }
    }

    // Importing it says the same as opening it any other way.
    void aSongThatIsNoSongIsRefusedAlikeFromTheImportCommand() {
        QTemporaryDir folder;
        const QString song = folder.filePath("garbage.mid");
        writeBytes(song, "garbage");
        RecordingDesktop desktop;
        TMainForm form;
        MainForm = &form;
        form.setSongImporter(librarySongImporter());
        desktop.fileNames = {song};
        form.ImportAction->trigger();
        form.openFile(song);
        const auto messages = desktop.requestsOf("message");
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages[1].text, messages[0].text);
        MainForm = nullptr;
    }

    // Every reason the library can give is worded in Chinese: no refusal reaches the window in English.
    void everyRefusalReasonIsWordedInChinese() {
        const QStringList formatWords{"MIDI",     "MusicXML", "XML",        "RTTTL",     "zip",  "tick",
                                      "timewise", "partwise", "attributes", "divisions", "note", "MB"};
        for (int reason = 0; reason <= int(kelvane::ImportReason::RingtoneTooLong); ++reason) {
            kelvane::ImportError error(kelvane::ImportReason(reason), {2, 0x90});
            error.quoting("q");
            const QString said = ImportMessages::refusalReason(error);
            QVERIFY2(said.endsWith(u'。') && said != QStringLiteral("无法导入这个文件。"), qPrintable(said));
            QVERIFY2(latinWordsIn(said, formatWords).isEmpty(), qPrintable(said));
        }
    }
};

KELVANE_GUI_TEST_MAIN(SongImportMenuTest)
#include "SongImportMenuTest.moc"
