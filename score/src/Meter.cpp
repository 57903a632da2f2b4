/*
 * Converts meters to and from text, infers one from a bar's length, and derives from a meter the
 * span within which short notes share their underlines.
 */
#include "kelvane/score/Meter.h"

#include <algorithm>
#include <charconv>

namespace kelvane::score {
namespace {

bool isBeatUnit(int unit) { return unit == 2 || unit == 4 || unit == 8 || unit == 16; }

std::optional<int> wholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character that is no digit, so the end is compared
    // too: "4x" gives nothing, not 4.
    if (error != std::errc{} || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

} // namespace

Ticks Meter::beamTicks() const {
    const Ticks beat = TicksPerWhole / unit;
    // 6/8 is beamed in threes, as two groups of three eighths; 3/8 is not compound here and is
    // beamed by single eighths.
    const bool compound = unit == 8 && beats % 3 == 0 && beats > 3;
    if (compound)
        return 3 * beat;
    // A half is beamed by its quarters, as a quarter is by itself.
    return std::min(beat, TicksPerQuarter);
}

std::string Meter::text() const { return std::to_string(beats) + "/" + std::to_string(unit); }

std::optional<Meter> parseMeter(std::string_view text) {
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const std::optional<int> beats = wholeNumber(text.substr(0, slash));
    const std::optional<int> unit = wholeNumber(text.substr(slash + 1));
    if (!beats || !unit || *beats < 1 || *beats > Meter::MaxBeats || !isBeatUnit(*unit))
        return std::nullopt;
    return Meter{*beats, *unit};
}

std::optional<Meter> meterOfBar(Ticks barTicks) {
    // The first unit that fits wins, so a bar of three quarters is 3/4 and not 6/8. A length of 0
    // fits none.
    for (const int unit : {4, 8, 16}) {
        const Ticks beat = TicksPerWhole / unit;
        if (barTicks > 0 && barTicks % beat == 0 && barTicks / beat <= Meter::MaxBeats)
            return Meter{barTicks / beat, unit};
    }
    return std::nullopt;
}

} // namespace kelvane::score
