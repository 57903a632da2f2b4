// The tune as a document of the window: the title names its file and shows unsaved changes, closing
// asks before changes to a file are lost, saving writes back to the file when the user can, and the
// recent files open again.
#include "ContextMenus.h"
#include "GuiTestMain.h"
#include "TMainForm.h"
#include "TestFiles.h"
#include "WindowFileHelpers.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

using toolkit::SaveChoice;

const QString Program = QStringLiteral("Kelvane ！");

// Runs the test's steps as a user who may not write to other users' files. Root may write anywhere,
// so root runs them as the unprivileged user "nobody" and takes its rights back afterwards.
class WithoutRootRights {
public:
    WithoutRootRights() : wasRoot_(geteuid() == 0) {
        if (wasRoot_)
            dropped_ = setresuid(65534, 65534, 0) == 0;
    }
    ~WithoutRootRights() {
        if (dropped_) [[maybe_unused]]
            const int ignored = setresuid(0, 0, 0);
    }
    bool ok() const { return !wasRoot_ || dropped_; }

private:
    bool wasRoot_;
    bool dropped_ = false;
};

} // namespace

class TuneDocumentTest : public QObject {
    Q_OBJECT

    RecordingDesktop* desktop = nullptr;
    QTemporaryDir* folder = nullptr;

    QString path(const QString& name) const { return folder->filePath(name); }

    // The steps a user takes, by name: "open" tune.txt (" 1, 2,"), "import" song.mid (" 5, 6,"),
    // "type" " 3," at the end, "undo" that, "save" (as a new file "new.txt" when it has none), "new".
    void act(const QStringList& steps) {
        for (const QString& step : steps) {
            if (step == "open") {
                desktop->fileNames = {path("tune.txt")};
                MainForm->OpenAction->trigger();
            } else if (step == "import") {
                desktop->fileNames = {path("song.mid")};
                MainForm->ImportAction->trigger();
            } else if (step == "type") {
                MainForm->Memo->SetFocus();
                QTest::keyClicks(MainForm->Memo, QStringLiteral(" 3,"));
            } else if (step == "undo") {
                QTest::keyClick(MainForm->Memo, Qt::Key_Z, Qt::ControlModifier);
            } else if (step == "save") {
                desktop->fileNames = {path("new.txt")};
                MainForm->SaveAction->trigger();
            } else if (step == "new") {
                QTest::keyClick(MainForm, Qt::Key_N, Qt::ControlModifier);
            } else {
                QFAIL(qPrintable(step));
            }
        }
        desktop->fileNames.clear();
    }

private slots:
    void init() {
        desktop = new RecordingDesktop;
        folder = new QTemporaryDir;
        writeBytes(path("tune.txt"), " 1, 2,");
        writeBytes(path("song.mid"), "MThd");
        MainForm = new TMainForm;
        // Every .mid file is a song; anything else is not.
        SongImporter songs;
        songs.importTrack = [](const QString& path,
                               std::optional<int>) -> std::variant<ImportedTune, ImportFailure> {
            if (path.endsWith(".mid"))
                return ImportedTune{QStringLiteral(" 5, 6,"), {}, {}};
            return ImportFailure{ImportFailure::Kind::NotASong, {}};
        };
        MainForm->setSongImporter(songs);
        showActive(MainForm);
    }
    void cleanup() {
        delete MainForm;
        delete folder;
        delete desktop;
    }

    void titleNamesTheFileAndMarksChanges_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("title");
        QTest::newRow("fresh start") << QStringList{} << Program;
        QTest::newRow("typed from scratch") << QStringList{"type"} << "*无标题 — " + Program;
        QTest::newRow("typed, undone") << QStringList{"type", "undo"} << Program;
        QTest::newRow("opened") << QStringList{"open"} << "tune.txt — " + Program;
        QTest::newRow("opened, changed") << QStringList{"open", "type"} << "*tune.txt — " + Program;
        QTest::newRow("changed back by undo")
            << QStringList{"open", "type", "undo"} << "tune.txt — " + Program;
        QTest::newRow("changed, saved") << QStringList{"open", "type", "save"} << "tune.txt — " + Program;
        QTest::newRow("typed, saved under a name") << QStringList{"type", "save"} << "new.txt — " + Program;
        QTest::newRow("imported") << QStringList{"import"} << "song.mid — " + Program;
        QTest::newRow("imported, changed") << QStringList{"import", "type"} << "*song.mid — " + Program;
        QTest::newRow("opened over an import") << QStringList{"import", "open"} << "tune.txt — " + Program;
        QTest::newRow("opened, then new") << QStringList{"open", "new"} << Program;
    }
    void titleNamesTheFileAndMarksChanges() {
        QFETCH(QStringList, steps);
        QFETCH(QString, title);
        act(steps);
        QCOMPARE(MainForm->windowTitle(), title);
    }

    void closingAsksBeforeChangesToAFileAreLost_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<SaveChoice>("answer");
        QTest::addColumn<QString>("saveAs"); // the name picked when a save dialog opens; none cancels it
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QByteArray>("tuneFile");
        const QStringList changed{"open", "type"};
        QTest::newRow("typed from scratch")
            << QStringList{"type"} << SaveChoice::Cancel << "" << false << true << QByteArray(" 1, 2,");
        QTest::newRow("opened, unchanged")
            << QStringList{"open"} << SaveChoice::Cancel << "" << false << true << QByteArray(" 1, 2,");
        QTest::newRow("changed, saved")
            << changed << SaveChoice::Save << "" << true << true << QByteArray(" 1, 2, 3,");
        QTest::newRow("changed, let go")
            << changed << SaveChoice::Discard << "" << true << true << QByteArray(" 1, 2,");
        QTest::newRow("changed, cancelled")
            << changed << SaveChoice::Cancel << "" << true << false << QByteArray(" 1, 2,");
        QTest::newRow("imported, changed, saved as a tune")
            << QStringList{"import", "type"} << SaveChoice::Save << "song.txt" << true << true
            << QByteArray(" 1, 2,");
        QTest::newRow("imported, changed, save dialog cancelled")
            << QStringList{"import", "type"} << SaveChoice::Save << "" << true << false
            << QByteArray(" 1, 2,");
        QTest::newRow("imported, unchanged")
            << QStringList{"import"} << SaveChoice::Cancel << "" << false << true << QByteArray(" 1, 2,");
    }
    void closingAsksBeforeChangesToAFileAreLost() {
        QFETCH(QStringList, steps);
        QFETCH(SaveChoice, answer);
        QFETCH(QString, saveAs);
        QFETCH(bool, asked);
        QFETCH(bool, closed);
        QFETCH(QByteArray, tuneFile);
        act(steps);
        const QString text = MainForm->Memo->Text();
        desktop->saveAnswer = answer;
        if (!saveAs.isEmpty())
            desktop->fileNames = {path(saveAs)};
        QCOMPARE(MainForm->close(), closed);
        QCOMPARE(desktop->requestsOf("question").size(), asked ? 1 : 0);
        QCOMPARE(MainForm->isVisible(), !closed);
        QCOMPARE(MainForm->Memo->Text(), text);
        QCOMPARE(contentsOf(path("tune.txt")), tuneFile);
        if (!saveAs.isEmpty())
            QCOMPARE(contentsOf(path(saveAs)), text.toUtf8());
    }

    void newAsksBeforeChangesAreLostAsOpeningDoes_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<SaveChoice>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QByteArray>("tuneFile");
        QTest::newRow("fresh start") << QStringList{} << SaveChoice::Cancel << false << "" << Program
                                     << QByteArray(" 1, 2,");
        QTest::newRow("typed, let go")
            << QStringList{"type"} << SaveChoice::Discard << true << "" << Program << QByteArray(" 1, 2,");
        QTest::newRow("typed, cancelled") << QStringList{"type"} << SaveChoice::Cancel << true << " 3,"
                                          << "*无标题 — " + Program << QByteArray(" 1, 2,");
        QTest::newRow("opened, unchanged")
            << QStringList{"open"} << SaveChoice::Cancel << false << "" << Program << QByteArray(" 1, 2,");
        QTest::newRow("opened, changed, saved") << QStringList{"open", "type"} << SaveChoice::Save << true
                                                << "" << Program << QByteArray(" 1, 2, 3,");
        QTest::newRow("imported, unchanged")
            << QStringList{"import"} << SaveChoice::Cancel << false << "" << Program << QByteArray(" 1, 2,");
    }
    void newAsksBeforeChangesAreLostAsOpeningDoes() {
        QFETCH(QStringList, steps);
        QFETCH(SaveChoice, answer);
        QFETCH(bool, asked);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(QByteArray, tuneFile);
        act(steps);
        desktop->saveAnswer = answer;
        act({"new"});
        QCOMPARE(desktop->requestsOf("question").size(), asked ? 1 : 0);
        QCOMPARE(MainForm->Memo->Text(), text);
        QCOMPARE(MainForm->windowTitle(), title);
        QCOMPARE(contentsOf(path("tune.txt")), tuneFile);
        // What is typed next is a tune of its own: saving asks for a name.
        if (text.isEmpty()) {
            act({"type"});
            desktop->fileNames = {QString()};
            QTest::keyClick(MainForm, Qt::Key_S, Qt::ControlModifier);
            QCOMPARE(desktop->requestsOf("save file").size(), 1);
            QCOMPARE(contentsOf(path("tune.txt")), tuneFile);
        }
    }

    void theQuestionNamesTheFileAndQuitAsksItToo() {
        act({"open", "type"});
        desktop->saveAnswer = SaveChoice::Cancel;
        QTest::keyClick(MainForm, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(MainForm->isVisible());
        const auto questions = desktop->requestsOf("question");
        QCOMPARE(questions.size(), 1);
        QVERIFY2(questions[0].text.contains(QStringLiteral("tune.txt")), qPrintable(questions[0].text));
    }

    void openingOverChangesCanSaveThemFirst() {
        act({"open", "type"});
        writeBytes(path("other.txt"), " 7,");
        desktop->fileNames = {path("other.txt")};
        desktop->saveAnswer = SaveChoice::Save;
        MainForm->OpenAction->trigger();
        QCOMPARE(contentsOf(path("tune.txt")), QByteArray(" 1, 2, 3,"));
        QCOMPARE(MainForm->Memo->Text(), QStringLiteral(" 7,"));
        QCOMPARE(MainForm->windowTitle(), "other.txt — " + Program);
    }

    void saveWritesBackToTheFileWithoutAsking() {
        act({"open", "type"});
        QTest::keyClick(MainForm, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(desktop->requestsOf("save file").isEmpty());
        QCOMPARE(contentsOf(path("tune.txt")), QByteArray(" 1, 2, 3,"));
        QCOMPARE(MainForm->windowTitle(), "tune.txt — " + Program);
        // Saving under a new name always asks for it, and the new file is the one saved from then on.
        desktop->fileNames = {path("copy.txt")};
        QTest::keyClick(MainForm, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(desktop->requestsOf("save file").size(), 1);
        QCOMPARE(desktop->requestsOf("save file")[0].text, path("tune.txt"));
        QTest::keyClicks(MainForm->Memo, QStringLiteral(" 4,"));
        QTest::keyClick(MainForm, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(contentsOf(path("copy.txt")), QByteArray(" 1, 2, 3, 4,"));
        QCOMPARE(contentsOf(path("tune.txt")), QByteArray(" 1, 2, 3,"));
    }

    void saveOnAFileTheUserCannotWriteAsksWhereInTheDocumentsFolder() {
        // An installed example: a file the user may read but not write, in a folder the user may not
        // write to either.
        QTemporaryDir home, shelf;
        QVERIFY(QDir(home.path()).mkdir("Documents"));
        // Those rights for everyone: the unprivileged user may still share root's group.
        const auto everyone = [](QFile::Permissions rights) {
            return rights | QFile::Permissions::fromInt(rights.toInt() >> 4) |
                   QFile::Permissions::fromInt(rights.toInt() >> 8) |
                   QFile::Permissions::fromInt(rights.toInt() >> 12);
        };
        const QString example = shelf.filePath("example.txt");
        writeBytes(example, " 1,");
        QVERIFY(QFile::setPermissions(home.path(),
                                      everyone(QFile::ReadOwner | QFile::ExeOwner) | QFile::WriteOwner));
        QVERIFY(QFile::setPermissions(home.filePath("Documents"),
                                      everyone(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)));
        QVERIFY(QFile::setPermissions(example, everyone(QFile::ReadOwner)));
        QVERIFY(QFile::setPermissions(shelf.path(), everyone(QFile::ReadOwner | QFile::ExeOwner)));
        const auto restore = qScopeGuard([&shelf, oldHome = qgetenv("HOME")] {
            qputenv("HOME", oldHome);
            QFile::setPermissions(shelf.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        qputenv("HOME", QFile::encodeName(home.path()));
        desktop->fileNames = {example};
        MainForm->OpenAction->trigger();
        QTest::keyClicks(MainForm->Memo, QStringLiteral(" 2,"));
        {
            WithoutRootRights user;
            QVERIFY(user.ok());
            desktop->fileNames = {home.filePath("Documents/example.txt")};
            QTest::keyClick(MainForm, Qt::Key_S, Qt::ControlModifier);
        }
        const auto dialogs = desktop->requestsOf("save file");
        QCOMPARE(dialogs.size(), 1);
        QCOMPARE(dialogs[0].text, home.filePath("Documents/example.txt"));
        QCOMPARE(contentsOf(example), QByteArray(" 1,"));
        QCOMPARE(contentsOf(home.filePath("Documents/example.txt")), QByteArray(" 1, 2,"));
        QCOMPARE(MainForm->windowTitle(), "example.txt — " + Program);
    }

    void recentFilesOpenAgainNewestFirst() {
        QStringList opened;
        for (int i = 1; i <= 12; ++i) {
            opened.prepend(path(QStringLiteral("tune%1.txt").arg(i)));
            writeBytes(opened.first(), QByteArray::number(i) + ",");
            desktop->fileNames = {opened.first()};
            MainForm->OpenAction->trigger();
        }
        act({"import"});
        withContextMenu(MainForm->Memo->viewport(), [&](QMenu* menu) {
            QAction* recent = entry(menu, QStringLiteral("最近的文件"));
            QVERIFY(recent && recent->menu());
            QStringList shown;
            for (QAction* file : recent->menu()->actions())
                if (!file->isSeparator() && !file->text().startsWith(QStringLiteral("清除")))
                    shown.append(file->toolTip());
            // The song imported last, then the nine tunes opened before it; the oldest are gone.
            QCOMPARE(shown.size(), 10);
            QCOMPARE(shown[0], path("song.mid"));
            QCOMPARE(shown.mid(1), opened.mid(0, 9));
            QVERIFY(recent->menu()->actions()[0]->text().startsWith(QStringLiteral("&1 song.mid")));
            recent->menu()->actions()[3]->trigger();
        });
        QCOMPARE(MainForm->Memo->Text(), QStringLiteral("10,"));
        QCOMPARE(MainForm->windowTitle(), "tune10.txt — " + Program);
        QCOMPARE(MainForm->Files->recentFiles()->files().first(), path("tune10.txt"));
    }

    void aRecentFileThatIsGoneIsReportedAndForgotten() {
        act({"open"});
        QVERIFY(QFile::remove(path("tune.txt")));
        MainForm->Files->recentFiles()->menu()->actions().first()->trigger();
        const auto messages = desktop->requestsOf("message");
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].text.contains(QStringLiteral("tune.txt")), qPrintable(messages[0].text));
        QVERIFY(MainForm->Files->recentFiles()->files().isEmpty());
        QVERIFY(!MainForm->Files->recentFiles()->menu()->isEnabled());
    }

    void aFileDroppedOnTheOutputPaneOpens() {
        drop(MainForm->MemoEncode->viewport(), path("tune.txt"));
        QCOMPARE(MainForm->Memo->Text(), QStringLiteral(" 1, 2,"));
        QVERIFY(MainForm->MemoEncode->Text().isEmpty());
    }
};

KELVANE_GUI_TEST_MAIN(TuneDocumentTest)
#include "TuneDocumentTest.moc"
