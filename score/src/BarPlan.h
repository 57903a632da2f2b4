// Where the bars of a score begin, and the meter they are in.
#pragma once

#include "kelvane/score/Meter.h"
#include "kelvane/score/TuneMusic.h"

#include <optional>
#include <vector>

namespace kelvane::score {

struct BarPlan {
    // The meter the header names: the one given, or the one the text's bars agree on, or 4/4 for a text
    // without bar lines; none when the text's bars agree on none.
    std::optional<Meter> meter;
    Ticks beamTicks = TicksPerQuarter;
    // Bars as the text draws them with "|", or, where it draws none, every barTicks from the start.
    bool fromText = false;
    Ticks barTicks = 0;
    // When each bar begins, the first at 0.
    std::vector<Ticks> barStarts;
    // A first bar shorter than the others is a pickup: its beats are counted back from its end.
    Ticks pickup = 0;

    // How far into its beat grid a note begins: from the bar's start, the pickup's missing part added.
    Ticks offsetInBar(Ticks onset) const;
    // The bar a note beginning at the onset stands in, from 0.
    std::size_t barAt(Ticks onset) const;
};

// onsets holds each note's start and, last, the end of the tune.
BarPlan planBars(const TuneMusic& music, const std::vector<Ticks>& onsets, const std::optional<Meter>& given);

} // namespace kelvane::score
