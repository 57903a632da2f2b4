// A pin of the 8051's ports, as boards and data sheets name it: P1.5 is bit 5 of port 1.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelvane::board {

struct PortPin {
    static constexpr int Ports = 4; // P0 to P3
    static constexpr int Bits = 8;

    int port = 0;
    int bit = 0;

    // The port's special function register, as the player's TONBREK_BEEPER_PORT takes it (0x90 for P1).
    int portAddress() const { return 0x80 + 0x10 * port; }
    // The pin's bit address, as the simulator records it (0x95 for P1.5).
    int bitAddress() const { return portAddress() + bit; }
    // "P1.5"
    std::string name() const;

    // "P1.5" (or "p1.5"), or nothing when the text names no pin of P0 to P3.
    static std::optional<PortPin> parse(std::string_view text);

    bool operator==(const PortPin&) const = default;
};

} // namespace kelvane::board
