#pragma once

#include <string>
#include <vector>

namespace kelvane::testing {

struct PinEdge {
    double seconds;
    bool level;
};

// The changes of one 1-bit signal in a value change dump, and the time the dump ends.
struct PinTrace {
    std::vector<PinEdge> edges;
    double endSeconds = 0;

    // Throws std::runtime_error when the dump has no such signal.
    static PinTrace fromVcd(const std::string& vcdText, const std::string& signalName);
};

} // namespace kelvane::testing
