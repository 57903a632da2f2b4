#include "PulseSink.h"

#include <pulse/simple.h>

namespace toolkit {
namespace {

// What the server keeps queued ahead of the loudspeaker: enough that a thread kept waiting on a busy
// machine does not leave gaps. A stop does not wait for it (the queue is flushed), and what has been
// heard is told from the server's latency.
constexpr pa_usec_t QueuedMicroseconds = 200'000;

class PulseSink : public PcmSink {
public:
    PulseSink(pa_simple* stream, int sampleRate) : stream_(stream), sampleRate_(sampleRate) {}
    ~PulseSink() override { pa_simple_free(stream_); }
    PulseSink(const PulseSink&) = delete;
    PulseSink& operator=(const PulseSink&) = delete;

    bool write(std::span<const std::int16_t> samples) override {
        int error = 0;
        return pa_simple_write(stream_, samples.data(), samples.size_bytes(), &error) == 0;
    }
    std::uint64_t delay() override {
        int error = 0;
        const pa_usec_t latency = pa_simple_get_latency(stream_, &error);
        if (latency == static_cast<pa_usec_t>(-1))
            return 0;
        return latency * static_cast<std::uint64_t>(sampleRate_) / 1'000'000;
    }
    void drain() override {
        int error = 0;
        pa_simple_drain(stream_, &error);
    }
    void drop() override {
        int error = 0;
        pa_simple_flush(stream_, &error);
    }

private:
    pa_simple* stream_;
    int sampleRate_;
};

} // namespace

std::unique_ptr<PcmSink> openPulseSink(int sampleRate, const char* name) {
    const pa_sample_spec format{PA_SAMPLE_S16NE, static_cast<std::uint32_t>(sampleRate), 1};
    // The queue's length is ours; the rest as the server sees fit.
    pa_buffer_attr buffer;
    buffer.maxlength = static_cast<std::uint32_t>(-1);
    buffer.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(QueuedMicroseconds, &format));
    buffer.prebuf = static_cast<std::uint32_t>(-1);
    buffer.minreq = static_cast<std::uint32_t>(-1);
    buffer.fragsize = static_cast<std::uint32_t>(-1);
    int error = 0;
    pa_simple* stream =
        pa_simple_new(nullptr, name, PA_STREAM_PLAYBACK, nullptr, name, &format, nullptr, &buffer, &error);
    if (!stream)
        return nullptr;
    return std::make_unique<PulseSink>(stream, sampleRate);
}

} // namespace toolkit
