#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace kelvane {

// Big-endian reads from a span that never go past its end: a read that does not fit returns
// nothing and leaves the position where it was. Defined here, as a MIDI file at the note-event
// limit makes tens of millions of these calls.
class ByteReader {
public:
    ByteReader(std::span<const std::uint8_t> bytes, std::size_t origin = 0)
        : bytes_(bytes), origin_(origin) {}

    std::size_t left() const { return bytes_.size() - position_; }
    // The position as an offset in the whole file.
    std::size_t offset() const { return origin_ + position_; }

    std::optional<std::uint8_t> peek() const {
        if (left() < 1)
            return std::nullopt;
        return bytes_[position_];
    }

    std::optional<std::uint8_t> u8() {
        if (left() < 1)
            return std::nullopt;
        return bytes_[position_++];
    }

    std::optional<std::uint16_t> u16();
    std::optional<std::uint32_t> u32();

    // A variable-length quantity: seven bits a byte, at most four bytes.
    std::optional<std::uint32_t> varLength() {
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

    std::optional<std::span<const std::uint8_t>> take(std::size_t count) {
        if (left() < count)
            return std::nullopt;
        const auto part = bytes_.subspan(position_, count);
        position_ += count;
        return part;
    }

    bool startsWith(std::string_view tag) const;

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t origin_;
    std::size_t position_ = 0;
};

} // namespace kelvane
