#include "TAudioOut.h"
#include "GuiTestMain.h"
#include "RecordingOutput.h"

#include <QSignalSpy>

#include <atomic>

namespace {

// A sound whose every sample tells its place: sample i is i modulo a prime, so a piece lost, doubled or
// out of order shows. It hands at most `most` samples a pull, as a source may.
struct CountingSound {
    static std::int16_t sample(std::uint64_t place) { return static_cast<std::int16_t>(place % 32749); }

    toolkit::PcmSource source(std::uint64_t length, std::size_t most) {
        return [this, length, most](std::span<std::int16_t> out) {
            ++pulls;
            std::size_t count = 0;
            for (; count < std::min(out.size(), most) && place < length; ++count)
                out[count] = sample(place++);
            return count;
        };
    }

    std::atomic<int> pulls = 0;
    std::uint64_t place = 0;
};

constexpr std::uint64_t Endless = ~std::uint64_t{0};

// The events of the stand-in's log that are not writes.
QStringList withoutWrites(QStringList log) {
    log.removeIf([](const QString& event) { return event.startsWith(QStringLiteral("write")); });
    return log;
}

} // namespace

class TAudioOutTest : public QObject {
    Q_OBJECT

    RecordingOutput* output = nullptr;
    toolkit::TAudioOut* audio = nullptr;
    // The signals in the order they came.
    QStringList signalled;

private slots:
    void init() {
        output = new RecordingOutput;
        audio = new toolkit::TAudioOut;
        signalled.clear();
        connect(audio, &toolkit::TAudioOut::stopped, this, [this] { signalled.append("stopped"); });
        connect(audio, &toolkit::TAudioOut::unavailable, this, [this] { signalled.append("unavailable"); });
    }
    void cleanup() {
        output->release();
        delete audio;
        delete output;
    }

    void handsEverySampleInOrderOnce_data() {
        QTest::addColumn<qulonglong>("length");
        QTest::addColumn<qulonglong>("mostPerPull");
        QTest::newRow("silence") << 0ull << 100000ull;
        QTest::newRow("one sample") << 1ull << 100000ull;
        QTest::newRow("three seconds and a bit, whole pieces") << 3 * 8000ull + 7 << 100000ull;
        // A short pull is no end: only none is.
        QTest::newRow("three seconds, seven samples a pull") << 3 * 8000ull << 7ull;
    }
    void handsEverySampleInOrderOnce() {
        QFETCH(qulonglong, length);
        QFETCH(qulonglong, mostPerPull);
        CountingSound sound;
        audio->start(sound.source(length, mostPerPull), 8000);
        QVERIFY(audio->isPlaying());
        QTRY_COMPARE(signalled, QStringList{"stopped"});
        QVERIFY(!audio->isPlaying());

        const std::vector<std::int16_t> played = output->samples();
        QCOMPARE(played.size(), std::size_t(length));
        for (std::uint64_t place = 0; place < length; ++place)
            QVERIFY2(played[place] == CountingSound::sample(place), qPrintable(QString::number(place)));
        // Played out to the end, then let go.
        QCOMPARE(withoutWrites(output->log()), QStringList({"open 8000", "drain", "close"}));
        QCOMPARE(audio->heardSamples(), length);
    }

    void withoutAnOutputItSaysSoAndTakesNothing() {
        output->available = false;
        CountingSound sound;
        audio->start(sound.source(8000, 100000), 8000);
        QTRY_COMPARE(signalled, QStringList({"stopped", "unavailable"}));
        QVERIFY(!audio->isPlaying());
        QCOMPARE(sound.pulls.load(), 0);
        QCOMPARE(output->log(), QStringList{"open 8000"});
    }

    // The event loop never waits for the output: stopping returns while the output still holds a write,
    // and nothing is written after it.
    void stopReturnsWhileTheOutputIsBusy() {
        output->heldSamples = 50;
        output->holdFrom(2);
        CountingSound sound;
        audio->start(sound.source(Endless, 100000), 8000);
        QTRY_VERIFY(output->isHoldingAWrite());
        // What the listener has heard: the first piece less what the output still held of it.
        const QStringList log = output->log();
        QCOMPARE(log.size(), 3);
        QCOMPARE(audio->heardSamples(), log[1].section(' ', 1).toULongLong() - 50);

        audio->stop();
        QVERIFY(!audio->isPlaying());
        QCOMPARE(signalled, QStringList{"stopped"});
        QVERIFY(output->isHoldingAWrite());

        output->release();
        QTRY_COMPARE(withoutWrites(output->log()), QStringList({"open 8000", "drop", "close"}));
        QCOMPARE(output->log().size(), 5);
        QVERIFY(!output->heldTooLong());
    }

    // A card without mixing takes one sound at a time: the next opens once the last has let go, and the
    // end of the last does not end the next.
    void aNewSoundOpensAfterTheLastLetGo() {
        output->holdFrom(1);
        CountingSound first;
        audio->start(first.source(Endless, 100000), 8000);
        QTRY_VERIFY(output->isHoldingAWrite());
        CountingSound second;
        audio->start(second.source(8000, 100000), 8000);
        QVERIFY(audio->isPlaying());
        QCOMPARE(signalled, QStringList{"stopped"});
        QCOMPARE(withoutWrites(output->log()), QStringList{"open 8000"});

        // The last goes on to its end while the next waits for its first write.
        output->holdFrom(2);
        QTRY_COMPARE(withoutWrites(output->log()), QStringList({"open 8000", "drop", "close", "open 8000"}));
        QTRY_VERIFY(output->isHoldingAWrite());
        QCoreApplication::processEvents();
        QVERIFY(audio->isPlaying());
        QCOMPARE(signalled, QStringList{"stopped"});

        output->release();
        QTRY_COMPARE(signalled, QStringList({"stopped", "stopped"}));
        QCOMPARE(withoutWrites(output->log()),
                 QStringList({"open 8000", "drop", "close", "open 8000", "drain", "close"}));
        const std::vector<std::int16_t> played = output->samples();
        QVERIFY(played.size() > 8000);
        for (std::uint64_t place = 0; place < 8000; ++place)
            QVERIFY(played[played.size() - 8000 + place] == CountingSound::sample(place));
    }

    void goingAwaySilencesTheSoundQuietly() {
        output->realTime = true;
        CountingSound sound;
        audio->start(sound.source(Endless, 100000), 8000);
        QTRY_VERIFY(output->log().size() >= 2);
        delete audio;
        audio = nullptr;
        const QStringList log = withoutWrites(output->log());
        QCOMPARE(log, QStringList({"open 8000", "drop", "close"}));
        QVERIFY(signalled.isEmpty());
    }
};

KELVANE_GUI_TEST_MAIN(TAudioOutTest)
#include "TAudioOutTest.moc"
