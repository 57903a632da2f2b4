/*
 * Reads Intel HEX text into a map of the 64 KB address space and writes such a map back as text. A
 * cell of the map holds a byte or -1 for an address never given, so gaps are kept apart from data.
 * Parsing goes line by line through recordBytes and set, and gives either a whole image or a
 * message about the first rule broken. Writing relies on the end mark that set moves along with
 * the cells.
 */
#include "kelvane/board/HexImage.h"

#include <cstdio>
#include <vector>

namespace kelvane::board {
namespace {

enum RecordType { Data = 0, EndOfFile = 1, ExtendedSegment = 2, ExtendedLinear = 4 };

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The bytes a record line spells after its colon, or nothing when it spells none.
std::optional<std::vector<std::uint8_t>> recordBytes(std::string_view line) {
    // The shortest record has five bytes (length, two of address, type, checksum), so 11
    // characters with the colon. A colon and whole pairs make an odd length; an even one means
    // half a byte.
    if (line.size() < 1 + 2 * 5 || line[0] != ':' || line.size() % 2 == 0)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    for (std::size_t at = 1; at < line.size(); at += 2) {
        const int high = hexDigit(line[at]), low = hexDigit(line[at + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    return bytes;
}

} // namespace

// Cells of 16 bits leave room for -1 beside 0 to 255, so an unset cell differs from a byte of
// 0xFF.
std::array<std::int16_t, HexImage::AddressSpace> HexImage::filled() {
    std::array<std::int16_t, AddressSpace> bytes;
    bytes.fill(-1);
    return bytes;
}

// The address is not checked here: the caller keeps it from 0 to AddressSpace - 1. Setting a cell
// again replaces its byte without counting it twice.
void HexImage::set(int address, std::uint8_t value) {
    if (bytes_[address] < 0)
        ++used_;
    bytes_[address] = value;
    end_ = std::max(end_, address + 1);
}

std::optional<std::uint8_t> HexImage::at(int address) const {
    if (address < 0 || address >= AddressSpace || bytes_[address] < 0)
        return std::nullopt;
    return static_cast<std::uint8_t>(bytes_[address]);
}

std::variant<HexImage, std::string> HexImage::parse(std::string_view text) {
    HexImage image;
    bool ended = false;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t lineEnd = text.find('\n');
        std::string_view line = text.substr(0, lineEnd);
        text.remove_prefix(lineEnd == std::string_view::npos ? text.size() : lineEnd + 1);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (line.empty())
            continue;
        if (ended)
            return where + "a record after the end-of-file record";
        const std::optional<std::vector<std::uint8_t>> bytes = recordBytes(line);
        if (!bytes)
            return where + "not a record (':' and pairs of hexadecimal digits)";
        const std::vector<std::uint8_t>& record = *bytes;
        const std::size_t count = record[0];
        // Five bytes surround the data: 16 data bytes make a record of 21. The reads of record[4]
        // and beyond rest on this check.
        if (record.size() != count + 5)
            return where + "the record's length byte says " + std::to_string(count) + " data bytes";
        // The checksum byte brings the sum of the whole record to a multiple of 256: 00 00 00 01
        // FF adds up to 256.
        unsigned sum = 0;
        for (std::uint8_t byte : record)
            sum += byte;
        if (sum % 256 != 0)
            return where + "wrong checksum";
        const int address = record[1] << 8 | record[2];
        switch (record[3]) {
        case Data:
            if (address + static_cast<int>(count) > AddressSpace)
                return where + "data past the 64 KB an 8051 addresses";
            for (std::size_t i = 0; i < count; ++i) {
                const std::uint8_t value = record[4 + i];
                // An address may come twice as long as both records agree on its byte.
                if (const auto before = image.at(address + static_cast<int>(i)); before && *before != value)
                    return where + "a byte given two different values";
                image.set(address + static_cast<int>(i), value);
            }
            break;
        case EndOfFile:
            if (count != 0)
                return where + "an end-of-file record with data";
            ended = true;
            break;
        case ExtendedSegment:
        case ExtendedLinear:
            // Only a base address of zero is let through, so data records need no offset added to
            // their 16-bit address.
            if (count != 2 || record[4] != 0 || record[5] != 0)
                return where + "an address past the 64 KB an 8051 addresses";
            break;
        default:
            return where + "record type " + std::to_string(record[3]) + " has no place in an 8051 image";
        }
    }
    if (!ended)
        return "no end-of-file record";
    return image;
}

std::string HexImage::text() const {
    std::string text;
    char field[16];
    for (int address = 0; address < end_;) {
        if (bytes_[address] < 0) {
            ++address;
            continue;
        }
        // A record stops at the first gap, since it can only give bytes that follow each other.
        int count = 0;
        while (count < RecordBytes && address + count < end_ && bytes_[address + count] >= 0)
            ++count;
        unsigned sum = static_cast<unsigned>(count + (address >> 8) + (address & 0xFF) + Data);
        std::snprintf(field, sizeof field, ":%02X%04X%02X", count, address, Data);
        text += field;
        for (int i = 0; i < count; ++i) {
            std::snprintf(field, sizeof field, "%02X", bytes_[address + i]);
            text += field;
            sum += static_cast<unsigned>(bytes_[address + i]);
        }
        // The outer remainder matters when the sum is already a multiple of 256: 0x100 - 0 would
        // print three digits, and it becomes 00.
        std::snprintf(field, sizeof field, "%02X\n", (0x100 - sum % 256) % 256);
        text += field;
        address += count;
    }
    return text + ":00000001FF\n";
}

} // namespace kelvane::board
