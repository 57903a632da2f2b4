// Where the windows' sound goes: an output that takes 16-bit mono PCM at the rate it was opened with
// (the sound server, the sound card, or a test's stand-in). One thread at a time uses it; every call
// may wait for the output.
#pragma once

#include <cstdint>
#include <span>

namespace toolkit {

class PcmSink {
public:
    virtual ~PcmSink() = default;
    // Queues all of samples, waiting while the output's buffer is full; false when the output failed.
    virtual bool write(std::span<const std::int16_t> samples) = 0;
    // How many of the samples written are still to be heard.
    virtual std::uint64_t delay() = 0;
    // Waits until everything written has been heard.
    virtual void drain() = 0;
    // Silences at once what was written and not yet heard.
    virtual void drop() = 0;
};

} // namespace toolkit
