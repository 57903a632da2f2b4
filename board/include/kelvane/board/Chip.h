// An 8051-family chip as far as the player's program cares: its pins and what they can drive, whether
// it has timer 2, its memories and the simulator model that behaves like it.
#pragma once

#include "kelvane/board/PinSet.h"
#include "kelvane/board/PortPin.h"

#include <optional>
#include <string>

namespace kelvane::board {

struct Chip {
    std::string id; // as the boards file names it, e.g. "89C52"
    PinSet pins;    // the pins it has
    // Pins without a pull-up of their own: they pull low but cannot drive high.
    PinSet openDrainPins;
    // The UART's RXD and TXD, through which serial loaders put a program on the chip.
    PinSet serialPins;
    // Nothing for a chip that stands for many, some with timer 2 and some without: the board's tone
    // timer then says which it is.
    std::optional<bool> hasTimer2;
    // Code flash and internal RAM in bytes; nothing for a chip whose sizes the user gives.
    std::optional<int> flashBytes;
    std::optional<int> ramBytes;
    std::optional<int> xramBytes; // external RAM, 0 unless the file says otherwise
    std::string simulatorModel;   // ucsim's s51 -t type, e.g. "C52"

    bool hasPin(PortPin pin) const { return pins.has(pin); }
};

} // namespace kelvane::board
