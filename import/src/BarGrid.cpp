#include "kelvane/import/BarGrid.h"

#include <algorithm>

namespace kelvane {

std::vector<MeterChange>::const_iterator BarGrid::meterAfter(Sixteenths at) const {
    return std::upper_bound(meters_.begin(), meters_.end(), at,
                            [](Sixteenths t, const MeterChange& meter) { return t < meter.start; });
}

bool BarGrid::isBarLine(Sixteenths at) const {
    const MeterChange& meter = *std::prev(meterAfter(at));
    return (at - meter.start) % meter.barLength == 0;
}

Sixteenths BarGrid::nextBarLine(Sixteenths after) const {
    const auto next = meterAfter(after);
    const MeterChange& meter = *std::prev(next);
    const Sixteenths line = meter.start + ((after - meter.start) / meter.barLength + 1) * meter.barLength;
    return next != meters_.end() ? std::min(line, next->start) : line;
}

Sixteenths BarGrid::barIndexAt(Sixteenths at) const {
    Sixteenths bars = 0;
    const auto current = std::prev(meterAfter(at));
    for (auto meter = meters_.begin(); meter != current; ++meter) {
        const Sixteenths length = std::next(meter)->start - meter->start;
        bars += (length + meter->barLength - 1) / meter->barLength;
    }
    return bars + (at - current->start) / current->barLength;
}

} // namespace kelvane
