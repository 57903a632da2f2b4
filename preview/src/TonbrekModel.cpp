#include "kelvane/preview/TonbrekModel.h"

#include "kelvane/encoding/NoteCode.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace kelvane::preview {
namespace tonbrek {
// The player's settings and tables, from the header the firmware is built from.
#define TONBREK_TABLES_ONLY
#include "Tonbrek.h"
#undef code
} // namespace tonbrek

namespace {

using Word = std::uint32_t; // the player's unsigned long

constexpr Word crystalHz = TONBREK_CRYSTAL_HZ;
constexpr Word tickCycles = 256 - TONBREK_TICK_RELOAD;
constexpr double cycleSeconds = 12.0 / crystalHz; // one machine cycle is twelve crystal periods

// Half a period of the tone in machine cycles, as the player works out timer 2's reload; 0 for a rest.
Word halfPeriodCycles(std::uint8_t pitch, const Word (&scaleHz)[12], int octave) {
    const int degree = degreeOf(pitch), reg = registerOf(pitch);
    if (degree < 1 || degree > 7 || reg < 1 || reg > 3)
        return 0;
    const int semitone = tonbrek::TonbrekDegreeSemitone[degree - 1] + sharpOf(pitch);
    const Word divisor = (scaleHz[semitone % 12] << (semitone / 12)) << (reg + octave);
    return (crystalHz / 24 * 16 + divisor / 2) / divisor;
}

} // namespace

double tickSeconds() { return tickCycles * cycleSeconds; }

std::vector<ModelNote> modelTune(const NoteCodeBuffer& tune, const PlayOptions& options) {
    if (const auto error = playOptionsError(options))
        throw std::invalid_argument(*error);
    Word scaleHz[12];
    for (int i = 0; i < 12; ++i)
        scaleHz[i] = Word{tonbrek::TonbrekSemitoneHz[(i + options.key) % 12]} << ((i + options.key) / 12);
    const Word whole = TONBREK_TICK_HZ * 240 / static_cast<Word>(options.speed);

    std::vector<ModelNote> notes;
    for (std::uint32_t i = 0; i + 1 < tune.count && tune.bytes[i] != 0; i += 2) {
        const std::uint8_t pitch = tune.bytes[i], length = tune.bytes[i + 1];
        Word value = whole / tonbrek::TonbrekNoteDivisor[std::min(exponentOf(length), 6)];
        if (dottedOf(length) == 1)
            value += value / 2;
        const Word sounding = articulationOf(length) == Legato     ? value
                              : articulationOf(length) == Staccato ? value / 2
                                                                   : value * TONBREK_SOUNDING_EIGHTHS / 8;
        const Word half = halfPeriodCycles(pitch, scaleHz, options.octave);
        if (half == 0)
            notes.push_back({0, 0, value * tickSeconds()});
        else
            notes.push_back({1 / (2 * half * cycleSeconds), sounding * tickSeconds(),
                             (value - sounding) * tickSeconds()});
    }
    return notes;
}

} // namespace kelvane::preview
