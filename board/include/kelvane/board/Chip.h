// An 8051-family chip as far as the player's program cares: its pins, whether it has timer 2, its
// memories and the simulator model that behaves like it.
#pragma once

#include "kelvane/board/PortPin.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvane::board {

struct Chip {
    std::string id; // as the boards file names it, e.g. "89C52"
    // The pins it has: a bit for each pin of P0 to P3.
    std::array<std::uint8_t, PortPin::Ports> pins{};
    bool hasTimer2 = false;
    // Code flash and internal RAM in bytes; nothing for a chip whose sizes the user gives.
    std::optional<int> flashBytes;
    std::optional<int> ramBytes;
    std::optional<int> xramBytes; // external RAM, 0 unless the file says otherwise
    std::string simulatorModel;   // ucsim's s51 -t type, e.g. "C52"

    bool hasPin(PortPin pin) const { return (pins[pin.port] >> pin.bit & 1) != 0; }

    // The pins as a reader would list them: "P1.0-P1.7, P3.0-P3.5, P3.7".
    std::string pinList() const;

    // Reads a pin list of the boards file: "P1 P3.0-5 P3.7" (a whole port, a range of bits, a pin);
    // nothing when an item names no pins of P0 to P3.
    static std::optional<std::array<std::uint8_t, PortPin::Ports>> parsePins(std::string_view text);
};

} // namespace kelvane::board
