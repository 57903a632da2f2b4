#include "kelvane/import/ParseResult.h"

#include <cctype>

namespace kelvane {

std::string ParseError::sentence() const {
    std::string text = what;
    if (offset)
        text += " (at byte " + std::to_string(*offset) + ")";
    if (!text.empty())
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text + ".";
}

} // namespace kelvane
