// Sound output for the windows: plays 16-bit mono PCM on the sound server (PulseAudio, or PipeWire's
// pulse server) or, where none runs, on ALSA's default device. A thread of its own opens the output,
// pulls the sound from its source piece by piece and hands it over, so the event loop never waits for
// the output. A test puts a stand-in output in place to hear what would be played.
#pragma once

#include "PcmSink.h"

#include <QObject>

#include <cstddef>
#include <functional>
#include <memory>
#include <thread>

namespace toolkit {

// Fills out with the next samples of the sound and returns how many it wrote; 0 at the end.
using PcmSource = std::function<std::size_t(std::span<std::int16_t> out)>;
// Opens an output for the sample rate; null when there is none.
using PcmSinkOpener = std::function<std::unique_ptr<PcmSink>(int sampleRate)>;

// An empty opener puts the machine's own output back.
void setAudioStandIn(PcmSinkOpener opener);

class TAudioOut : public QObject {
    Q_OBJECT

public:
    explicit TAudioOut(QObject* parent = nullptr);
    // Quietly: whoever listens for the end may be going away too. Waits for the sound's thread, which
    // lets go of the output within a piece.
    ~TAudioOut() override;

    // Starts playing what source delivers; the output opens in the background, and unavailable()
    // follows when there is none to play on.
    void start(PcmSource source, int sampleRate);
    // Ends the sound without waiting for the output, which drops what it still holds.
    void stop();
    bool isPlaying() const { return playing_; }
    // How many samples of the sound have been heard: those handed to the output less those it holds.
    std::uint64_t heardSamples() const;

signals:
    // The sound came to its end, was stopped, or found no output.
    void stopped();
    // No output took the sound; follows stopped().
    void unavailable();

private:
    struct Playback;

    static void play(Playback& playback, PcmSink& output);
    void finished(const std::shared_ptr<Playback>& playback, bool opened);
    void halt();

    std::shared_ptr<Playback> playback_;
    std::thread thread_;
    bool playing_ = false;
};

} // namespace toolkit
