// The player's pitch at every crystal it takes, worked out by its own arithmetic: the preview's model
// of the player, which the simulation tests hold to the pin, from 6 to 24 MHz in steps of 1 kHz.
#include "kelvane/preview/TonbrekModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace kelvane::testing {
namespace {

// What the header and the README state: every pitch within this share of equal temperament.
constexpr double StatedPitchBound = 0.0041;

// The twelve semitones of a register and the C above it, as scale degree and sharp.
constexpr int Semitones[13][2] = {{1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 0}, {4, 0}, {4, 1},
                                  {5, 0}, {5, 1}, {6, 0}, {6, 1}, {7, 0}, {7, 1}};

TEST(PlayerPitch, EverySemitoneAtEveryCrystalLiesWithinTheStatedBound) {
    // Every semitone of the three registers, quarter notes; played at octave 1 without a key they reach
    // C2 to C5, at octave 3 eleven semitones up B4 to B7.
    NoteCodeBuffer tune;
    for (int reg = 1; reg <= 3; ++reg)
        for (const auto& [degree, sharp] : Semitones) {
            tune.bytes[tune.count++] = static_cast<std::uint8_t>(100 * sharp + 10 * reg + degree);
            tune.bytes[tune.count++] = 2;
        }
    tune.bytes[tune.count++] = 0;
    tune.bytes[tune.count++] = 0;
    const int transpositions[2][2] = {{0, 1}, {11, 3}}; // key, octave
    const double c2 = 440 * std::pow(2.0, -33 / 12.0);

    double worst = 0;
    int worstCrystal = 0, worstSemitone = 0;
    for (int crystal = preview::PlayOptions::MinCrystalHz; crystal <= preview::PlayOptions::MaxCrystalHz;
         crystal += 1000) {
        for (const auto& [key, octave] : transpositions) {
            const std::vector<preview::ModelNote> notes =
                preview::modelTune(tune, {key, octave, 120, crystal});
            ASSERT_EQ(notes.size(), 39u);
            for (std::size_t i = 0; i < notes.size(); ++i) {
                const int semitone =
                    12 * static_cast<int>(i / 13) + static_cast<int>(i % 13) + key + 12 * (octave - 1);
                const double error =
                    std::abs(notes[i].frequencyHz / (c2 * std::pow(2.0, semitone / 12.0)) - 1);
                if (error > worst) {
                    worst = error;
                    worstCrystal = crystal;
                    worstSemitone = semitone;
                }
            }
        }
    }
    EXPECT_LE(worst, StatedPitchBound)
        << "at " << worstCrystal << " Hz, " << worstSemitone << " semitones above C2";
    std::printf("worst pitch %.3f%% at %d Hz, %d semitones above C2\n", worst * 100, worstCrystal,
                worstSemitone);
}

} // namespace
} // namespace kelvane::testing
