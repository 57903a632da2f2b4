/*
 * Judges a chip's beeper pin and a set of board settings. Settings are held against two kinds of
 * bound: fixed ones, such as the player's crystal range and the 8051's address spaces, and the
 * chip's own pins and timers. Both functions only read their arguments and report the first
 * concern they meet, so the order of the tests decides which one a caller sees.
 */
#include "kelvane/board/Board.h"

#include "kelvane/preview/PlayOptions.h"

namespace kelvane::board {
namespace {

constexpr int MaxCodeBytes = 65536;        // the 8051's code address space
constexpr int SmallRamBytes = 128;         // internal RAM of the 8051 and its small relatives
constexpr int LargeRamBytes = 256;         // internal RAM of the 8052 and most 89C52-class chips
constexpr int MaxExternalRamBytes = 65536; // the external data address space

} // namespace

// A pin listed both as open-drain and as serial is reported as OpenDrain, because that list is
// asked first.
BeeperPinConcern beeperPinConcern(const Board& board) {
    if (board.chip.openDrainPins.has(board.beeper))
        return BeeperPinConcern::OpenDrain;
    if (board.chip.serialPins.has(board.beeper))
        return BeeperPinConcern::SerialPort;
    return BeeperPinConcern::None;
}

// A field left unset passes its check, so the same function serves a chip's sizes alone, a preset
// with gaps and fully merged settings. Nothing returned means no set field is out of bounds, not
// that the settings are complete.
std::optional<std::string> settingsProblem(const Chip& chip, const BoardSettings& settings) {
    using preview::PlayOptions;
    const std::string theChip = "the " + chip.id;
    if (const auto hz = settings.crystalHz;
        hz && (*hz < PlayOptions::MinCrystalHz || *hz > PlayOptions::MaxCrystalHz))
        return "a crystal of " + std::to_string(*hz) + " Hz is outside the player's range, " +
               std::to_string(PlayOptions::MinCrystalHz) + " to " +
               std::to_string(PlayOptions::MaxCrystalHz) + " Hz";
    if (const auto pin = settings.beeper; pin && !chip.hasPin(*pin))
        return theChip + " has no pin " + pin->name() + "; its pins are " + chip.pins.list();
    if (const auto idle = settings.beeperIdle; idle && *idle != 0 && *idle != 1)
        return "a beeper idle level of " + std::to_string(*idle) +
               ": it is 1 (the pin rests high, for a PNP driver) or 0 (it rests low, for an NPN or "
               "ULN2003 driver)";
    if (const auto timer = settings.toneTimer; timer && *timer != 1 && *timer != 2)
        return "tone timer " + std::to_string(*timer) +
               ": the player sounds the tone on timer 2, or on timer 1 where there is no timer 2";
    // A chip that stands for many takes the board's word for it.
    if (settings.toneTimer == 2 && !chip.hasTimer2.value_or(true))
        return theChip + " has no timer 2; its tone timer is timer 1";
    // Both bounds are inclusive: 65536 passes, 0 and 65537 do not. External RAM below differs in
    // that 0 is a valid size there, for a board that has none.
    if (const auto flash = settings.flashBytes; flash && (*flash < 1 || *flash > MaxCodeBytes))
        return "a flash of " + std::to_string(*flash) + " bytes: an 8051 has 1 to " +
               std::to_string(MaxCodeBytes) + " bytes of code";
    if (const auto ram = settings.ramBytes; ram && *ram != SmallRamBytes && *ram != LargeRamBytes)
        return "an internal RAM of " + std::to_string(*ram) + " bytes: an 8051 has " +
               std::to_string(SmallRamBytes) + " or " + std::to_string(LargeRamBytes);
    if (const auto xram = settings.xramBytes; xram && (*xram < 0 || *xram > MaxExternalRamBytes))
        return "an external RAM of " + std::to_string(*xram) + " bytes: an 8051 addresses 0 to " +
               std::to_string(MaxExternalRamBytes);
    return std::nullopt;
}

} // namespace kelvane::board
