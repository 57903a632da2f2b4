#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kelvane {

// An encoded tune: NoteCode pairs followed by the closing pair 0, 0, in a fixed 4096-byte array.
// The size is part of the contract with the firmware, so the buffer never grows.
struct NoteCodeBuffer {
    static constexpr std::size_t Capacity = 4096;
    // One pair of the capacity is always the closing pair.
    static constexpr std::uint32_t MaxNotes = Capacity / 2 - 1;

    std::array<std::uint8_t, Capacity> bytes{};
    std::uint32_t count = 0;

    std::span<const std::uint8_t> used() const { return {bytes.data(), count}; }
};

} // namespace kelvane
