// Sound output for the windows: plays 16-bit mono PCM pulled from a device, without blocking the
// event loop. A test puts a stand-in in place to see what would be played.
#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class QAudioSink;
class QIODevice;

namespace toolkit {

class AudioStandIn {
public:
    virtual ~AudioStandIn() = default;
    // Whether an output took the sound; false as when the machine has no audio device.
    virtual bool start(QIODevice* source, int sampleRate) = 0;
    virtual void stop() = 0;
};

// Null puts the real audio output back.
void setAudioStandIn(AudioStandIn* standIn);

class TAudioOut : public QObject {
    Q_OBJECT

public:
    explicit TAudioOut(QObject* parent = nullptr);
    ~TAudioOut() override;

    // Starts playing what source delivers; false when there is no audio output to play on.
    bool start(QIODevice* source, int sampleRate);
    void stop();
    bool isPlaying() const { return playing_; }

signals:
    // The sound came to its end, or was stopped.
    void stopped();

private:
    void halt();

    std::unique_ptr<QAudioSink> sink_;
    bool playing_ = false;
};

} // namespace toolkit
