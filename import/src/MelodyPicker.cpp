#include "kelvane/import/MelodyPicker.h"

#include <algorithm>
#include <cmath>

namespace kelvane {
namespace {

// Onsets this close (in sixteenths) are one onset: times computed from ticks or divisions may
// differ in their last bits.
constexpr double SameOnset = 1e-6;

Sixteenths gridPoint(double onset) { return static_cast<Sixteenths>(std::floor(onset + 0.5)); }

// Whether a higher note still sounds over most of a lower one begun under it: a second voice or a
// chord held above it. One let go early in the lower note is the legato of a single line instead.
bool heldOver(const SourceNote& higher, const SourceNote& lower) {
    return higher.midiPitch > lower.midiPitch &&
           higher.end - lower.onset > std::max((lower.end - lower.onset) / 2, SameOnset);
}

// The top line: the highest note of each onset, unless a higher one is held over it; each note cut
// where the next begins.
std::vector<SourceNote> topLine(std::vector<SourceNote> candidates, DroppedNotes& dropped) {
    std::sort(candidates.begin(), candidates.end(), [](const SourceNote& a, const SourceNote& b) {
        return a.onset != b.onset ? a.onset < b.onset : a.midiPitch > b.midiPitch;
    });
    std::vector<SourceNote> line;
    for (std::size_t first = 0; first < candidates.size();) {
        std::size_t next = first + 1;
        while (next < candidates.size() && candidates[next].onset - candidates[first].onset < SameOnset)
            ++next;
        dropped.chordNotes += static_cast<int>(next - first - 1);
        const SourceNote& top = candidates[first];
        first = next;
        if (!line.empty()) {
            SourceNote& current = line.back();
            if (heldOver(current, top)) {
                ++dropped.overlapping;
                continue;
            }
            current.end = std::min(current.end, top.onset);
        }
        line.push_back(top);
    }
    return line;
}

} // namespace

void pickMelody(std::vector<SourceNote> candidates, Melody& melody) {
    const std::vector<SourceNote> line = topLine(std::move(candidates), melody.dropped);
    melody.notes.clear();
    const SourceNote* kept = nullptr;
    const auto keep = [&](const SourceNote& note) {
        kept = &note;
        const Sixteenths onset = gridPoint(note.onset);
        // A note that begins before its grid point may end before it too: it still sounds, briefly.
        melody.notes.push_back(
            {note.midiPitch, onset, std::max(note.end - static_cast<double>(onset), SameOnset)});
    };
    for (const SourceNote& note : line) {
        const Sixteenths onset = gridPoint(note.onset);
        if (!kept || gridPoint(kept->onset) != onset) {
            keep(note);
            continue;
        }
        // Two notes on one point of the grid: one is shorter than a sixteenth.
        ++melody.dropped.tooShort;
        melody.dropped.mergedAt.push_back(onset);
        if (std::abs(note.onset - onset) < std::abs(kept->onset - onset)) {
            melody.notes.pop_back();
            keep(note);
        }
    }
}

} // namespace kelvane
