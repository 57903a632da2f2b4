#include "kelvane/encoding/CodeArrayWriter.h"

#include <string_view>

namespace kelvane {
namespace {

constexpr std::string_view Header = "unsigned char code Music_Code[]={ ";
constexpr std::string_view LineBreak = "\r\n";
constexpr std::size_t BytesPerLine = 10; // five pairs
constexpr std::string_view HexTail = "0x00 };";
constexpr std::string_view DecimalTail = "0 };";

void appendValue(std::string& out, std::uint8_t value, bool decimal) {
    if (decimal) {
        if (value >= 100)
            out.push_back(static_cast<char>('0' + value / 100));
        if (value >= 10)
            out.push_back(static_cast<char>('0' + value / 10 % 10));
        out.push_back(static_cast<char>('0' + value % 10));
        return;
    }
    constexpr std::string_view digits = "0123456789ABCDEF";
    out += "0x";
    out.push_back(digits[value >> 4]);
    out.push_back(digits[value & 0xF]);
}

} // namespace

std::string FormatCodeArray(const NoteCodeBuffer& buffer, bool decimal) {
    std::string out(Header);
    out.reserve(Header.size() + buffer.count * 8 + buffer.count / BytesPerLine * Header.size());

    // Every byte but the last is printed; the tail stands for the last, the closing zero.
    for (std::uint32_t number = 1; number < buffer.count; ++number) {
        appendValue(out, buffer.bytes[number - 1], decimal);
        out.push_back(',');
        if (number % BytesPerLine == 0) {
            out += LineBreak;
            out.append(Header.size(), ' ');
        } else if (number % 2 == 0) {
            out.push_back(' ');
        }
    }
    out += decimal ? DecimalTail : HexTail;
    return out;
}

} // namespace kelvane
