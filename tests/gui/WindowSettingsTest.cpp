// What the window remembers from one run to the next, in a configuration folder of the test's own.
#include "WindowSettings.h"
#include "GuiTestMain.h"
#include "TMainForm.h"
#include "TestFiles.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

namespace {

// The configuration folder of every run of the window in this test.
QTemporaryDir* configFolder = nullptr;

// Follows the XDG_CONFIG_HOME that main sets. Valid only once main has set configFolder, which is
// null until then.
QString settingsFile() { return configFolder->filePath("kelvane/kelvane.conf"); }

// A run of the window: opens it with its settings, and closes it when it goes.
struct Run {
    // Runs must not overlap: MainForm is a single global pointer, and a second Run would overwrite
    // the first one's window.
    Run() {
        MainForm = new TMainForm;
        new WindowSettings(MainForm);
        MainForm->show();
    }
    ~Run() {
        // Deleting the window is what ends a run here, and the settings file is expected on disk
        // once this is done.
        delete MainForm;
        MainForm = nullptr;
    }
};

} // namespace

class WindowSettingsTest : public QObject {
    Q_OBJECT

    RecordingDesktop* desktop = nullptr;

private slots:
    // Removing the file makes each test and each data row start without settings; that it may not
    // exist is no matter.
    void init() {
        desktop = new RecordingDesktop;
        QFile::remove(settingsFile());
    }
    // Each Run is local to its test, so the window is gone before the desktop is deleted.
    void cleanup() { delete desktop; }

    void aFirstRunStartsAsDesigned() {
        Run run;
        QCOMPARE(PreviewSettingsMenu::playCall(MainForm->Preview->options()), "Play(Music_Code, 0, 2, 120)");
        QVERIFY(MainForm->StayOnTopAction->isChecked());
        QVERIFY(MainForm->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(MainForm->FollowEndAction->isChecked());
        QVERIFY(MainForm->Files->recentFiles()->files().isEmpty());
    }

    void theNextRunStartsWhereThisOneEnded() {
        QTemporaryDir tunes;
        const QString tune = tunes.filePath("tune.txt");
        writeBytes(tune, " 1,");
        {
            Run first;
            // Key, octave and speed, each different from the designed 0, 2 and 120, so a value
            // that was not kept shows.
            MainForm->PreviewSettings->setOptions({5, 3, 144});
            MainForm->StayOnTopAction->setChecked(false);
            MainForm->FollowEndAction->setChecked(false);
            // The answer to the file dialog that OpenAction brings up; opening the tune also sets
            // the recent file and the folder checked in the second run.
            desktop->fileNames = {tune};
            MainForm->OpenAction->trigger();
            MainForm->Firmware->setLastBoard("2051-12m-p37");
            // Neither the decimal box nor the window's place and size is kept.
            MainForm->CheckBox->setChecked(true);
            MainForm->setGeometry(100, 100, 900, 600);
        }
        QVERIFY(QFile::exists(settingsFile()));
        Run second;
        QCOMPARE(PreviewSettingsMenu::playCall(MainForm->Preview->options()), "Play(Music_Code, 5, 3, 144)");
        QVERIFY(MainForm->PreviewButton->toolTip().contains("Play(Music_Code, 5, 3, 144)"));
        QVERIFY(!MainForm->StayOnTopAction->isChecked());
        QVERIFY(!(MainForm->windowFlags() & Qt::WindowStaysOnTopHint));
        QVERIFY(!MainForm->FollowEndAction->isChecked());
        // The setting must reach the editor itself, not just the menu's tick.
        QVERIFY(!MainForm->Memo->centerOnScroll());
        QCOMPARE(MainForm->Files->recentFiles()->files(), QStringList{tune});
        QCOMPARE(MainForm->Firmware->lastBoard(), "2051-12m-p37");
        // Triggered to see where the dialog starts. The desktop has recorded the first run's
        // request too, hence last().
        MainForm->OpenAction->trigger();
        QCOMPARE(desktop->requestsOf("open file").last().text, tunes.path());
        QVERIFY(!MainForm->CheckBox->isChecked());
        QCOMPARE(MainForm->pos(), QPoint(16, 30));
        QCOMPARE(MainForm->size(), QSize(766, 446));
        // The tune of the first run is listed as recent but not opened again.
        QVERIFY(MainForm->Memo->Text().isEmpty());
    }

    void settingsThatMakeNoSenseGiveWayToTheDesignedOnes_data() {
        // QVariant columns let a row store a value of the wrong type, such as "high" for the key.
        QTest::addColumn<QVariant>("key");
        QTest::addColumn<QVariant>("octave");
        QTest::addColumn<QVariant>("speed");
        QTest::addColumn<QVariant>("lastFolder");
        QTest::addColumn<QString>("call");
        QTest::newRow("not numbers") << QVariant("high") << QVariant("up") << QVariant("") << QVariant(7)
                                     << "Play(Music_Code, 0, 2, 120)";
        // The player takes keys 0 to 11, octaves 1 to 3 and speeds 1 to 1200.
        QTest::newRow("above the player's range")
            << QVariant(12) << QVariant(4) << QVariant(5000) << QVariant("") << "Play(Music_Code, 0, 2, 120)";
        QTest::newRow("below the player's range")
            << QVariant(-1) << QVariant(-7) << QVariant(0) << QVariant("") << "Play(Music_Code, 0, 2, 120)";
        // Both ends count as inside: 11, 1 and 1200 come back unchanged.
        QTest::newRow("at the ends of the range") << QVariant(11) << QVariant(1) << QVariant(1200)
                                                  << QVariant("") << "Play(Music_Code, 11, 1, 1200)";
        // Each setting is judged by itself: 5 and 90 stay, and only the octave of -7 falls back to
        // 2.
        QTest::newRow("one bad, the others kept")
            << QVariant(5) << QVariant(-7) << QVariant(90) << QVariant("") << "Play(Music_Code, 5, 2, 90)";
        QTest::newRow("a folder that has gone")
            << QVariant(3) << QVariant(3) << QVariant(90) << QVariant("/nonexistent/kelvane")
            << "Play(Music_Code, 3, 3, 90)";
    }
    void settingsThatMakeNoSenseGiveWayToTheDesignedOnes() {
        QFETCH(QVariant, key);
        QFETCH(QVariant, octave);
        QFETCH(QVariant, speed);
        QFETCH(QVariant, lastFolder);
        QFETCH(QString, call);
        {
            // The block ends before the window opens, as QSettings writes its pending values to
            // the file when destroyed.
            QSettings settings(settingsFile(), QSettings::IniFormat);
            settings.setValue("preview/key", key);
            settings.setValue("preview/octave", octave);
            settings.setValue("preview/speed", speed);
            settings.setValue("files/lastFolder", lastFolder);
        }
        Run run;
        QCOMPARE(PreviewSettingsMenu::playCall(MainForm->Preview->options()), call);
        MainForm->OpenAction->trigger();
        // No row gives a usable folder, being empty, a number or a missing path, so the dialog
        // starts in the examples each time.
        QCOMPARE(desktop->requestsOf("open file").last().text, DialogFolders::examplesFolder());
    }
};

// A main of its own, since the configuration folder must be in the environment before the
// application exists.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir home;
    useOwnHome(home);
    // Before anything reads the settings: Qt takes the folder once.
    QTemporaryDir folder;
    // Points at a local of main, declared before the application and the test, so the folder
    // outlives both.
    configFolder = &folder;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
    toolkit::TApplication application(argc, argv);
    WindowSettingsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WindowSettingsTest.moc"
