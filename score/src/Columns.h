// The score as a row of columns, each a place on a system: a note's digit, a further beat, a faulty
// token, a bar line. Each takes room by the time it stands for, but never less than its ink needs.
#pragma once

#include "BarPlan.h"
#include "BeamGroups.h"

#include "kelvane/score/TuneMusic.h"

#include <vector>

namespace kelvane::score {

struct Column {
    enum class Kind { Head, FurtherBeat, Fault, BarLine, FinalBarLine };

    Kind kind = Kind::Head;
    // The note (Head, FurtherBeat), the faulty token (Fault) or the text's bar line (BarLine; -1 for
    // one the meter draws, and for a final bar line the text does not draw).
    int item = -1;
    int beat = 0;           // FurtherBeat: which, from 0
    bool beatStart = false; // a Head that begins a beat: a system may break before it within a long bar
    double width = 0;       // points, as natural, then as justified
    double x = 0;           // from the system's left edge

    bool isBarLine() const { return kind == Kind::BarLine || kind == Kind::FinalBarLine; }
};

// onsets as planBars takes them.
std::vector<Column> buildColumns(const TuneMusic& music, const std::vector<Ticks>& onsets,
                                 const BarPlan& bars, const std::vector<BeamGroup>& groups);

// Where the digit stands in a Head column: after the sharp, if any.
double digitOffsetIn(const Column& column, const TuneMusic& music);

} // namespace kelvane::score
