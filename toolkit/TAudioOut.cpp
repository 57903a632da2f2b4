#include "TAudioOut.h"

#include "AlsaSink.h"
#include "PulseSink.h"

#include <QGuiApplication>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

namespace toolkit {
namespace {

// The output is handed a piece at a time: a stop is noticed within one.
constexpr int PiecesPerSecond = 50;

PcmSinkOpener standIn;

// The sound server where one runs, the sound card where none does.
std::unique_ptr<PcmSink> openMachineOutput(int sampleRate, const std::string& name) {
    if (std::unique_ptr<PcmSink> server = openPulseSink(sampleRate, name.c_str()))
        return server;
    return openAlsaSink(sampleRate);
}

} // namespace

// What the event loop and the sound's thread share.
struct TAudioOut::Playback {
    Playback(PcmSource pcm, int rate) : source(std::move(pcm)), sampleRate(rate) {}

    PcmSource source;
    const int sampleRate;
    std::atomic<bool> stopRequested = false;
    std::atomic<std::uint64_t> heard = 0;
};

void setAudioStandIn(PcmSinkOpener opener) { standIn = std::move(opener); }

TAudioOut::TAudioOut(QObject* parent) : QObject(parent) {}

TAudioOut::~TAudioOut() {
    halt();
    if (thread_.joinable())
        thread_.join();
}

void TAudioOut::start(PcmSource source, int sampleRate) {
    stop();
    auto playback = std::make_shared<Playback>(std::move(source), sampleRate);
    PcmSinkOpener open = standIn;
    if (!open)
        open = [name = QGuiApplication::applicationDisplayName().toStdString()](int rate) {
            return openMachineOutput(rate, name);
        };
    // The sound before may still be letting go of its output: the new thread waits for it, not the
    // event loop, and opens the output only then (a card without mixing takes one sound at a time).
    std::thread before = std::move(thread_);
    thread_ = std::thread([this, before = std::move(before), playback, open = std::move(open)]() mutable {
        if (before.joinable())
            before.join();
        bool opened = false;
        if (!playback->stopRequested) {
            const std::unique_ptr<PcmSink> output = open(playback->sampleRate);
            opened = output != nullptr;
            if (output)
                play(*playback, *output);
        }
        QMetaObject::invokeMethod(
            this, [this, playback, opened] { finished(playback, opened); }, Qt::QueuedConnection);
    });
    playback_ = std::move(playback);
    playing_ = true;
}

void TAudioOut::play(Playback& playback, PcmSink& output) {
    std::vector<std::int16_t> piece(
        static_cast<std::size_t>(std::max(1, playback.sampleRate / PiecesPerSecond)));
    std::uint64_t handed = 0;
    while (!playback.stopRequested) {
        const std::size_t count = std::min(playback.source(piece), piece.size());
        if (count == 0) {
            output.drain();
            playback.heard = handed;
            return;
        }
        // An output that fails (a device unplugged) ends the sound.
        if (!output.write(std::span(piece).first(count)))
            return;
        handed += count;
        playback.heard = handed - std::min(handed, output.delay());
    }
    output.drop();
}

// Only the end of the sound playing now counts: one stopped before has said so already.
void TAudioOut::finished(const std::shared_ptr<Playback>& playback, bool opened) {
    if (!playing_ || playback != playback_)
        return;
    playing_ = false;
    emit stopped();
    if (!opened)
        emit unavailable();
}

void TAudioOut::stop() {
    if (!playing_)
        return;
    halt();
    emit stopped();
}

void TAudioOut::halt() {
    playing_ = false;
    if (playback_)
        playback_->stopRequested = true;
}

std::uint64_t TAudioOut::heardSamples() const { return playback_ ? playback_->heard.load() : 0; }

} // namespace toolkit
