#pragma once

#include "kelvane/import/Melody.h"
#include "kelvane/import/MidiFile.h"
#include "kelvane/import/TempoMarks.h"

#include <vector>

namespace kelvane {

// The second pass over a MIDI file: turns ticks as stored into musical time, through the tempo map
// when the file counts its ticks in SMPTE frames.
class MidiTempoMap {
public:
    explicit MidiTempoMap(const MidiFile& file);

    // The time of a tick in sixteenths, exactly; past MaxSongLength it is only known to be.
    double exactSixteenthsAt(MidiTicks tick) const;
    // The same rounded to the nearest sixteenth.
    Sixteenths sixteenthsAt(MidiTicks tick) const;
    // Every tempo event of the file at its time.
    std::vector<TempoMark> tempoMarks() const;

private:
    struct Segment {
        MidiTicks tick = 0;
        double quarters = 0; // at its start
        std::uint32_t microsecondsPerQuarter = 500000;
    };

    double quartersAt(MidiTicks tick) const;

    int ticksPerQuarter_ = 0; // 0 for SMPTE time
    double ticksPerSecond_ = 0;
    std::vector<MidiTempoEvent> tempos_; // by tick
    std::vector<Segment> segments_;      // by tick, the first at 0
};

} // namespace kelvane
