#pragma once

#include "kelvane/import/Melody.h"

#include <vector>

namespace kelvane {

// Where the bar lines of a run of meters fall. The meters must outlive the grid.
class BarGrid {
public:
    explicit BarGrid(const std::vector<MeterChange>& meters) : meters_(meters) {}

    bool isBarLine(Sixteenths at) const;
    Sixteenths nextBarLine(Sixteenths after) const;
    // The first bar line at or after the given time.
    Sixteenths barLineAtOrAfter(Sixteenths at) const { return isBarLine(at) ? at : nextBarLine(at); }
    // How many bar lines lie after the start and up to the given time: the bar it is in, from 0. A
    // bar cut short by a change of meter counts as a bar.
    Sixteenths barIndexAt(Sixteenths at) const;

private:
    std::vector<MeterChange>::const_iterator meterAfter(Sixteenths at) const;

    const std::vector<MeterChange>& meters_;
};

} // namespace kelvane
