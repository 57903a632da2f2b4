#include "kelvane/import/TempoMarks.h"

#include <algorithm>
#include <cmath>

namespace kelvane {
namespace {

constexpr double MinQuartersPerMinute = 0.5;
constexpr double MaxQuartersPerMinute = 1e7;

} // namespace

void applyTempoMarks(std::vector<TempoMark> marks, Melody& melody) {
    // A tempo no player could take is a damaged mark, not a tempo.
    std::erase_if(marks, [](const TempoMark& mark) {
        return !(mark.quartersPerMinute >= MinQuartersPerMinute &&
                 mark.quartersPerMinute <= MaxQuartersPerMinute);
    });
    melody.tempoChangesIgnored = 0;
    if (marks.empty() || melody.notes.empty())
        return;
    std::stable_sort(marks.begin(), marks.end(),
                     [](const TempoMark& a, const TempoMark& b) { return a.at < b.at; });
    const Sixteenths firstOnset = melody.notes.front().onset;
    const MelodyNote& last = melody.notes.back();
    const double end =
        std::max(static_cast<double>(melody.end), static_cast<double>(last.onset) + last.length);

    auto followed = marks.begin();
    while (std::next(followed) != marks.end() && std::next(followed)->at <= firstOnset)
        ++followed;
    long current = std::lround(followed->quartersPerMinute);
    melody.tempoQpm = static_cast<int>(current);
    for (auto mark = std::next(followed); mark != marks.end() && mark->at < end; ++mark) {
        const long tempo = std::lround(mark->quartersPerMinute);
        if (tempo != current)
            ++melody.tempoChangesIgnored;
        current = tempo;
    }
}

} // namespace kelvane
