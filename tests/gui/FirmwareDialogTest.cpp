// "生成固件…" on the editor's menu: the boards offered, the 试听 settings used, the image written as
// kelvane-build writes it and the board remembered, the proof's progress shown while the main window
// stays usable; a tune too large for the chip and a missing SDCC told as such, and every failure the
// board library reports worded in Chinese. SDCC and the simulator do the work.
#include "ContextMenus.h"
#include "FirmwareMessages.h"
#include "GuiTestMain.h"
#include "LatinWords.h"
#include "SystemError.h"
#include "TMainForm.h"
#include "TestFiles.h"

#include <QApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <cerrno>

namespace {

// Fixed at compile time by the build; init() gives it to the dialog, so the boards offered are
// those of this folder.
const QString DataFolder = QStringLiteral(KELVANE_BUILD_DATADIR);
// Three notes, the same number the proof's progress has to reach in the first test.
const QString Short = QStringLiteral(" 1_, 5_, .1__,");

// Opens the dialog from the editor's menu, runs the steps while it is shown, then closes it.
void withFirmwareDialog(TMainForm& form, const std::function<void(FirmwareDialog*)>& steps) {
    // A failed QVERIFY returns only from the function it stands in, here the lambda, so the helper
    // goes on to the visibility check below, which then fails too when the dialog did not open.
    withContextMenu(form.Memo->viewport(), [](QMenu* menu) {
        QAction* firmware = entry(menu, QStringLiteral("生成固件…"));
        QVERIFY(firmware && firmware->isEnabled());
        firmware->trigger();
    });
    // Read from the form at each call, after init() has put its own dialog there. The same dialog
    // object is opened again by a second call, which is how the remembered board can be checked.
    auto* dialog = form.Firmware;
    QTRY_VERIFY(dialog->isVisible());
    steps(dialog);
    // Closing hides the dialog, and the check makes sure that a later call starts from a closed
    // one.
    dialog->CloseButton->click();
    QVERIFY(!dialog->isVisible());
}

// Makes the board current by the id its row starts with. The blank added to the id keeps an id
// that merely begins another one from matching: "wired" finds "wired …" but would not find "wired2
// …". Exactly one row has to match, so a missing or doubled board fails here.
void pickBoard(FirmwareDialog* dialog, const QString& id) {
    const auto items = dialog->BoardList->findItems(id + u' ', Qt::MatchStartsWith);
    QCOMPARE(items.size(), 1);
    dialog->BoardList->setCurrentItem(items.first());
}

// Builds with the dialog's button and waits for the outcome.
void build(FirmwareDialog* dialog) {
    // The spy is connected before the click so that no signal is lost. wait() returns true only
    // for a signal that arrives after it is called, so the helper suits builds that end later,
    // from the event loop; a refusal given during the click itself has to be read directly, as the
    // test for a missing SDCC does.
    QSignalSpy ended(dialog, &FirmwareDialog::buildEnded);
    dialog->BuildButton->click();
    QVERIFY(ended.wait(60000));
}

} // namespace

// Each test function gets a new desktop and form from init() and loses them in cleanup(). What a
// test wants to be saved goes into the desktop's fileNames before the build button is clicked, and
// what the dialog says is read from its Result text.
class FirmwareDialogTest : public QObject {
    Q_OBJECT

private:
    RecordingDesktop* desktop = nullptr;
    TMainForm* form = nullptr;

private slots:
    void init() {
        // Made before the form and deleted after it, so the recording desktop is in place for the
        // form's whole life.
        desktop = new RecordingDesktop;
        form = new TMainForm;
        // The global and the member point to the same form; cleanup() deletes it once, through the
        // member, and clears the global.
        MainForm = form;
        // The form comes with a dialog of its own. It is deleted before the pointer is
        // overwritten, and the replacement reads its boards from DataFolder.
        delete form->Firmware;
        form->Firmware = new FirmwareDialog(form, DataFolder);
        form->show();
    }

    void cleanup() {
        delete form;
        MainForm = nullptr;
        delete desktop;
    }

    // Builds one tune twice, through the dialog and through the command-line program, and compares
    // the two images byte for byte. Tune, board, key, octave and speed must therefore be the same
    // on both sides; changing one here means changing the other.
    void writesTheImageKelvaneBuildWritesAndRemembersTheBoard() {
        QTemporaryDir folder;
        const QString tune = folder.filePath("jingle.txt"), image = folder.filePath("jingle.hex");
        // The command line reads the tune from a file while the dialog takes it from the editor,
        // so the same text goes to both.
        writeBytes(tune, Short.toUtf8());
        form->Memo->SetText(Short);
        // The counterpart of --key 2 --octave 3 --speed 600 below.
        form->PreviewSettings->setOptions({2, 3, 600});
        desktop->fileNames = {image};
        withFirmwareDialog(*form, [&](FirmwareDialog* dialog) {
            QVERIFY(dialog->PlayLabel->text().contains(QStringLiteral("调 K = 2，八度 O = 3，速度 S = 600")));
            QVERIFY2(dialog->BoardList->findItems(QStringLiteral("generic"), Qt::MatchStartsWith).isEmpty(),
                     "a board that needs values of its own");
            // Depends on the board list in DataFolder: a board added there that needs no values of
            // its own changes the count.
            QCOMPARE(dialog->BoardList->count(), 6);
            // Each row has to be described in Chinese; the word "board" in a row would mean that
            // the English description came through.
            for (int row = 0; row < dialog->BoardList->count(); ++row) {
                const QString shown = dialog->BoardList->item(row)->text();
                QVERIFY2(shown.contains(QStringLiteral("开发板")) && !shown.contains(QStringLiteral("board")),
                         qPrintable(shown));
            }
            pickBoard(dialog, QStringLiteral("2051-12m-p37"));
            build(dialog);
            const QString result = dialog->Result->toPlainText();
            QVERIFY2(result.contains(QStringLiteral("已写入")), qPrintable(result));
            // The code size is left open, as it depends on the compiler; only the limit of 2048
            // bytes is fixed.
            QVERIFY2(result.contains(QRegularExpression(QStringLiteral("代码 \\d+ / 2048 字节"))),
                     qPrintable(result));
            QVERIFY2(result.contains(QStringLiteral("模拟器验证通过")), qPrintable(result));
            // One step for each of the three notes in Short.
            QCOMPARE(dialog->Progress->value(), 3);
            QCOMPARE(dialog->Progress->maximum(), 3);
        });

        QProcess cli;
        cli.start(QStringLiteral(KELVANE_BUILD_PROGRAM),
                  {"--board", "2051-12m-p37", "--key", "2", "--octave", "3", "--speed", "600", "-o",
                   folder.filePath("cli.hex"), tune});
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 0);
        QCOMPARE(contentsOf(image), contentsOf(folder.filePath("cli.hex")));

        // Opens the same dialog a second time: the board picked before is still current, while the
        // outcome of the earlier build is gone.
        withFirmwareDialog(*form, [](FirmwareDialog* dialog) {
            QVERIFY(dialog->BoardList->currentItem()->text().startsWith(QStringLiteral("2051-12m-p37 ")));
            QVERIFY(dialog->Result->toPlainText().isEmpty());
        });
    }

    // The form is given 400 short notes, and the dialog has to name that total when it says how
    // many to delete. A file name is ready, so the missing file at the end shows that the refusal
    // came before anything was written.
    void writesNothingForATuneTooLargeForTheChip() {
        QTemporaryDir folder;
        QString notes;
        for (int i = 0; i < 400; ++i)
            notes += QStringLiteral(" 1_,");
        form->Memo->SetText(notes);
        desktop->fileNames = {folder.filePath("long.hex")};
        withFirmwareDialog(*form, [&](FirmwareDialog* dialog) {
            pickBoard(dialog, QStringLiteral("2051-12m-p37"));
            build(dialog);
            const QString result = dialog->Result->toPlainText();
            QVERIFY2(result.contains(QStringLiteral("未写入：程序放不下 89C2051 芯片")), qPrintable(result));
            // The bytes over and the notes to delete vary with the size of the compiled program,
            // so the pattern accepts any number for them.
            QVERIFY2(result.contains(
                         QRegularExpression(QStringLiteral("芯片闪存只有 2048 字节，多出 \\d+ 字节；需删去 "
                                                           "\\d+ 个音符（共 400 个）"))),
                     qPrintable(result));
            // No proof ran: nothing is left looking busy.
            QVERIFY(!dialog->Progress->isVisibleTo(dialog));
        });
        QVERIFY(!QFile::exists(folder.filePath("long.hex")));
    }

    // Port 0 has no pull-ups and P3.0/P3.1 are the UART's: a board wired there gets a note, others none.
    void notesABeeperOnAPinThatCannotDriveItOrThatTheSerialPortUses_data() {
        // An empty note in a row means that no note is expected for that pin.
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QString>("note");
        QTest::newRow("P0.2") << "P0.2" << QStringLiteral("蜂鸣器所接的 P0.2 是开漏引脚");
        QTest::newRow("P3.1") << "P3.1" << QStringLiteral("蜂鸣器所接的 P3.1 是串口引脚");
        QTest::newRow("P1.5") << "P1.5" << QString();
    }

    void notesABeeperOnAPinThatCannotDriveItOrThatTheSerialPortUses() {
        QFETCH(QString, pin);
        QFETCH(QString, note);
        QTemporaryDir data;
        // A small board file of the test's own: P0 is open-drain and P3.0 to P3.1 are serial. The
        // board "first" has its beeper on P1.6, which is neither, and "wired" takes the pin of the
        // data row through %1.
        writeBytes(
            data.filePath("boards.conf"),
            QStringLiteral("[chip c]\npins = P0 P1 P2 P3\nopen-drain = P0\nserial = P3.0-1\ntimer2 = "
                           "yes\nflash = 8192\nram = 256\nsimulator = C52\n"
                           "[board first]\ndescription = d\nchip = c\ncrystal = 12000000\nbeeper = "
                           "P1.6\ntone-timer = 2\n"
                           "[board wired]\ndescription = d\nchip = c\ncrystal = 12000000\nbeeper = %1\n"
                           "tone-timer = 2\n")
                .arg(pin)
                .toUtf8());
        // Made directly and never shown. That is why the checks ask isHidden(), the label's own
        // state: isVisible() is false for every child of a window that is not on screen.
        FirmwareDialog dialog(form, data.path());
        QVERIFY(dialog.PinNote->isHidden());
        pickBoard(&dialog, QStringLiteral("wired"));
        QCOMPARE(dialog.PinNote->isHidden(), note.isEmpty());
        // Needed beside the next check, because contains() is true for an empty note whatever the
        // label says.
        QCOMPARE(dialog.PinNote->text().isEmpty(), note.isEmpty());
        QVERIFY2(dialog.PinNote->text().contains(note), qPrintable(dialog.PinNote->text()));
        // Going back to a board without a problem has to take the note away again.
        pickBoard(&dialog, QStringLiteral("first"));
        QVERIFY(dialog.PinNote->isHidden());
    }

    // The build runs beside the main window: no modal dialog holds the window while the proof
    // counts its notes, and the user types on.
    void leavesTheMainWindowUsableWhileItBuilds() {
        QTemporaryDir folder;
        // Sixty rounds of two notes make the 120 that the progress has to reach.
        QString notes;
        for (int i = 0; i < 60; ++i)
            notes += QStringLiteral(" 1_, 5_,");
        form->Memo->SetText(notes);
        form->PreviewSettings->setOptions({0, 2, 120});
        desktop->fileNames = {folder.filePath("long.hex")};
        withFirmwareDialog(*form, [&](FirmwareDialog* dialog) {
            // build() is not used here, since it returns only when the build is over and the
            // checks belong in the middle of it.
            QSignalSpy ended(dialog, &FirmwareDialog::buildEnded);
            dialog->BuildButton->click();
            QTRY_VERIFY_WITH_TIMEOUT(dialog->Progress->value() > 0, 60000);
            // Some notes are counted and the end has not been signalled, so the checks that follow
            // are made while the build is running.
            QVERIFY(ended.isEmpty());
            QCOMPARE(QApplication::activeModalWidget(), nullptr);
            // The editor now holds a single note, yet the progress still ends at 120: the build
            // keeps to the tune as it stood at the click.
            form->Memo->SetText(QStringLiteral(" 3,"));
            QCOMPARE(form->Memo->Text(), QStringLiteral(" 3,"));
            QVERIFY(ended.wait(120000));
            QCOMPARE(dialog->Progress->value(), 120);
            QVERIFY2(dialog->Result->toPlainText().contains(QStringLiteral("模拟器验证通过")),
                     qPrintable(dialog->Result->toPlainText()));
        });
    }

    // Every kind and cause of failure the board library reports, with values of its kind, is told in
    // Chinese: the English message stays with the command line.
    void wordsEveryFailureInChinese() {
        using kelvane::board::BuildFailure;
        using Kind = BuildFailure::Kind;
        using Cause = BuildFailure::Cause;
        // Holds English words and the name main.c, as a real compiler message may; it has to reach
        // the user unchanged.
        const std::string sdccSays = "main.c:3: syntax error: token -> 'x' ; column 1";
        const struct {
            Kind kind;
            Cause cause;
            std::string subject;
            int systemError;
        } failures[] = {
            {Kind::CompilerMissing, Cause::Stated, {}, 0},
            {Kind::SimulatorMissing, Cause::Stated, {}, 0},
            {Kind::Cancelled, Cause::Stated, {}, 0},
            {Kind::Unprepared, Cause::DataUnreadable, "/usr/share/kelvane", 0},
            {Kind::Unprepared, Cause::NoTemporaryFolder, {}, ENOENT},
            {Kind::Unprepared, Cause::TemporaryFile, "main.c", ENOSPC},
            {Kind::CompileFailed, Cause::CompilerNotStarted, {}, 0},
            {Kind::CompileFailed, Cause::CompilerTimedOut, {}, 0},
            {Kind::CompileFailed, Cause::CompilerRefused, {}, 0},
            {Kind::CompileFailed, Cause::CompilerCrashed, {}, 0},
            {Kind::CompileFailed, Cause::FileSizeLimit, {}, 0},
            {Kind::CompileFailed, Cause::TemporaryFolderFull, {}, 0},
            {Kind::DoesNotFit, Cause::RamShortage, {}, 0},
            {Kind::CompileFailed, Cause::CompilerOutput, "main.map", 0},
            {Kind::ProofTooLong, Cause::MusicTooLong, {}, 0},
            {Kind::SimulationFailed, Cause::SimulatorNotRun, {}, EACCES},
            {Kind::SimulationFailed, Cause::SimulatorTimedOut, {}, 0},
            {Kind::SimulationFailed, Cause::SimulatorHung, {}, 0},
            {Kind::SimulationFailed, Cause::RecordingTooLong, {}, 0},
            {Kind::SimulationFailed, Cause::Stated, {}, 0},
        };
        // Taken out of the text in this order, so longer entries stand before those they contain.
        // With "main.c" removed first, the SDCC message would no longer match and its words would
        // count as English; with "sdcc" before "sdcc-ucsim", "ucsim" would be left over. Letter
        // case counts, hence both "SDCC" and "sdcc".
        const QStringList names = {QString::fromStdString(sdccSays),
                                   "/usr/share/kelvane",
                                   "main.c",
                                   "main.map",
                                   "SDCC",
                                   "s51",
                                   "Debian",
                                   "sdcc-ucsim",
                                   "sdcc",
                                   "MiB",
                                   "RAM",
                                   "ulimit",
                                   "TMPDIR"};
        // The wordings so far; a failure told in the same words as an earlier one fails the test.
        QStringList told;
        for (const auto& f : failures) {
            // The English sentence stands in every failure, so passing it on instead of a Chinese
            // wording leaves Latin words behind. Only the three causes named at the end carry
            // compiler output.
            BuildFailure failure{f.kind,
                                 "an English sentence",
                                 f.cause,
                                 f.subject,
                                 f.systemError,
                                 30,
                                 60,
                                 f.cause == Cause::CompilerRefused || f.cause == Cause::CompilerCrashed ||
                                         f.cause == Cause::RamShortage
                                     ? sdccSays
                                     : ""};
            const QString said = FirmwareMessages::failure(failure);
            QVERIFY2(latinWordsIn(said, names).isEmpty(), qPrintable(said));
            QVERIFY2(!told.contains(said), qPrintable(said));
            told << said;
            if (f.systemError)
                QVERIFY2(said.contains(toolkit::systemErrorText(f.systemError)), qPrintable(said));
            if (!failure.toolOutput.empty())
                QVERIFY2(said.contains(QString::fromStdString(sdccSays)), qPrintable(said));
            if (!f.subject.empty())
                QVERIFY2(said.contains(QString::fromStdString(f.subject)), qPrintable(said));
        }
    }

    void namesThePackageWhenSdccIsMissing() {
        QTemporaryDir folder;
        // PATH belongs to the whole process, so it is kept here and put back after the dialog is
        // closed.
        const QByteArray path = qgetenv("PATH");
        // An empty folder as the only place to search, so no sdcc is found.
        qputenv("PATH", folder.path().toUtf8());
        form->Memo->SetText(Short);
        desktop->fileNames = {folder.filePath("tune.hex")};
        withFirmwareDialog(*form, [&](FirmwareDialog* dialog) {
            // The answer is read straight after the click, with no wait for buildEnded: the
            // refusal is given within the click.
            dialog->BuildButton->click();
            const QString result = dialog->Result->toPlainText();
            QVERIFY2(result.contains(QStringLiteral("请安装 Debian 软件包 sdcc。")), qPrintable(result));
            QCOMPARE(desktop->fileNames.size(), 1); // said before a file name was asked for
        });
        // Reached even when a check in the steps fails, since that leaves only the lambda.
        qputenv("PATH", path);
        QVERIFY(!QFile::exists(folder.filePath("tune.hex")));
    }
};

// The class has Q_OBJECT in a .cpp file, so the moc output is included below; its meta-object code
// would otherwise be missing when linking.
KELVANE_GUI_TEST_MAIN(FirmwareDialogTest)
#include "FirmwareDialogTest.moc"
