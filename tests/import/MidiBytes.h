#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace kelvane::testing {

// Builds Standard MIDI Files byte by byte, so that a test shows exactly what the file holds.
class MidiBytes {
public:
    MidiBytes& header(int format, int tracks, int division);
    // Starts a track chunk; its length is filled in by endTrack.
    MidiBytes& track();
    MidiBytes& event(std::uint32_t delta, std::initializer_list<int> bytes);
    MidiBytes& noteOn(std::uint32_t delta, int channel, int key, int velocity = 100) {
        return event(delta, {0x90 | channel, key, velocity});
    }
    MidiBytes& noteOff(std::uint32_t delta, int channel, int key) {
        return event(delta, {0x80 | channel, key, 0});
    }
    MidiBytes& tempo(std::uint32_t delta, std::uint32_t microsecondsPerQuarter);
    MidiBytes& name(const std::string& text) { return meta(0, 0x03, text); }
    MidiBytes& meta(std::uint32_t delta, int type, const std::string& text);
    MidiBytes& endTrack();
    MidiBytes& raw(std::initializer_list<int> bytes);

    std::string bytes() const { return {bytes_.begin(), bytes_.end()}; }

private:
    void varLength(std::uint32_t value);

    std::vector<std::uint8_t> bytes_;
    std::size_t trackStart_ = 0;
};

} // namespace kelvane::testing
