// Importing a song with several tracks from the window: the dialog lists the tracks with notes by
// number, name and note count, the default one chosen, and the chosen one is imported.
#include "TrackDialog.h"
#include "ContextMenus.h"
#include "GuiTestMain.h"
#include "LatinWords.h"
#include "LibrarySongImporter.h"
#include "MidiBytes.h"
#include "MidiKeys.h"
#include "TMainForm.h"
#include "TestFiles.h"

#include "kelvane/encoding/NotationEncoder.h"

#include <QTemporaryDir>
#include <QTimer>

namespace {

using kelvane::testing::MidiBytes;

constexpr int Quarter = 480;
// MIDI key numbers: middle C and the C major scale above it, and C an octave lower.
using namespace kelvane::testing::keys;

MidiBytes& notes(MidiBytes& song, int channel, std::initializer_list<int> keys, int length) {
    for (const int key : keys)
        song.noteOn(0, channel, key).noteOff(static_cast<std::uint32_t>(length), channel, key);
    return song;
}

// A tempo track without notes, then a bass in half notes and a melody in quarter notes, which has
// more notes and so is the one imported by default.
std::string duet() {
    MidiBytes song;
    song.header(1, 3, Quarter).track().tempo(0, 500000).endTrack();
    notes(song.track().name("Bass"), 1, {C3, G3, C3}, 2 * Quarter).endTrack();
    notes(song.track().name("Melody"), 0, {C4, D4, E4, F4, G4}, Quarter).endTrack();
    return song.bytes();
}

std::string solo() {
    MidiBytes song;
    song.header(1, 1, Quarter);
    notes(song.track().name("Melody"), 0, {C4, E4, G4}, Quarter).endTrack();
    return song.bytes();
}

// The scale degrees of the editor's tune, read from the array as the encoder makes it.
QList<int> degrees() {
    const QByteArray text = MainForm->Memo->Text().toUtf8();
    const auto tune = kelvane::EncodeNotation(kelvane::NotationText(text.constData(), text.size()));
    QList<int> found;
    if (!tune)
        return found;
    for (std::size_t note = 0; note + 2 < tune->count; note += 2)
        found.append(tune->bytes[note] % 10);
    return found;
}

// What the dialog showed: a line per row, its columns joined by "|"; and which row was chosen at first.
struct Seen {
    QStringList rows;
    int chosenAtFirst = -1;
    QString reason; // why that one is the default
    bool shown = false;
};

} // namespace

class TrackDialogTest : public QObject {
    Q_OBJECT

    RecordingDesktop* desktop = nullptr;
    QTemporaryDir* folder = nullptr;

    // Imports the song through the editor's menu; the dialog, if one opens, is answered by choosing
    // the row (-1 cancels).
    Seen import(const std::string& bytes, int row) {
        const QString song = folder->filePath("song.mid");
        writeBytes(song, QByteArray::fromStdString(bytes));
        desktop->fileNames = {song};
        Seen seen;
        QTimer::singleShot(0, [&seen, row] {
            auto* dialog = qobject_cast<TrackDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            seen.shown = true;
            for (int i = 0; i < dialog->Tracks->topLevelItemCount(); ++i) {
                const QTreeWidgetItem* item = dialog->Tracks->topLevelItem(i);
                seen.rows.append(item->text(0) + "|" + item->text(1) + "|" + item->text(2));
            }
            seen.chosenAtFirst = dialog->Tracks->indexOfTopLevelItem(dialog->Tracks->currentItem());
            seen.reason =
                dialog->DefaultReason->isVisibleTo(dialog) ? dialog->DefaultReason->text() : QString();
            if (row < 0)
                return dialog->reject();
            dialog->Tracks->setCurrentItem(dialog->Tracks->topLevelItem(row));
            dialog->accept();
        });
        withContextMenu(MainForm->Memo->viewport(),
                        [](QMenu* menu) { entry(menu, QStringLiteral("导入乐曲…"))->trigger(); });
        return seen;
    }

private slots:
    void init() {
        desktop = new RecordingDesktop;
        folder = new QTemporaryDir;
        MainForm = new TMainForm;
        MainForm->setSongImporter(librarySongImporter());
        MainForm->show();
    }
    void cleanup() {
        delete MainForm;
        delete folder;
        delete desktop;
    }

    void listsTheTracksWithNotesAndImportsTheChosenOne_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QList<int>>("degrees");
        QTest::newRow("the melody, chosen at first") << 1 << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("the bass") << 0 << QList<int>{1, 5, 1};
    }
    void listsTheTracksWithNotesAndImportsTheChosenOne() {
        QFETCH(int, row);
        QFETCH(QList<int>, degrees);
        const Seen seen = import(duet(), row);
        QVERIFY(seen.shown);
        // The tempo track has no notes and is not offered; the tracks keep the numbers they have in the file.
        QCOMPARE(seen.rows.size(), 2);
        QVERIFY2(seen.rows[0].contains("2|Bass|3"), qPrintable(seen.rows[0]));
        QVERIFY2(seen.rows[1].contains("3|Melody|5"), qPrintable(seen.rows[1]));
        QCOMPARE(seen.chosenAtFirst, 1);
        QVERIFY2(seen.reason.startsWith(QStringLiteral("默认选中音轨 3，理由：")), qPrintable(seen.reason));
        QCOMPARE(latinWordsIn(seen.reason), QStringList{});
        QCOMPARE(::degrees(), degrees);
        const auto messages = desktop->requestsOf("message");
        QCOMPARE(messages.size(), 1);
        // The report speaks Chinese; only the names the file gives remain as they are.
        const QString call = PreviewSettingsMenu::playCall(MainForm->Preview->options());
        QCOMPARE(latinWordsIn(messages[0].text, {"song.mid", call, "Melody", "Bass"}), QStringList{});
    }

    void theDialogSaysWhyTheDefaultIsChosen_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason"); // as the import library gives it
        QTest::addColumn<QString>("shown");
        QTest::newRow("a track like a melody") << "track"
                                               << "named like a melody, one note at a time"
                                               << "默认选中音轨 3，理由：名称像旋律、一次只有一个音";
        QTest::newRow("the only channel") << "channel"
                                          << "the only channel with pitched notes"
                                          << "默认选中通道 3，理由：唯一有音高音符的通道";
        QTest::newRow("a part sung to words, the highest") << "part"
                                                           << "sung to words, the highest"
                                                           << "默认选中声部 3，理由：配有歌词、音区最高";
        QTest::newRow("no reason given") << "track"
                                         << ""
                                         << "";
    }
    void theDialogSaysWhyTheDefaultIsChosen() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QFETCH(QString, shown);
        const std::string partKind = kind.toStdString();
        const std::vector<kelvane::SongPart> parts{
            {.number = 2, .kind = partKind, .name = "Bass", .notes = 3},
            {.number = 3,
             .kind = partKind,
             .name = "Tune",
             .notes = 5,
             .isDefault = true,
             .defaultReason = reason.toStdString()},
        };
        TrackDialog dialog(QStringLiteral("song.mid"), parts, MainForm);
        QCOMPARE(dialog.DefaultReason->isVisibleTo(&dialog) ? dialog.DefaultReason->text() : QString(),
                 shown);
    }

    void cancellingImportsNothing() {
        MainForm->Memo->SetText(QStringLiteral(" 7,"));
        const Seen seen = import(duet(), -1);
        QVERIFY(seen.shown);
        QCOMPARE(MainForm->Memo->Text(), QStringLiteral(" 7,"));
        QVERIFY(desktop->requestsOf("message").isEmpty());
        QCOMPARE(MainForm->Preview->options().speed, 120);
    }

    void aSongWithOneMelodyIsImportedWithoutAsking() {
        const Seen seen = import(solo(), -1);
        QVERIFY(!seen.shown);
        QCOMPARE(::degrees(), (QList<int>{1, 3, 5}));
    }
};

KELVANE_GUI_TEST_MAIN(TrackDialogTest)
#include "TrackDialogTest.moc"
