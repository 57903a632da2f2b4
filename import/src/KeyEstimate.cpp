#include "kelvane/import/KeyEstimate.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace kelvane {
namespace {

// Keys whose scale holds all but this share of the sounding time the best one holds are near ties.
constexpr double NearTie = 1.0 / 20;

// How many sharps or flats the key signature of a major key has: a fifth up adds a sharp.
int accidentalsOf(int tonic) {
    const int fifths = tonic * 7 % 12; // C 0, G 1, D 2, ... F 11
    return fifths > 6 ? 12 - fifths : fifths;
}

} // namespace

std::optional<int> majorTonicOfFifths(int fifths) {
    if (fifths < -MaxKeySignatureFifths || fifths > MaxKeySignatureFifths)
        return std::nullopt;
    return ((fifths * 7) % 12 + 12) % 12; // each sharp is a fifth up
}

int estimateKeyTonic(const std::vector<MelodyNote>& notes) {
    std::array<double, 12> timeOnPitchClass{};
    std::array<int, 12> notesOnPitchClass{};
    double total = 0;
    for (const MelodyNote& note : notes) {
        const std::size_t pitchClass = static_cast<std::size_t>(((note.midiPitch % 12) + 12) % 12);
        timeOnPitchClass[pitchClass] += note.length;
        ++notesOnPitchClass[pitchClass];
        total += note.length;
    }

    struct Fit {
        double inScale = 0;
        int offScale = 0;
    };
    std::array<Fit, 12> fits{};
    double mostInScale = 0;
    for (int tonic = 0; tonic < 12; ++tonic) {
        Fit& fit = fits[static_cast<std::size_t>(tonic)];
        std::array<bool, 12> onScale{};
        for (int step : MajorScaleSemitones)
            onScale[static_cast<std::size_t>((tonic + step) % 12)] = true;
        for (std::size_t pitchClass = 0; pitchClass < 12; ++pitchClass)
            if (onScale[pitchClass])
                fit.inScale += timeOnPitchClass[pitchClass];
            else
                fit.offScale += notesOnPitchClass[pitchClass];
        mostInScale = std::max(mostInScale, fit.inScale);
    }

    int best = -1;
    for (int tonic = 0; tonic < 12; ++tonic) {
        const Fit& fit = fits[static_cast<std::size_t>(tonic)];
        if (fit.inScale < mostInScale - NearTie * total)
            continue;
        const auto rank = [&](int key) {
            const Fit& f = fits[static_cast<std::size_t>(key)];
            return std::make_tuple(f.offScale, accidentalsOf(key), -f.inScale);
        };
        if (best < 0 || rank(tonic) < rank(best))
            best = tonic;
    }
    return best;
}

} // namespace kelvane
