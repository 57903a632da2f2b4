#include "AlsaSink.h"

#include <alsa/asoundlib.h>

namespace toolkit {
namespace {

// What the device keeps queued ahead of the loudspeaker, as for the sound server; a stop drops it.
constexpr unsigned QueuedMicroseconds = 200'000;

// Where nothing can play, ALSA would print its reasons on standard error; the window says it in its own
// words instead.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

class AlsaSink : public PcmSink {
public:
    explicit AlsaSink(snd_pcm_t* device) : device_(device) {}
    ~AlsaSink() override { snd_pcm_close(device_); }
    AlsaSink(const AlsaSink&) = delete;
    AlsaSink& operator=(const AlsaSink&) = delete;

    bool write(std::span<const std::int16_t> samples) override {
        while (!samples.empty()) {
            const snd_pcm_sframes_t written = snd_pcm_writei(device_, samples.data(), samples.size());
            // An underrun (the thread came late) or a suspended device is recovered from; anything
            // else ends the sound.
            if (written < 0) {
                if (snd_pcm_recover(device_, static_cast<int>(written), 1) < 0)
                    return false;
                continue;
            }
            samples = samples.subspan(static_cast<std::size_t>(written));
        }
        return true;
    }
    std::uint64_t delay() override {
        snd_pcm_sframes_t frames = 0;
        if (snd_pcm_delay(device_, &frames) < 0 || frames < 0)
            return 0;
        return static_cast<std::uint64_t>(frames);
    }
    void drain() override { snd_pcm_drain(device_); }
    void drop() override { snd_pcm_drop(device_); }

private:
    snd_pcm_t* device_;
};

} // namespace

std::unique_ptr<PcmSink> openAlsaSink(int sampleRate) {
    snd_lib_error_set_handler(ignoreAlsaError);
    snd_pcm_t* device = nullptr;
    if (snd_pcm_open(&device, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0)
        return nullptr;
    // Resampled by ALSA where the card does not take the rate.
    if (snd_pcm_set_params(device, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                           static_cast<unsigned>(sampleRate), 1, QueuedMicroseconds) < 0) {
        snd_pcm_close(device);
        return nullptr;
    }
    return std::make_unique<AlsaSink>(device);
}

} // namespace toolkit
