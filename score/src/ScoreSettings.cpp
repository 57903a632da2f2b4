#include "kelvane/score/ScoreSettings.h"

#include <array>

namespace kelvane::score {
namespace {

// Jianpu names the black keys as songbooks do: flats, but for F sharp.
constexpr std::array<std::string_view, 12> KeyNames = {"C",  "♭D", "D",  "♭E", "E",  "F",
                                                       "♯F", "G",  "♭A", "A",  "♭B", "B"};

constexpr std::string_view Letters = "C D EF G A B"; // the natural notes at their semitones

std::optional<int> semitoneOfLetter(char letter) {
    const std::size_t at = Letters.find(letter);
    if (letter == ' ' || at == std::string_view::npos)
        return std::nullopt;
    return static_cast<int>(at);
}

// The semitones an accidental moves the letter: "#" or "♯" up, "b" or "♭" down.
std::optional<int> shiftOf(std::string_view accidental) {
    if (accidental == "#" || accidental == "♯")
        return 1;
    if (accidental == "b" || accidental == "♭")
        return -1;
    return std::nullopt;
}

} // namespace

std::string keyName(int key) {
    return std::string(KeyNames.at(static_cast<std::size_t>((key % 12 + 12) % 12)));
}

std::optional<int> keyOfName(std::string_view name) {
    if (name.empty())
        return std::nullopt;
    // The letter first (as "Bb"), or last (as jianpu writes "♭B"), or alone.
    std::optional<int> semitone = semitoneOfLetter(name.front());
    std::string_view accidental = name.substr(1);
    if (!semitone) {
        semitone = semitoneOfLetter(name.back());
        accidental = name.substr(0, name.size() - 1);
    }
    if (!semitone)
        return std::nullopt;
    if (accidental.empty())
        return *semitone;
    const std::optional<int> shift = shiftOf(accidental);
    if (!shift)
        return std::nullopt;
    return (*semitone + *shift + 12) % 12;
}

PageSize pageSizeOf(Paper paper) {
    // A4 is 210 by 297 mm; Letter 8.5 by 11 inches.
    constexpr double PointsPerMillimetre = 72 / 25.4;
    return paper == Paper::A4 ? PageSize{210 * PointsPerMillimetre, 297 * PointsPerMillimetre}
                              : PageSize{8.5 * 72, 11 * 72};
}

} // namespace kelvane::score
