// Nothing typed is lost: the editor's unsaved text is kept on disk while the user types and comes back
// at the next start, with its file and modified state, whether the window closed at once or was killed;
// two windows at once keep a text each.
#include "DraftKeeper.h"
#include "GuiTestMain.h"
#include "TMainForm.h"
#include "TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

const QString Program = QStringLiteral("Kelvane ！");
// The argument that makes the test program the user of a window that is killed.
const char* const TypeAndWait = "--type-and-wait";

QTemporaryDir* stateFolder = nullptr;

QString draftFolder() { return stateFolder->filePath("kelvane/drafts"); }

QStringList drafts() { return QDir(draftFolder()).entryList({"draft-*.json"}, QDir::Files); }

// A run of the window with its drafts kept, as the program starts it.
struct Run {
    std::unique_ptr<TMainForm> window = std::make_unique<TMainForm>();
    DraftKeeper* keeper = new DraftKeeper(window->Files, window.get());
    bool restored = keeper->restoreLeftOver();

    void type(const QString& text) {
        window->Memo->SetFocus();
        QTest::keyClicks(window->Memo, text);
    }
    QString text() const { return window->Memo->Text(); }
    QString title() const { return window->windowTitle(); }
};

} // namespace

class DraftKeeperTest : public QObject {
    Q_OBJECT

    RecordingDesktop* desktop = nullptr;
    QTemporaryDir* folder = nullptr;

    QString path(const QString& name) const { return folder->filePath(name); }

private slots:
    void init() {
        desktop = new RecordingDesktop;
        folder = new QTemporaryDir;
        QDir(draftFolder()).removeRecursively();
        writeBytes(path("tune.txt"), " 1, 2,\r\n");
    }
    void cleanup() {
        delete folder;
        delete desktop;
    }

    void aTuneTypedFromScratchComesBackAfterClosingAtOnce() {
        {
            Run first;
            QVERIFY(!first.restored);
            first.type(QStringLiteral(" 1, 2, 3,"));
            QCOMPARE(first.title(), "*无标题 — " + Program);
            QVERIFY(first.window->close());
            QVERIFY(desktop->requestsOf("question").isEmpty());
        }
        Run next;
        QVERIFY(next.restored);
        QCOMPARE(next.text(), QStringLiteral(" 1, 2, 3,"));
        QCOMPARE(next.title(), "*无标题（已恢复） — " + Program);
        // Still unsaved: saving asks for a name, and then the note goes.
        desktop->fileNames = {path("new.txt")};
        next.window->SaveAction->trigger();
        QCOMPARE(contentsOf(path("new.txt")), QByteArray(" 1, 2, 3,"));
        QCOMPARE(next.title(), "new.txt — " + Program);
        QVERIFY(drafts().isEmpty());
    }

    void changesToAFileComeBackWithItsNameAndState() {
        {
            Run first;
            desktop->fileNames = {path("tune.txt")};
            first.window->OpenAction->trigger();
            first.type(QStringLiteral(" 3,"));
            // Killed or cut off before it could ask: the draft was written at the pause in the typing.
            QTRY_COMPARE_WITH_TIMEOUT(drafts().size(), 1, DraftKeeper::PauseMilliseconds + 2000);
        }
        Run next;
        QCOMPARE(next.text(), QStringLiteral(" 1, 2,\r\n 3,"));
        QCOMPARE(next.title(), "*tune.txt（已恢复） — " + Program);
        QCOMPARE(next.window->Files->document()->filePath(), path("tune.txt"));
        // Saving writes back to the file it came from, without asking for a name.
        next.window->SaveAction->trigger();
        QVERIFY(desktop->requestsOf("save file").isEmpty());
        QCOMPARE(contentsOf(path("tune.txt")), QByteArray(" 1, 2,\r\n 3,"));
        // Saved, nothing is left to keep.
        QCOMPARE(next.title(), "tune.txt — " + Program);
        QVERIFY(drafts().isEmpty());
    }

    void whatTheUserLetsGoOrSavesIsNotBroughtBack_data() {
        QTest::addColumn<toolkit::SaveChoice>("answer");
        QTest::newRow("let go") << toolkit::SaveChoice::Discard;
        QTest::newRow("saved") << toolkit::SaveChoice::Save;
    }
    void whatTheUserLetsGoOrSavesIsNotBroughtBack() {
        QFETCH(toolkit::SaveChoice, answer);
        {
            Run first;
            desktop->fileNames = {path("tune.txt")};
            first.window->OpenAction->trigger();
            first.type(QStringLiteral(" 3,"));
            first.keeper->keepNow();
            QCOMPARE(drafts().size(), 1);
            desktop->saveAnswer = answer;
            QVERIFY(first.window->close());
            QCOMPARE(desktop->requestsOf("question").size(), 1);
        }
        QVERIFY(drafts().isEmpty());
        Run next;
        QVERIFY(!next.restored);
        QCOMPARE(next.text(), QString());
        QCOMPARE(next.title(), Program);
    }

    void aKilledWindowLosesAtMostTheLastSeconds() {
        QProcess typist;
        typist.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        typist.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(TypeAndWait)});
        QVERIFY(typist.waitForStarted());
        // It says when it has typed and waited as long as a draft may lag behind the typing.
        QVERIFY(typist.waitForReadyRead(60000));
        QCOMPARE(typist.readAll(), QByteArray("typed\n"));
        typist.kill();
        QVERIFY(typist.waitForFinished());
        QCOMPARE(typist.exitStatus(), QProcess::CrashExit);

        Run next;
        QVERIFY(next.restored);
        QCOMPARE(next.text(), QStringLiteral(" 5, 6, 7,"));
    }

    void typingOnWithoutAPauseIsKeptAllTheSame() {
        Run run;
        run.window->show();
        QElapsedTimer typing;
        typing.start();
        QStringList keptWhileTyping;
        while (typing.elapsed() < 2 * DraftKeeper::MostMillisecondsLost) {
            run.type(QStringLiteral("1,"));
            QTest::qWait(DraftKeeper::PauseMilliseconds / 4);
            if (run.keeper->draftPath().isEmpty())
                continue;
            if (const std::optional<Draft> draft = DraftFile::read(run.keeper->draftPath()))
                keptWhileTyping << draft->text;
        }
        QVERIFY(!keptWhileTyping.isEmpty());
        QVERIFY(run.text().startsWith(keptWhileTyping.last()));
    }

    void twoWindowsAtOnceKeepATextEach() {
        {
            Run first, second;
            first.type(QStringLiteral(" 1,"));
            second.type(QStringLiteral(" 2,"));
            first.keeper->keepNow();
            second.keeper->keepNow();
            QCOMPARE(drafts().size(), 2);
            // A third window, started while both run, takes neither.
            Run third;
            QVERIFY(!third.restored);
            QVERIFY(first.window->close() && second.window->close());
        }
        Run first, second;
        QVERIFY(first.restored && second.restored);
        QStringList texts{first.text(), second.text()};
        texts.sort();
        QCOMPARE(texts, (QStringList{" 1,", " 2,"}));
    }

    void draftsAreTheUsersAlone() {
        Run run;
        run.type(QStringLiteral(" 1,"));
        run.keeper->keepNow();
        // Neither the group nor others may read or enter.
        QCOMPARE(QFile::permissions(run.keeper->draftPath()) & 0x0077, QFile::Permissions{});
        QCOMPARE(QFile::permissions(draftFolder()) & 0x0077, QFile::Permissions{});
    }

    void aDraftThatCannotBeReadIsLeftAloneAndTheWindowStartsEmpty() {
        QVERIFY(QDir().mkpath(draftFolder()));
        writeBytes(draftFolder() + "/draft-broken.json", "{\"text\": 5");
        Run run;
        QVERIFY(!run.restored);
        QCOMPARE(run.title(), Program);
        QVERIFY(QFile::exists(draftFolder() + "/draft-broken.json"));
    }

    void aDraftThatCannotBeWrittenIsToldOnce() {
        QVERIFY(QDir().mkpath(stateFolder->filePath("kelvane")));
        // Where the drafts folder should be, a file stands.
        writeBytes(draftFolder(), "");
        Run run;
        run.type(QStringLiteral(" 1,"));
        run.keeper->keepNow();
        run.type(QStringLiteral(" 2,"));
        run.keeper->keepNow();
        const auto messages = desktop->requestsOf("message");
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].text.contains(QStringLiteral("请先保存")), qPrintable(messages[0].text));
        QVERIFY(QFile::remove(draftFolder()));
    }
};

// The user of a window that is killed: types, waits until the draft may have been written at the latest,
// says so, and waits to be killed.
int typeAndWait(int argc, char** argv) {
    toolkit::TApplication application(argc, argv);
    TMainForm window;
    new DraftKeeper(window.Files, &window);
    window.show();
    window.Memo->SetFocus();
    QTest::keyClicks(window.Memo, QStringLiteral(" 5, 6, 7,"));
    QTest::qWait(DraftKeeper::MostMillisecondsLost + 500);
    std::fputs("typed\n", stdout);
    std::fflush(stdout);
    return application.exec();
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 2 && qstrcmp(argv[1], TypeAndWait) == 0)
        return typeAndWait(argc, argv);
    // Before anything asks for the folder: the drafts of every run of the test, and of the killed
    // window it starts, go here.
    QTemporaryDir state;
    stateFolder = &state;
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    toolkit::TApplication application(argc, argv);
    DraftKeeperTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "DraftKeeperTest.moc"
