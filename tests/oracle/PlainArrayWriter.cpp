#include "PlainArrayWriter.h"

#include <cstdio>

namespace kelvane::oracle {

std::string writeArrayPlainly(const std::vector<std::uint8_t>& bytes, bool decimal) {
    std::string text = "unsigned char code Music_Code[]={ ";
    // Every byte but the last, numbered from 1; the tail stands for the last one.
    for (std::size_t number = 1; number < bytes.size(); ++number) {
        char value[8];
        std::snprintf(value, sizeof value, decimal ? "%u," : "0x%02X,", unsigned{bytes[number - 1]});
        text += value;
        if (number % 10 == 0)
            text += "\r\n                                  "; // 34 blanks: under the first value
        else if (number % 2 == 0)
            text += " ";
    }
    text += decimal ? "0 };" : "0x00 };";
    return text;
}

} // namespace kelvane::oracle
