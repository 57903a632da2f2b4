#include "kelvane/import/KeyEstimate.h"

#include <array>

namespace kelvane {
namespace {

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
    std::array<Sixteenths, 12> timeOnPitchClass{};
    for (const MelodyNote& note : notes)
        timeOnPitchClass[((note.midiPitch % 12) + 12) % 12] += note.length;

    int best = 0;
    Sixteenths bestTime = -1;
    for (int tonic = 0; tonic < 12; ++tonic) {
        Sixteenths inScale = 0;
        for (int step : MajorScaleSemitones)
            inScale += timeOnPitchClass[(tonic + step) % 12];
        if (inScale > bestTime || (inScale == bestTime && accidentalsOf(tonic) < accidentalsOf(best))) {
            best = tonic;
            bestTime = inScale;
        }
    }
    return best;
}

} // namespace kelvane
