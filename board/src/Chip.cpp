/*
 * Writes a chip's pins as text, with neighbouring pins joined into runs, and reads
 * whitespace-separated pin items into one bit mask per port.
 */
#include "kelvane/board/Chip.h"

#include <sstream>

namespace kelvane::board {

std::string Chip::pinList() const {
    std::string list;
    for (int port = 0; port < PortPin::Ports; ++port)
        for (int bit = 0; bit < PortPin::Bits;) {
            if (!hasPin({port, bit})) {
                ++bit;
                continue;
            }
            const int first = bit;
            while (bit < PortPin::Bits && hasPin({port, bit}))
                ++bit;
            // The inner loop has left bit one past the run, so bit - 1 is its last pin: pins 0 to
            // 3 give first 0 and bit 4. A lone pin gets no second half.
            list += (list.empty() ? "" : ", ") + PortPin{port, first}.name();
            if (bit - 1 > first)
                list += "-" + PortPin{port, bit - 1}.name();
        }
    return list.empty() ? "none" : list;
}

std::optional<std::array<std::uint8_t, PortPin::Ports>> Chip::parsePins(std::string_view text) {
    std::array<std::uint8_t, PortPin::Ports> pins{};
    std::istringstream items{std::string(text)};
    bool any = false;
    for (std::string item; items >> item; any = true) {
        // "P1", "P1.5" or "P1.0-5"
        const std::optional<PortPin> whole = PortPin::parse(item + ".0");
        if (item.size() == 2 && whole) {
            pins[whole->port] = 0xFF;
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
        if (last < first->bit)
            return std::nullopt;
        // Items add to one another within a port; P1.0-2 sets bits 0, 1 and 2, which is 0x07.
        for (int bit = first->bit; bit <= last; ++bit)
            pins[first->port] |= static_cast<std::uint8_t>(1 << bit);
    }
    // Empty or blank text is refused rather than read as a chip without pins.
    if (!any)
        return std::nullopt;
    return pins;
}

} // namespace kelvane::board
