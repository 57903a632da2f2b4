// Which notes share their underlines: notes shorter than a quarter that stand in one beat, rests among
// them, a group breaking at every beat and every bar line.
#pragma once

#include "BarPlan.h"

#include "kelvane/score/TuneMusic.h"

#include <vector>

namespace kelvane::score {

struct BeamGroup {
    int first = 0; // the notes first to last share the eighth line
    int last = 0;
};

// onsets as planBars takes them.
std::vector<BeamGroup> beamGroups(const std::vector<MusicNote>& notes, const std::vector<Ticks>& onsets,
                                  const BarPlan& bars);

} // namespace kelvane::score
