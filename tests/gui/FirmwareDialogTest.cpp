// "生成固件…" on the editor's menu: the boards offered, the 试听 settings used, the image written as
// kelvane-build writes it and the board remembered; a tune too large for the chip and a missing SDCC
// told as such. SDCC and the simulator do the work.
#include "ContextMenus.h"
#include "GuiTestMain.h"
#include "TMainForm.h"
#include "TestFiles.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

namespace {

const QString DataFolder = QStringLiteral(KELVANE_BUILD_DATADIR);
const QString Short = QStringLiteral(" 1_, 5_, .1__,");

// Opens the dialog from the editor's menu and runs the steps while it is shown, then closes it.
void withFirmwareDialog(TMainForm& form, const std::function<void(FirmwareDialog*)>& steps) {
    bool ran = false;
    QTimer::singleShot(0, &form, [&] {
        auto* dialog = form.Firmware;
        QVERIFY(dialog->isVisible());
        steps(dialog);
        ran = true;
        dialog->CloseButton->click();
    });
    withContextMenu(form.Memo->viewport(), [](QMenu* menu) {
        QAction* firmware = entry(menu, QStringLiteral("生成固件…"));
        QVERIFY(firmware && firmware->isEnabled());
        firmware->trigger();
    });
    QVERIFY(ran);
}

void pickBoard(FirmwareDialog* dialog, const QString& id) {
    const auto items = dialog->BoardList->findItems(id + u' ', Qt::MatchStartsWith);
    QCOMPARE(items.size(), 1);
    dialog->BoardList->setCurrentItem(items.first());
}

// Builds with the dialog's button and waits for the outcome.
void build(FirmwareDialog* dialog) {
    QSignalSpy ended(dialog, &FirmwareDialog::buildEnded);
    dialog->BuildButton->click();
    QVERIFY(ended.wait(60000));
}

} // namespace

class FirmwareDialogTest : public QObject {
    Q_OBJECT

private:
    RecordingDesktop* desktop = nullptr;
    TMainForm* form = nullptr;

private slots:
    void init() {
        desktop = new RecordingDesktop;
        form = new TMainForm;
        MainForm = form;
        delete form->Firmware;
        form->Firmware = new FirmwareDialog(form, DataFolder);
        form->show();
    }

    void cleanup() {
        delete form;
        MainForm = nullptr;
        delete desktop;
    }

    void writesTheImageKelvaneBuildWritesAndRemembersTheBoard() {
        QTemporaryDir folder;
        const QString tune = folder.filePath("jingle.txt"), image = folder.filePath("jingle.hex");
        writeBytes(tune, Short.toUtf8());
        form->Memo->SetText(Short);
        form->PreviewSettings->setOptions({2, 3, 600});
        desktop->fileNames = {image};
        withFirmwareDialog(*form, [&](FirmwareDialog* dialog) {
            QVERIFY(dialog->PlayLabel->text().contains(QStringLiteral("调 K = 2，八度 O = 3，速度 S = 600")));
            QVERIFY2(dialog->BoardList->findItems(QStringLiteral("generic"), Qt::MatchStartsWith).isEmpty(),
                     "a board that needs values of its own");
            QCOMPARE(dialog->BoardList->count(), 6);
            for (int row = 0; row < dialog->BoardList->count(); ++row) {
                const QString shown = dialog->BoardList->item(row)->text();
                QVERIFY2(shown.contains(QStringLiteral("开发板")) && !shown.contains(QStringLiteral("board")),
                         qPrintable(shown));
            }
            pickBoard(dialog, QStringLiteral("2051-12m-p37"));
            build(dialog);
            const QString result = dialog->Result->toPlainText();
            QVERIFY2(result.contains(QStringLiteral("已写入")), qPrintable(result));
            QVERIFY2(result.contains(QRegularExpression(QStringLiteral("代码 \\d+ / 2048 字节"))),
                     qPrintable(result));
            QVERIFY2(result.contains(QStringLiteral("模拟器验证通过")), qPrintable(result));
        });

        QProcess cli;
        cli.start(QStringLiteral(KELVANE_BUILD_PROGRAM),
                  {"--board", "2051-12m-p37", "--key", "2", "--octave", "3", "--speed", "600", "-o",
                   folder.filePath("cli.hex"), tune});
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 0);
        QCOMPARE(contentsOf(image), contentsOf(folder.filePath("cli.hex")));

        withFirmwareDialog(*form, [](FirmwareDialog* dialog) {
            QVERIFY(dialog->BoardList->currentItem()->text().startsWith(QStringLiteral("2051-12m-p37 ")));
            QVERIFY(dialog->Result->toPlainText().isEmpty());
        });
    }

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
            QVERIFY2(result.contains(
                         QRegularExpression(QStringLiteral("芯片闪存只有 2048 字节，多出 \\d+ 字节；需删去 "
                                                           "\\d+ 个音符（共 400 个）"))),
                     qPrintable(result));
        });
        QVERIFY(!QFile::exists(folder.filePath("long.hex")));
    }

    // Port 0 has no pull-ups and P3.0/P3.1 are the UART's: a board wired there gets a note, others none.
    void notesABeeperOnAPinThatCannotDriveItOrThatTheSerialPortUses_data() {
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
        FirmwareDialog dialog(form, data.path());
        QVERIFY(dialog.PinNote->isHidden());
        pickBoard(&dialog, QStringLiteral("wired"));
        QCOMPARE(dialog.PinNote->isHidden(), note.isEmpty());
        QCOMPARE(dialog.PinNote->text().isEmpty(), note.isEmpty());
        QVERIFY2(dialog.PinNote->text().contains(note), qPrintable(dialog.PinNote->text()));
        pickBoard(&dialog, QStringLiteral("first"));
        QVERIFY(dialog.PinNote->isHidden());
    }

    void namesThePackageWhenSdccIsMissing() {
        QTemporaryDir folder;
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", folder.path().toUtf8());
        form->Memo->SetText(Short);
        desktop->fileNames = {folder.filePath("tune.hex")};
        withFirmwareDialog(*form, [&](FirmwareDialog* dialog) {
            build(dialog);
            const QString result = dialog->Result->toPlainText();
            QVERIFY2(result.contains(QStringLiteral("请安装 Debian 软件包 sdcc。")), qPrintable(result));
        });
        qputenv("PATH", path);
        QVERIFY(!QFile::exists(folder.filePath("tune.hex")));
    }
};

KELVANE_GUI_TEST_MAIN(FirmwareDialogTest)
#include "FirmwareDialogTest.moc"
