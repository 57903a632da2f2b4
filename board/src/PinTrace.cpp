/*
 * Turns a whole VCD text into the trace of one signal; the stream must be finished before its end
 * time is read, and an unknown start level counts as low.
 */
#include "kelvane/board/PinTrace.h"

#include "kelvane/board/VcdStream.h"

namespace kelvane::board {

PinTrace PinTrace::fromVcd(const std::string& vcdText, const std::string& signalName) {
    PinTrace trace;
    VcdStream stream({signalName}, [&](std::size_t, double seconds, bool level) {
        trace.edges.push_back({seconds, level});
    });
    stream.feed(vcdText);
    stream.finish();
    trace.initialLevel = stream.initialLevel(0).value_or(false);
    trace.endSeconds = stream.seconds();
    return trace;
}

} // namespace kelvane::board
