/*
 * Checks how tune text is read from and written to disk, using real files in temporary folders.
 * Reading and writing both answer with a variant, so a test first settles which alternative it
 * holds, then compares the text, the bytes or the error message. Slots ending in _data supply the
 * rows for the slot of the same name, which Qt Test runs once per row. Most tests share one folder
 * that is not emptied between them, so each writes what it needs first, and names meant to be
 * missing must not be created by another test.
 */
#include "TuneFile.h"
#include "GuiTestMain.h"
#include "NamedPipe.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

namespace {

// Gives an empty string when the read succeeded, so a test expecting a refusal fails on its check
// of the message instead of throwing.
QString errorOf(const std::variant<QString, TuneFile::Error>& read) {
    const auto* error = std::get_if<TuneFile::Error>(&read);
    return error ? error->message : QString();
}

// Files may grow only to the given size while it lives; a write past it fails as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        // Going over the limit raises SIGXFSZ, whose default action ends the process. Ignored, the
        // signal lets the write return an error instead, so this comes before the limit is
        // lowered.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        // Only the soft limit drops. The hard limit stays as it was, so an unprivileged process
        // can raise the soft one again afterwards.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // Undone in reverse order: with the handler restored first, a write could still meet the
        // low limit and kill the test.
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

} // namespace

class TuneFileTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder;

    QString path(const QString& name) const { return folder.filePath(name); }

private slots:
    void readsUtf8TextWithAnyLineEnds_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("CR LF") << QByteArray(" 1, 2,\r\n 3,\r\n") << QString(" 1, 2,\r\n 3,\r\n");
        QTest::newRow("LF") << QByteArray(" 1,\n 2,") << QString(" 1,\n 2,");
        QTest::newRow("CR") << QByteArray(" 1,\r 2,") << QString(" 1,\r 2,");
        QTest::newRow("byte-order mark dropped") << QByteArray("\xEF\xBB\xBF 1,") << QString(" 1,");
        QTest::newRow("Chinese comment")
            << QByteArray("\xE5\xB0\x8F\xE6\x98\x9F\xE6\x98\x9F\n 1,") << QStringLiteral("小星星\n 1,");
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void readsUtf8TextWithAnyLineEnds() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        writeBytes(path("tune.txt"), bytes);
        const auto read = TuneFile::read(path("tune.txt"));
        // Checked before std::get, which would throw on an error; a failed QVERIFY2 leaves the
        // test with the message shown.
        QVERIFY2(std::holds_alternative<QString>(read), qPrintable(errorOf(read)));
        QCOMPARE(std::get<QString>(read), text);
    }

    void refusesWhatIsNoTuneText_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        // The length is given because the bytes would otherwise end at the NUL, leaving the valid
        // text " 1,".
        QTest::newRow("NUL byte") << QByteArray(" 1,\0 2,", 7) << QStringLiteral("不是文本文件");
        // D0 A1 alone would pass as a two-byte UTF-8 character, but the next D0 is followed by C7,
        // which is no continuation byte.
        QTest::newRow("GB2312, not UTF-8")
            << QByteArray("\xD0\xA1\xD0\xC7 1,") << QStringLiteral("不是文本文件");
        // E5 announces three bytes and only two are there.
        QTest::newRow("cut UTF-8 sequence") << QByteArray(" 1,\xE5\xB0") << QStringLiteral("不是文本文件");
        QTest::newRow("a picture") << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)
                                   << QStringLiteral("不是文本文件");
    }
    void refusesWhatIsNoTuneText() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        writeBytes(path("odd.bin"), bytes);
        const QString error = errorOf(TuneFile::read(path("odd.bin")));
        QVERIFY2(error.contains(reason), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("odd.bin")), qPrintable(error));
    }

    void reportsFilesThatCannotBeRead() {
        QVERIFY(errorOf(TuneFile::read(path("missing.txt"))).contains(QStringLiteral("missing.txt")));
        QVERIFY(!errorOf(TuneFile::read(folder.path())).isEmpty());
        // Refused at once, never waited on.
        const kelvane::testing::NamedPipe pipe;
        QVERIFY(errorOf(TuneFile::read(QString::fromStdString(pipe.path())))
                    .contains(QStringLiteral("不是普通文件")));
        // A sparse file past the limit costs no disk and no time.
        QFile large(path("large.txt"));
        // One byte over MaxBytes, so a check that is off by one lets the file through and fails
        // here.
        QVERIFY(large.open(QIODevice::WriteOnly) && large.resize(TuneFile::MaxBytes + 1));
        large.close();
        QVERIFY(errorOf(TuneFile::read(path("large.txt"))).contains(QStringLiteral("太大")));
    }

    void writesUtf8WithCrLfLineEnds_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("CR LF kept") << QString(" 1,\r\n 2,") << QByteArray(" 1,\r\n 2,");
        // Each lone LF or CR becomes one CR LF, while the row above shows that an existing pair is
        // not doubled.
        QTest::newRow("LF and CR made CR LF")
            << QString(" 1,\n 2,\r 3,\n") << QByteArray(" 1,\r\n 2,\r\n 3,\r\n");
        QTest::newRow("Chinese in UTF-8, no byte-order mark")
            << QStringLiteral("小星星\r\n 1,") << QByteArray("\xE5\xB0\x8F\xE6\x98\x9F\xE6\x98\x9F\r\n 1,");
        QTest::newRow("empty") << QString() << QByteArray();
    }
    void writesUtf8WithCrLfLineEnds() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        // The old content is longer than any row's bytes, so a write that did not cut the file
        // would leave a tail for the comparison to find.
        writeBytes(path("saved.txt"), "an older, longer tune that must go entirely");
        QVERIFY(std::holds_alternative<std::monostate>(TuneFile::write(path("saved.txt"), text)));
        QCOMPARE(contentsOf(path("saved.txt")), bytes);
    }

    void aFailedWriteLeavesTheOldFileAndNoTrace() {
        // A folder of its own, because the listing at the end must hold the tune and nothing else.
        QTemporaryDir place;
        const QString target = place.filePath("tune.txt");
        writeBytes(target, " 1, 2, 3,");
        QString error;
        {
            FileSizeLimit limit(1000);
            // 5000 ASCII digits are 5000 bytes in UTF-8, five times what the limit lets a file
            // hold.
            const auto written = TuneFile::write(target, QString(5000, u'5'));
            QVERIFY(std::holds_alternative<TuneFile::Error>(written));
            // Copied out so that the checks below run after the limit is lifted.
            error = std::get<TuneFile::Error>(written).message;
        }
        QVERIFY2(error.contains(QStringLiteral("tune.txt")), qPrintable(error));
        // The system's reason: the file would grow past what it may.
        QVERIFY2(error.contains(QStringLiteral("文件太大")), qPrintable(error));
        QCOMPARE(contentsOf(target), QByteArray(" 1, 2, 3,"));
        // Hidden files are listed too, so a leftover temporary file with a leading dot would show.
        QCOMPARE(QDir(place.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"tune.txt"});
    }

    // The message names the file and gives the system's reason in Chinese: no English besides the name.
    void failuresGiveTheSystemsReasonInChinese_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("write");
        QTest::addColumn<QString>("reason");
        QTest::newRow("reading a file that is not there") << "missing.txt" << false << "不存在";
        QTest::newRow("reading a folder") << "folder" << false << "文件夹";
        QTest::newRow("reading through a file as if a folder")
            << "plain.txt/tune.txt" << false << "不是文件夹";
        // 304 characters with the ending, past the 255 bytes that common Linux file systems allow
        // for one name.
        QTest::newRow("reading a name too long") << QString(300, u'n') + ".txt" << false << "太长";
        QTest::newRow("writing into a folder that is not there") << "gone/tune.txt" << true << "不存在";
        QTest::newRow("writing over a folder") << "folder" << true << "文件夹";
        QTest::newRow("writing a name too long") << QString(300, u'n') + ".txt" << true << "太长";
    }
    void failuresGiveTheSystemsReasonInChinese() {
        QFETCH(QString, name);
        QFETCH(bool, write);
        QFETCH(QString, reason);
        // Runs for each row; mkpath also succeeds when the folder is already there.
        QVERIFY(QDir(folder.path()).mkpath("folder"));
        writeBytes(path("plain.txt"), " 1,");
        const QString message =
            write ? std::get<TuneFile::Error>(TuneFile::write(path(name), QStringLiteral(" 1,"))).message
                  : errorOf(TuneFile::read(path(name)));
        const QString fileName = QFileInfo(name).fileName();
        QVERIFY2(message.contains(fileName), qPrintable(message));
        QVERIFY2(message.contains(reason), qPrintable(message));
        QString rest = message;
        // The name has Latin letters of its own, so it goes before the search for English. A
        // message showing the whole path would still fail on the folders' names.
        rest.remove(fileName);
        QVERIFY2(!rest.contains(QRegularExpression("[A-Za-z]{2,}")), qPrintable(message));
    }

    void aFolderThatIsNotThereIsReported() {
        const auto written = TuneFile::write(path("no such folder/tune.txt"), QStringLiteral(" 1,"));
        QVERIFY(std::holds_alternative<TuneFile::Error>(written));
        // The write must not create the missing folder on its way to failing.
        QVERIFY(!QFile::exists(path("no such folder")));
    }
};

KELVANE_GUI_TEST_MAIN(TuneFileTest)
#include "TuneFileTest.moc"
