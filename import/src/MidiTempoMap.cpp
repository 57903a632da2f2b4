/*
 * Converts MIDI ticks to sixteenths, and tempo events to marks in quarter notes a minute. When
 * ticks divide a quarter note, a position does not depend on the tempo. When they divide a second,
 * it does, and the segments built by the constructor hold the quarters passed at each tempo
 * change.
 */
#include "kelvane/import/MidiTempoMap.h"

#include <algorithm>
#include <cmath>

namespace kelvane {
namespace {

constexpr std::uint32_t DefaultMicrosecondsPerQuarter = 500000; // 120 quarter notes a minute
constexpr double MicrosecondsPerMinute = 60e6;

} // namespace

MidiTempoMap::MidiTempoMap(const MidiFile& file) {
    if (file.division & 0x8000) {
        // The high byte is the frame rate as a negative number: 0xE728 is -25 and 40, so 25 * 40 =
        // 1000 ticks a second.
        const int framesPerSecond = -static_cast<std::int8_t>(file.division >> 8);
        const double exactFrames = framesPerSecond == 29 ? 30000.0 / 1001.0 : framesPerSecond;
        ticksPerSecond_ = exactFrames * (file.division & 0xFF);
    } else {
        ticksPerQuarter_ = file.division;
    }

    tempos_ = file.tempos;
    std::stable_sort(tempos_.begin(), tempos_.end(),
                     [](const MidiTempoEvent& a, const MidiTempoEvent& b) { return a.tick < b.tick; });
    // The segment at tick 0 must come first, because quartersAt looks for the last segment at or
    // before a tick. The loop already calls it, so the tempos must be in order.
    segments_.push_back({0, 0, DefaultMicrosecondsPerQuarter});
    for (const MidiTempoEvent& tempo : tempos_) {
        const double quarters = quartersAt(tempo.tick);
        if (segments_.back().tick == tempo.tick)
            segments_.back().microsecondsPerQuarter = tempo.microsecondsPerQuarter;
        else
            segments_.push_back({tempo.tick, quarters, tempo.microsecondsPerQuarter});
    }
}

double MidiTempoMap::quartersAt(MidiTicks tick) const {
    if (ticksPerQuarter_ > 0)
        return static_cast<double>(tick) / ticksPerQuarter_;
    const auto after = std::upper_bound(segments_.begin(), segments_.end(), tick,
                                        [](MidiTicks t, const Segment& s) { return t < s.tick; });
    const Segment& segment = *std::prev(after);
    const double seconds = static_cast<double>(tick - segment.tick) / ticksPerSecond_;
    // At 1000 ticks a second and 500000 microseconds a quarter, 1500 ticks into a segment add 3
    // quarters.
    return segment.quarters + seconds * 1e6 / segment.microsecondsPerQuarter;
}

double MidiTempoMap::exactSixteenthsAt(MidiTicks tick) const {
    return std::min(quartersAt(tick) * 4, 2.0 * MaxSongLength);
}

Sixteenths MidiTempoMap::sixteenthsAt(MidiTicks tick) const {
    if (ticksPerQuarter_ > 0)
        return toSixteenths(tick, ticksPerQuarter_);
    return std::llround(exactSixteenthsAt(tick));
}

std::vector<TempoMark> MidiTempoMap::tempoMarks() const {
    std::vector<TempoMark> marks;
    for (const MidiTempoEvent& tempo : tempos_)
        marks.push_back({sixteenthsAt(tempo.tick), MicrosecondsPerMinute / tempo.microsecondsPerQuarter});
    return marks;
}

} // namespace kelvane
