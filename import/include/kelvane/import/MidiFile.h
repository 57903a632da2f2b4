// A Standard MIDI File as stored: the events that matter for a melody, at their ticks.
#pragma once

#include "kelvane/import/ParseResult.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kelvane {

using MidiTicks = std::int64_t;

struct MidiNoteEvent {
    MidiTicks tick = 0;
    std::uint8_t channel = 0; // 0 to 15; 9 is the percussion channel
    std::uint8_t key = 60;
    bool on = true; // a note-on with velocity 0 is stored as an off
};

struct MidiTrack {
    std::string name; // its first name, shortened for showing
    std::vector<MidiNoteEvent> notes;
    MidiTicks endTick = 0; // of its last event
    int lyrics = 0;        // lyric events: words sung to its notes
};

struct MidiTempoEvent {
    MidiTicks tick = 0;
    std::uint32_t microsecondsPerQuarter = 500000;
};

struct MidiTimeSignature {
    MidiTicks tick = 0;
    int numerator = 4;
    int denominatorPower = 2; // the denominator is 2 to this power
};

struct MidiKeySignature {
    MidiTicks tick = 0;
    int sharps = 0;        // negative for flats
    std::size_t track = 0; // the chunk it stands in, from 0
};

struct MidiFile {
    static constexpr std::uint8_t PercussionChannel = 9;
    static constexpr std::size_t MaxTracks = 1024;
    // A million notes, far more than any song has; a file at the limit imports in well under a second.
    static constexpr std::size_t MaxNoteEvents = std::size_t{1} << 21;
    static constexpr std::size_t MaxMetaEvents = std::size_t{1} << 16;

    int format = 1;
    std::uint16_t division = 480; // ticks a quarter note, or SMPTE frames and ticks a frame (top bit set)
    std::vector<MidiTrack> tracks;
    std::vector<MidiTempoEvent> tempos;            // of all tracks, as found
    std::vector<MidiTimeSignature> timeSignatures; // of all tracks, as found
    std::vector<MidiKeySignature> keySignatures;   // of all tracks, as found
};

// Whether the bytes begin as a Standard MIDI File does.
bool looksLikeMidi(std::span<const std::uint8_t> bytes);

// Reads formats 0 and 1. Every length is checked against the bytes left; damage is an error that
// names the byte where it was found.
ParseResult<MidiFile> readMidiFile(std::span<const std::uint8_t> bytes);

} // namespace kelvane
