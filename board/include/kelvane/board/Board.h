// A board: a chip, its crystal and how the beeper is wired to it. Everything the generated program's
// player settings and the size check need.
#pragma once

#include "kelvane/board/Chip.h"
#include "kelvane/board/PortPin.h"

#include <optional>
#include <string>

namespace kelvane::board {

// Values a preset fixes or leaves open, or that the command line gives.
struct BoardSettings {
    std::optional<int> crystalHz{};
    std::optional<PortPin> beeper{};
    std::optional<int> beeperIdle{}; // the level the pin rests at: 1 for a PNP driver, 0 for an NPN one
    std::optional<int> toneTimer{};  // 2 on chips with timer 2, 1 on chips without
    // The chip's memories in bytes, for a chip whose sizes the boards file leaves open.
    std::optional<int> flashBytes{};
    std::optional<int> ramBytes{};
    std::optional<int> xramBytes{};
};

// A board as the boards file describes it.
struct BoardPreset {
    std::string id;
    std::string description;
    std::string chineseDescription; // what the window shows; the English one when the file gives none
    std::string chipId;
    BoardSettings settings; // the crystal, the beeper and the tone timer; the chip holds the sizes
};

// A board with every value known.
struct Board {
    static constexpr int DefaultBeeperIdle = 1; // the player's own default

    std::string id;
    std::string description;
    Chip chip;
    int crystalHz = 0;
    PortPin beeper;
    int beeperIdle = DefaultBeeperIdle;
    int toneTimer = 0; // 2 or 1
    int flashBytes = 0;
    int ramBytes = 0;
    int xramBytes = 0;
};

// What may keep a pin the chip has from driving the beeper as the player expects.
enum class BeeperPinConcern {
    None,
    OpenDrain,  // it pulls low but cannot drive high without a pull-up resistor
    SerialPort, // serial loaders and the UART use it
};

BeeperPinConcern beeperPinConcern(const Board& board);

// Why the values given cannot be on a board with this chip (a crystal outside the player's range, a pin
// or a timer the chip lacks, a size no 8051 has), naming the valid choices; nothing when they can.
// Values left out are not checked.
std::optional<std::string> settingsProblem(const Chip& chip, const BoardSettings& settings);

} // namespace kelvane::board
