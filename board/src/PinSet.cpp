/*
 * Turns a set of port pins, held as a byte of bits for each port, into text and back. The two
 * forms differ: list writes "P1.0-P1.5, P3.2", while parse takes items parted by blanks, such as
 * "P1.0-5 P3.2".
 */
#include "kelvane/board/PinSet.h"

#include <sstream>

namespace kelvane::board {

std::string PinSet::list() const {
    std::string list;
    for (int port = 0; port < PortPin::Ports; ++port)
        for (int bit = 0; bit < PortPin::Bits;) {
            if (!has({port, bit})) {
                ++bit;
                continue;
            }
            const int first = bit;
            // Stops at the first absent pin or the port's end, so a range never crosses into the
            // next port.
            while (bit < PortPin::Bits && has({port, bit}))
                ++bit;
            list += (list.empty() ? "" : ", ") + PortPin{port, first}.name();
            if (bit - 1 > first)
                list += "-" + PortPin{port, bit - 1}.name();
        }
    return list.empty() ? "none" : list;
}

// Keeps the pins that other lacks: 0b0111 against 0b0101 leaves 0b0010.
PinSet PinSet::outside(const PinSet& other) const {
    PinSet strays;
    for (int port = 0; port < PortPin::Ports; ++port)
        strays.bits_[port] = static_cast<std::uint8_t>(bits_[port] & ~other.bits_[port]);
    return strays;
}

std::optional<PinSet> PinSet::parse(std::string_view text) {
    PinSet pins;
    std::istringstream items{std::string(text)};
    bool any = false;
    for (std::string item; items >> item; any = true) {
        // "P1", "P1.5" or "P1.0-5"
        const std::optional<PortPin> whole = PortPin::parse(item + ".0");
        if (item.size() == 2 && whole) {
            for (int bit = 0; bit < PortPin::Bits; ++bit)
                pins.add({whole->port, bit});
            continue;
        }
        const std::optional<PortPin> first = PortPin::parse(item.substr(0, 4));
        if (!first)
            return std::nullopt;
        int last = first->bit;
        if (item.size() == 6 && item[4] == '-' && item[5] >= '0' && item[5] <= '7')
            last = item[5] - '0';
        else if (item.size() != 4)
            return std::nullopt;
        // A backward range such as "P1.5-2" is refused instead of adding nothing.
        if (last < first->bit)
            return std::nullopt;
        for (int bit = first->bit; bit <= last; ++bit)
            pins.add({first->port, bit});
    }
    // Blank text gives no result, which callers can tell from an empty set.
    if (!any)
        return std::nullopt;
    return pins;
}

} // namespace kelvane::board
