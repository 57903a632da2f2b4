/*
 * Writes a port pin as text such as "P1.5" and reads it back, taking exactly four characters, a
 * small p included, and refusing ports or bits out of range.
 */
#include "kelvane/board/PortPin.h"

namespace kelvane::board {

std::string PortPin::name() const { return "P" + std::to_string(port) + "." + std::to_string(bit); }

std::optional<PortPin> PortPin::parse(std::string_view text) {
    if (text.size() != 4 || (text[0] != 'P' && text[0] != 'p') || text[2] != '.')
        return std::nullopt;
    const int port = text[1] - '0', bit = text[3] - '0';
    if (port < 0 || port >= Ports || bit < 0 || bit >= Bits)
        return std::nullopt;
    return PortPin{port, bit};
}

} // namespace kelvane::board
