#pragma once

#include "kelvane/preview/TonbrekModel.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kelvane::preview {

// Renders a modelled tune as 16-bit mono PCM, piece by piece, so that even a tune of hours costs
// no more memory than the piece asked for. The pin is low from each note's start, then toggles
// every half period; silence is 0.
class ToneRenderer {
public:
    static constexpr int DefaultSampleRate = 44100;
    static constexpr std::int16_t Amplitude = 8000;

    explicit ToneRenderer(std::vector<ModelNote> notes, int sampleRate = DefaultSampleRate);

    // Fills out from the current position; returns how many samples it wrote, 0 at the end.
    std::size_t render(std::span<std::int16_t> out);

    std::uint64_t totalSamples() const { return noteStarts_.back(); }
    std::uint64_t position() const { return position_; }
    int sampleRate() const { return sampleRate_; }

private:
    std::int16_t sampleAt(std::uint64_t sample);

    std::vector<ModelNote> notes_;
    std::vector<std::uint64_t> noteStarts_; // one more than notes: the end
    std::vector<std::uint64_t> soundEnds_;
    int sampleRate_;
    std::uint64_t position_ = 0;
    std::size_t note_ = 0;
};

} // namespace kelvane::preview
