#include "TAudioOut.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

namespace toolkit {
namespace {

AudioStandIn* standIn = nullptr;

} // namespace

void setAudioStandIn(AudioStandIn* replacement) { standIn = replacement; }

TAudioOut::TAudioOut(QObject* parent) : QObject(parent) {}

// Quietly: whoever listens for the end may be going away too.
TAudioOut::~TAudioOut() { halt(); }

bool TAudioOut::start(QIODevice* source, int sampleRate) {
    stop();
    if (standIn) {
        playing_ = standIn->start(source, sampleRate);
        return playing_;
    }
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return false;
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        return false;
    sink_ = std::make_unique<QAudioSink>(device, format);
    connect(sink_.get(), &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        // Idle: the source has run dry, the tune is over; Stopped with an error: the device failed.
        if (state == QAudio::IdleState ||
            (state == QAudio::StoppedState && sink_->error() != QAudio::NoError))
            stop();
    });
    sink_->start(source);
    playing_ = sink_->error() == QAudio::NoError;
    if (!playing_)
        sink_.reset();
    return playing_;
}

void TAudioOut::stop() {
    if (!playing_)
        return;
    halt();
    emit stopped();
}

void TAudioOut::halt() {
    if (!playing_)
        return;
    playing_ = false;
    if (standIn)
        standIn->stop();
    if (sink_) {
        sink_->disconnect(this);
        sink_->stop();
        // Not deleted here: the sink may be the one telling us it went idle.
        sink_.release()->deleteLater();
    }
}

} // namespace toolkit
