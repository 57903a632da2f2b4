// A pin's level over time, as the simulator records it.
#pragma once

#include <string>
#include <vector>

namespace kelvane::board {

struct PinEdge {
    double seconds;
    bool level;
};

// The changes of one 1-bit signal in a value change dump, its level at the start, and the time the
// dump ends.
struct PinTrace {
    bool initialLevel = false;
    std::vector<PinEdge> edges;
    double endSeconds = 0;

    // Throws std::runtime_error when the dump has no such signal.
    static PinTrace fromVcd(const std::string& vcdText, const std::string& signalName);
};

} // namespace kelvane::board
