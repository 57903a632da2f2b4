#include "kelvane/encoding/TerminalQuoting.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace kelvane {
namespace {

// Characters that show nothing themselves but change how the text around them is shown: Unicode's
// format characters (general category Cf: the bidirectional controls, which can make a name read
// backwards or hide part of a line, zero-width characters, tags) and the line and paragraph separators.
bool isInvisibleFormatCharacter(std::uint32_t code) {
    static constexpr std::pair<std::uint32_t, std::uint32_t> Ranges[] = {
        {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
        {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x2028, 0x202E},
        {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
        {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
        {0xE0020, 0xE007F},
    };
    return std::any_of(std::begin(Ranges), std::end(Ranges),
                       [&](const auto& range) { return code >= range.first && code <= range.second; });
}

// The length of the printable UTF-8 character at the start of text, or 0 when the first byte is not
// one: a control character, DEL, a C1 control, an invisible format character, or a byte of a
// malformed, overlong or surrogate sequence.
std::size_t printableCharacterAt(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return lead >= 0x20 && lead != 0x7F ? 1 : 0;
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || length > text.size() || lead > 0xF4)
        return 0;
    std::uint32_t code = lead & (0x3F >> (length - 1));
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (byte(i) & 0x3F);
    }
    constexpr std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool valid = code >= smallest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    return valid && code >= 0xA0 && !isInvisibleFormatCharacter(code) ? length : 0;
}

std::string escaped(unsigned char byte) {
    switch (byte) {
    case '\a':
        return "\\a";
    case '\b':
        return "\\b";
    case '\t':
        return "\\t";
    case '\n':
        return "\\n";
    case '\v':
        return "\\v";
    case '\f':
        return "\\f";
    case '\r':
        return "\\r";
    default: {
        char octal[5];
        std::snprintf(octal, sizeof octal, "\\%03o", byte);
        return octal;
    }
    }
}

bool needsNoQuotes(std::string_view text) {
    if (text.empty())
        return false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           std::string_view("%+,-./:=@_").find(c) != std::string_view::npos;
        const std::size_t length = plain ? 1
                                   : static_cast<unsigned char>(c) >= 0x80
                                       ? printableCharacterAt(text.substr(i))
                                       : 0;
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

} // namespace

std::string terminalQuoted(std::string_view text) {
    enum class Part { None, Quoted, Escaped };
    std::string shown;
    Part open = Part::None;
    const auto enter = [&](Part part) {
        if (open == part)
            return;
        if (open != Part::None)
            shown += '\'';
        if (part == Part::Escaped)
            shown += '$';
        if (part != Part::None)
            shown += '\'';
        open = part;
    };
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = printableCharacterAt(text.substr(i));
        if (text[i] == '\'') {
            enter(Part::None);
            shown += "\\'";
            ++i;
        } else if (length > 0) {
            enter(Part::Quoted);
            shown.append(text.substr(i, length));
            i += length;
        } else {
            enter(Part::Escaped);
            shown += escaped(static_cast<unsigned char>(text[i]));
            ++i;
        }
    }
    if (text.empty())
        enter(Part::Quoted);
    enter(Part::None);
    return shown;
}

std::string terminalQuotedIfNeeded(std::string_view text) {
    return needsNoQuotes(text) ? std::string(text) : terminalQuoted(text);
}

} // namespace kelvane
