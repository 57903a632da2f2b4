#include "ByteReader.h"

namespace kelvane {

std::optional<std::uint8_t> ByteReader::peek() const {
    if (left() < 1)
        return std::nullopt;
    return bytes_[position_];
}

std::optional<std::uint8_t> ByteReader::u8() {
    if (left() < 1)
        return std::nullopt;
    return bytes_[position_++];
}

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

std::optional<std::uint32_t> ByteReader::varLength() {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4 && i < left(); ++i) {
        const std::uint8_t byte = bytes_[position_ + i];
        value = value << 7 | (byte & 0x7F);
        if ((byte & 0x80) == 0) {
            position_ += i + 1;
            return value;
        }
    }
    return std::nullopt;
}

std::optional<std::span<const std::uint8_t>> ByteReader::take(std::size_t count) {
    if (left() < count)
        return std::nullopt;
    const auto part = bytes_.subspan(position_, count);
    position_ += count;
    return part;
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
