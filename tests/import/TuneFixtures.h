// Public-domain songs arranged as a tune and a louder accompaniment with more notes than the tune, as
// MIDI files and scores commonly hold them: the tune is not the busiest track, nor the first.
#pragma once

#include "ScoreSong.h"

#include <string>
#include <vector>

namespace kelvane::testing {

struct TuneFixture {
    ScoreSong song;
    std::size_t tune = 0; // the voice that carries the tune
    Tune melody;          // the tune as written
};

std::vector<TuneFixture> songsWithAccompaniment();

} // namespace kelvane::testing
