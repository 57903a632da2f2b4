/*
 * Appends the bytes of a MIDI file to one growing buffer, with fixed-width numbers high byte first
 * and times and text lengths in variable-length form. A track's length is known only when it ends,
 * so track leaves four zero bytes for endTrack to overwrite. Only one start position is kept, so
 * each track must be ended before the next begins.
 */
#include "MidiBytes.h"

namespace kelvane::testing {

void MidiBytes::varLength(std::uint32_t value) {
    std::vector<std::uint8_t> groups{static_cast<std::uint8_t>(value & 0x7F)};
    // Each further group of seven bits goes in front with 0x80 set, meaning more bytes follow: 480
    // becomes 0x83 0x60, and 0 stays one zero byte.
    for (value >>= 7; value > 0; value >>= 7)
        groups.insert(groups.begin(), static_cast<std::uint8_t>(0x80 | (value & 0x7F)));
    bytes_.insert(bytes_.end(), groups.begin(), groups.end());
}

MidiBytes& MidiBytes::raw(std::initializer_list<int> bytes) {
    for (int byte : bytes)
        bytes_.push_back(static_cast<std::uint8_t>(byte));
    return *this;
}

MidiBytes& MidiBytes::header(int format, int tracks, int division) {
    raw({'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, format, tracks >> 8, tracks & 0xFF, division >> 8,
         division & 0xFF});
    return *this;
}

MidiBytes& MidiBytes::track() {
    raw({'M', 'T', 'r', 'k', 0, 0, 0, 0});
    trackStart_ = bytes_.size();
    return *this;
}

MidiBytes& MidiBytes::event(std::uint32_t delta, std::initializer_list<int> bytes) {
    varLength(delta);
    return raw(bytes);
}

MidiBytes& MidiBytes::tempo(std::uint32_t delta, std::uint32_t microsecondsPerQuarter) {
    return event(delta, {0xFF, 0x51, 3, static_cast<int>(microsecondsPerQuarter >> 16),
                         static_cast<int>(microsecondsPerQuarter >> 8 & 0xFF),
                         static_cast<int>(microsecondsPerQuarter & 0xFF)});
}

MidiBytes& MidiBytes::meta(std::uint32_t delta, int type, const std::string& text) {
    varLength(delta);
    raw({0xFF, type});
    varLength(static_cast<std::uint32_t>(text.size()));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
}

MidiBytes& MidiBytes::endTrack() {
    event(0, {0xFF, 0x2F, 0});
    const auto length = static_cast<std::uint32_t>(bytes_.size() - trackStart_);
    // Runs after the end-of-track event is appended, so the length counts it.
    for (int i = 0; i < 4; ++i)
        bytes_[trackStart_ - 4 + i] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
    return *this;
}

} // namespace kelvane::testing
