#include "BeamGroups.h"

#include "WrittenValue.h"

namespace kelvane::score {
namespace {

struct BeatPlace {
    std::size_t bar;
    Ticks beat;
};

// The beat a short note lies wholly in, or nothing when it reaches past its beat's end.
std::optional<BeatPlace> beatOf(const MusicNote& note, Ticks onset, const BarPlan& bars) {
    const Ticks offset = bars.offsetInBar(onset);
    const Ticks beat = offset / bars.beamTicks;
    if (offset + note.ticks() > (beat + 1) * bars.beamTicks)
        return std::nullopt;
    return BeatPlace{bars.barAt(onset), beat};
}

} // namespace

std::vector<BeamGroup> beamGroups(const std::vector<MusicNote>& notes, const std::vector<Ticks>& onsets,
                                  const BarPlan& bars) {
    std::vector<BeamGroup> groups;
    std::optional<BeatPlace> open; // the beat of the last group, while it may grow
    for (std::size_t i = 0; i < notes.size(); ++i) {
        if (writtenValue(notes[i]).underlines == 0) {
            open.reset();
            continue;
        }
        const int note = static_cast<int>(i);
        const std::optional<BeatPlace> place = beatOf(notes[i], onsets[i], bars);
        if (place && open && place->bar == open->bar && place->beat == open->beat) {
            groups.back().last = note;
            continue;
        }
        groups.push_back({note, note});
        open = place;
    }
    return groups;
}

} // namespace kelvane::score
