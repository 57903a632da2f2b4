#include "ByteReader.h"

namespace kelvane {

std::optional<std::uint16_t> ByteReader::u16() {
    if (left() < 2)
        return std::nullopt;
    const auto value = static_cast<std::uint16_t>(bytes_[position_] << 8 | bytes_[position_ + 1]);
    position_ += 2;
    return value;
}

std::optional<std::uint32_t> ByteReader::u32() {
    if (left() < 4)
        return std::nullopt;
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value = value << 8 | bytes_[position_ + i];
    position_ += 4;
    return value;
}

bool ByteReader::startsWith(std::string_view tag) const {
    if (left() < tag.size())
        return false;
    for (std::size_t i = 0; i < tag.size(); ++i)
        if (bytes_[position_ + i] != static_cast<std::uint8_t>(tag[i]))
            return false;
    return true;
}

} // namespace kelvane
