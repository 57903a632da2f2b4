// A time signature: how many beats of which value make a bar.
#pragma once

#include "kelvane/score/Ticks.h"

#include <optional>
#include <string>
#include <string_view>

namespace kelvane::score {

struct Meter {
    static constexpr int MaxBeats = 32;

    int beats = 4;
    int unit = 4; // the beat's value: 2 a half, 4 a quarter, 8 an eighth, 16 a sixteenth

    Ticks barTicks() const { return beats * TicksPerWhole / unit; }
    // The stretch inside which short notes share their underlines: the beat, a dotted quarter in
    // compound time (6/8, 9/8, 12/8), a quarter in a meter of halves.
    Ticks beamTicks() const;
    // "3/4"
    std::string text() const;

    friend bool operator==(const Meter&, const Meter&) = default;
};

// "3/4", "6/8": beats from 1 to MaxBeats over 2, 4, 8 or 16; nothing for any other text.
std::optional<Meter> parseMeter(std::string_view text);

// The meter whose bars last this long: in quarters where the bar holds whole quarters, else in eighths
// or sixteenths; nothing when no meter of MaxBeats beats fits.
std::optional<Meter> meterOfBar(Ticks barTicks);

} // namespace kelvane::score
