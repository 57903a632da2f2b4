// A set of the 8051's port pins, as the boards file lists them: "P1 P3.0-5 P3.7".
#pragma once

#include "kelvane/board/PortPin.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvane::board {

class PinSet {
public:
    bool has(PortPin pin) const { return (bits_[pin.port] >> pin.bit & 1) != 0; }
    void add(PortPin pin) { bits_[pin.port] |= static_cast<std::uint8_t>(1 << pin.bit); }
    bool empty() const { return *this == PinSet{}; }
    // The pins of this set that the other lacks.
    PinSet outside(const PinSet& other) const;

    // The pins as a reader would list them: "P1.0-P1.7, P3.0-P3.5, P3.7", or "none".
    std::string list() const;

    // Reads a list of whole ports (P1), ranges of bits (P3.0-5) and single pins (P3.7), separated by
    // blanks; nothing when an item names no pins of P0 to P3, or when there is no item.
    static std::optional<PinSet> parse(std::string_view text);

    bool operator==(const PinSet&) const = default;

private:
    std::array<std::uint8_t, PortPin::Ports> bits_{};
};

} // namespace kelvane::board
