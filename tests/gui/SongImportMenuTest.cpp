// An import through the editor's menu with the import library behind it: a small RTTTL tune.
#include "ContextMenus.h"
#include "GuiTestMain.h"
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
        QVERIFY2(messages[0].text.contains(QStringLiteral("pipe")), qPrintable(messages[0].text));
        QCOMPARE(form.Memo->Text(), QStringLiteral(" 1, 2,"));
        MainForm = nullptr;
    }
};

KELVANE_GUI_TEST_MAIN(SongImportMenuTest)
#include "SongImportMenuTest.moc"
