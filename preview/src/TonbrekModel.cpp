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
} // namespace tonbrek

static_assert(PlayOptions::MaxSpeed == TONBREK_SPEED_MAX, "the preview's speed range is the player's");
static_assert(PlayOptions::DefaultCrystalHz == TONBREK_CRYSTAL_HZ, "the preview's crystal is the player's");
static_assert(PlayOptions::OrdinarySoundingEighths == TONBREK_SOUNDING_EIGHTHS,
              "the preview's ordinary note sounds as long as the player's");

namespace {

using Byte = std::uint8_t;  // the player's unsigned char
using Word = std::uint16_t; // its unsigned int
using Long = std::uint32_t; // its unsigned long

#define KELVANE_LIST_ENTRY(hz) hz,
constexpr Long semitoneHz[12] = {TONBREK_SEMITONE_HZ(KELVANE_LIST_ENTRY)};
#undef KELVANE_LIST_ENTRY

// The period of the tone in machine cycles, as the player works out its tone timer's reloads; 0
// for a rest. transpose is the key plus 12 for each octave shift above the lowest.
Long periodCycles(Byte pitch, Byte transpose, Long crystalHz) {
    const Byte degree = static_cast<Byte>(pitch % 10 - 1), reg = static_cast<Byte>(pitch / 10 % 10 - 1);
    if (degree >= 7 || reg >= 3)
        return 0;
    const Byte semitone =
        static_cast<Byte>(tonbrek::TonbrekDegreeSemitone[degree] + (pitch >= 100) + transpose + 12 * reg);
    const Byte octaves = semitone / 12;
    const auto halves = static_cast<Word>(TONBREK_PERIOD_HALVES(crystalHz, semitoneHz[semitone % 12]));
    const auto period = static_cast<Word>(((halves >> octaves) + 1) >> 1);
    // Its halves alternate by a cycle only in periods under 512 cycles; longer ones are two long halves.
    return period < 512 ? period : (period + 1) & ~1U;
}

// The sounding and silent parts of a note value in machine cycles, as the player times them.
std::pair<Long, Long> phaseCycles(Byte length, Long whole, bool rest) {
    Long value = whole >> tonbrek::TonbrekNoteShift[length % 10];
    if (length >= 100)
        value += value >> 1;
    Long silence = 0;
    if (!rest) {
        switch (length / 10 % 10) {
        case 1:
            break;
        case 2:
            silence = value >> 1;
            break;
        default:
            silence = (value >> 3) * (8 - TONBREK_SOUNDING_EIGHTHS);
        }
    }
    return {value - silence, silence};
}

} // namespace

double machineCycleSeconds(int crystalHz) { return 12.0 / crystalHz; }

std::vector<PlayerNote> playerNotes(const NoteCodeBuffer& tune, const PlayOptions& options) {
    if (const auto error = playOptionsError(options))
        throw std::invalid_argument(*error);
    const auto transpose = static_cast<Byte>(options.key + 12 * (options.octave - 1));
    const auto whole =
        static_cast<Long>(TONBREK_WHOLE_CYCLES(options.crystalHz, static_cast<Long>(options.speed)));

    std::vector<PlayerNote> notes;
    for (std::uint32_t i = 0; i + 1 < tune.count && tune.bytes[i] != 0; i += 2) {
        const Long period = periodCycles(tune.bytes[i], transpose, static_cast<Long>(options.crystalHz));
        const auto [sounding, silence] = phaseCycles(tune.bytes[i + 1], whole, period == 0);
        // A rest is silent for its whole value.
        notes.push_back(period == 0 ? PlayerNote{0, 0, sounding} : PlayerNote{period, sounding, silence});
    }
    return notes;
}

std::vector<ModelNote> modelTune(const NoteCodeBuffer& tune, const PlayOptions& options) {
    const double cycle = machineCycleSeconds(options.crystalHz);
    std::vector<ModelNote> notes;
    for (const PlayerNote& note : playerNotes(tune, options))
        notes.push_back({note.periodCycles == 0 ? 0 : 1 / (note.periodCycles * cycle),
                         note.soundingCycles * cycle, note.silenceCycles * cycle});
    return notes;
}

} // namespace kelvane::preview
