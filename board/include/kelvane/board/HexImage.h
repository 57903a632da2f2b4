// A code image of an 8051 (up to 64 KB) and its Intel HEX text, the form programmers load.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace kelvane::board {

class HexImage {
public:
    static constexpr int AddressSpace = 0x10000;
    static constexpr int RecordBytes = 16; // data bytes a written record holds

    // Reads Intel HEX: data records and one end-of-file record, each line's checksum checked, no
    // address past the 64 KB an 8051 addresses and no byte given two different values. Extended
    // address records are taken when they address the first 64 KB. The reason when it is not such a
    // file: "line 3: ...".
    static std::variant<HexImage, std::string> parse(std::string_view text);

    // Data records of up to RecordBytes bytes in address order, where bytes are used, then the
    // end-of-file record; lines end with a line feed.
    std::string text() const;

    void set(int address, std::uint8_t value);
    std::optional<std::uint8_t> at(int address) const;
    // One past the highest address used: the flash the image needs. 0 when empty.
    int end() const { return end_; }
    int usedBytes() const { return used_; }

    bool operator==(const HexImage&) const = default;

private:
    std::array<std::int16_t, AddressSpace> bytes_ = filled();
    int end_ = 0;
    int used_ = 0;

    static std::array<std::int16_t, AddressSpace> filled();
};

} // namespace kelvane::board
