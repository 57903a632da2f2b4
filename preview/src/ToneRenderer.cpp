#include "kelvane/preview/ToneRenderer.h"

#include <cmath>

namespace kelvane::preview {

ToneRenderer::ToneRenderer(std::vector<ModelNote> notes, int sampleRate)
    : notes_(std::move(notes)), sampleRate_(sampleRate) {
    // Note starts from the running sum of exact durations, so that rounding never adds up.
    const auto sampleOf = [this](double seconds) {
        return static_cast<std::uint64_t>(std::llround(seconds * sampleRate_));
    };
    double seconds = 0;
    noteStarts_.reserve(notes_.size() + 1);
    soundEnds_.reserve(notes_.size());
    noteStarts_.push_back(0);
    for (const ModelNote& note : notes_) {
        soundEnds_.push_back(sampleOf(seconds + note.soundingSeconds));
        seconds += note.soundingSeconds + note.silenceSeconds;
        noteStarts_.push_back(sampleOf(seconds));
    }
}

std::int16_t ToneRenderer::sampleAt(std::uint64_t sample) {
    while (note_ < notes_.size() && sample >= noteStarts_[note_ + 1])
        ++note_;
    const ModelNote& note = notes_[note_];
    if (note.frequencyHz == 0 || sample >= soundEnds_[note_])
        return 0;
    const double sinceStart = static_cast<double>(sample - noteStarts_[note_]) / sampleRate_;
    const auto halfPeriods = static_cast<std::uint64_t>(sinceStart * 2 * note.frequencyHz);
    return halfPeriods % 2 == 0 ? -Amplitude : Amplitude;
}

std::size_t ToneRenderer::render(std::span<std::int16_t> out) {
    std::size_t written = 0;
    for (; written < out.size() && position_ < totalSamples(); ++written)
        out[written] = sampleAt(position_++);
    return written;
}

} // namespace kelvane::preview
