#include "BarPlan.h"

#include <algorithm>

namespace kelvane::score {
namespace {

// The bar lines of the text that stand between notes: one before the first note or after the last
// ends no bar.
std::vector<Ticks> textBarStarts(const TuneMusic& music, const std::vector<Ticks>& onsets) {
    std::vector<Ticks> starts{0};
    for (const TextBarLine& line : music.barLines)
        if (line.notesBefore > 0 && line.notesBefore < music.notes.size())
            starts.push_back(onsets[line.notesBefore]);
    return starts;
}

// The meter of bars that agree: every bar but the first and the last as long as the longest, and those
// two no longer (a pickup and a closing bar may be short).
std::optional<Meter> agreedMeter(const std::vector<Ticks>& starts, Ticks end) {
    std::vector<Ticks> lengths;
    for (std::size_t bar = 0; bar < starts.size(); ++bar)
        lengths.push_back((bar + 1 < starts.size() ? starts[bar + 1] : end) - starts[bar]);
    const Ticks longest = *std::ranges::max_element(lengths);
    for (std::size_t bar = 1; bar + 1 < lengths.size(); ++bar)
        if (lengths[bar] != longest)
            return std::nullopt;
    return meterOfBar(longest);
}

} // namespace

Ticks BarPlan::offsetInBar(Ticks onset) const {
    const std::size_t bar = barAt(onset);
    return onset - barStarts[bar] + (bar == 0 ? pickup : 0);
}

std::size_t BarPlan::barAt(Ticks onset) const {
    return static_cast<std::size_t>(std::ranges::upper_bound(barStarts, onset) - barStarts.begin()) - 1;
}

BarPlan planBars(const TuneMusic& music, const std::vector<Ticks>& onsets,
                 const std::optional<Meter>& given) {
    BarPlan plan;
    const Ticks end = onsets.back();
    std::vector<Ticks> textStarts = textBarStarts(music, onsets);
    plan.fromText = textStarts.size() > 1;
    if (plan.fromText) {
        plan.meter = given ? given : agreedMeter(textStarts, end);
        plan.barStarts = std::move(textStarts);
        if (plan.meter && plan.barStarts[1] < plan.meter->barTicks())
            plan.pickup = plan.meter->barTicks() - plan.barStarts[1];
    } else {
        plan.meter = given.value_or(Meter{});
        plan.barTicks = plan.meter->barTicks();
        for (Ticks start = 0; start == 0 || start < end; start += plan.barTicks)
            plan.barStarts.push_back(start);
    }
    plan.beamTicks = plan.meter ? plan.meter->beamTicks() : TicksPerQuarter;
    return plan;
}

} // namespace kelvane::score
