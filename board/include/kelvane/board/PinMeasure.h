// Finds the notes of a row of Play calls on the beeper pin and measures them.
#pragma once

#include "kelvane/board/PinTrace.h"
#include "kelvane/board/PlayerModel.h"

#include <optional>
#include <string>
#include <vector>

namespace kelvane::board {

struct NamedCall {
    std::string name;
    PlayCall call;
};

// A time the pin can only bound: it lies in [low, high].
struct Span {
    double low;
    double high;

    // How far the expected value lies outside the span, relative to scale.
    double error(double expected, double scale) const {
        const double outside = expected < low ? low - expected : expected > high ? expected - high : 0.0;
        return outside / scale;
    }
};

struct MeasuredNote {
    std::string where;
    std::size_t call = 0;  // index in the calls
    std::size_t index = 0; // of the note in its call's tune
    ExpectedNote expected;
    double expectedGap = 0; // its silence and the rests after it, up to the next sounding note
    double frequencyHz = 0;
    double begin = 0;           // the pin's first edge
    Span end{0, 0};             // when the sound stopped
    std::optional<double> next; // the next sounding note's begin, in the same call
};

struct Measurement {
    std::vector<MeasuredNote> notes; // the sounding ones
    std::vector<std::string> faults;
    std::size_t edgesAfterLastCall = 0;
};

// Each sounding note begins with a fall (after a legato note, with an edge of either kind) at the time
// the values before it add up to, counted from the call's first fall, give or take guardSeconds (the
// interrupt latency around a due time); the tone toggles the pin until the sound ends with a rise.
Measurement measureCalls(const std::vector<PinEdge>& edges, const std::vector<NamedCall>& calls,
                         const PlayerSettings& settings, double guardSeconds = 0.1e-3);

// The worst errors of measured notes against a pitch, a sounding time and a following silence.
struct Worst {
    double pitch = 0;
    double timing = 0;       // relative to the note's value
    double timingOfPart = 0; // relative to the sounding or silent part itself
    std::string pitchWhere, timingWhere;

    void add(const MeasuredNote& note, double frequencyHz, double soundingSeconds, double gapSeconds);
};

} // namespace kelvane::board
