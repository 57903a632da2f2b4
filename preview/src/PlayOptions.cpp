#include "kelvane/preview/PlayOptions.h"

namespace kelvane::preview {

std::optional<std::string> playOptionsError(const PlayOptions& options) {
    if (options.key < 0 || options.key > PlayOptions::MaxKey)
        return "the key must be a whole number from 0 to " + std::to_string(PlayOptions::MaxKey);
    if (options.octave < PlayOptions::MinOctave || options.octave > PlayOptions::MaxOctave)
        return "the octave must be " + std::to_string(PlayOptions::MinOctave) + " (down), 2 or " +
               std::to_string(PlayOptions::MaxOctave) + " (up)";
    if (options.speed < 1 || options.speed > PlayOptions::MaxSpeed)
        return "the speed must be a whole number from 1 to " + std::to_string(PlayOptions::MaxSpeed);
    if (options.crystalHz < PlayOptions::MinCrystalHz || options.crystalHz > PlayOptions::MaxCrystalHz)
        return "the crystal must be a whole number of hertz from " +
               std::to_string(PlayOptions::MinCrystalHz) + " to " + std::to_string(PlayOptions::MaxCrystalHz);
    return std::nullopt;
}

} // namespace kelvane::preview
