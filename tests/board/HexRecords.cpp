/*
 * Turns Intel HEX text into records without using HexImage, marking bad checksums and lengths
 * instead of refusing them, and can then gather the data records into a map from address to byte.
 */
#include "HexRecords.h"

#include <sstream>

namespace kelvane::testing {

std::vector<HexRecord> hexRecords(const std::string& text) {
    std::vector<HexRecord> records;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<int> bytes;
        // Starts after the colon and takes two digits at a time; a lone last digit is dropped.
        // ":00000001FF" gives five bytes, the fewest a record can have: length, two of address,
        // type and checksum.
        for (std::size_t at = 1; at + 1 < line.size(); at += 2)
            bytes.push_back(std::stoi(line.substr(at, 2), nullptr, 16));
        HexRecord record;
        if (line.empty() || line[0] != ':' || bytes.size() < 5) {
            // Keeps its place in the list with both flags still false, so callers see the bad
            // line.
            records.push_back(record);
            continue;
        }
        int sum = 0;
        for (int byte : bytes)
            sum += byte;
        record.count = bytes[0];
        record.address = bytes[1] << 8 | bytes[2];
        record.type = bytes[3];
        record.data.assign(bytes.begin() + 4, bytes.end() - 1);
        record.checksumAddsUp = sum % 256 == 0;
        record.lengthAgrees = static_cast<int>(record.data.size()) == record.count;
        records.push_back(record);
    }
    return records;
}

// Where two records cover the same address, the later one wins.
std::map<int, int> hexBytes(const std::vector<HexRecord>& records) {
    std::map<int, int> bytes;
    for (const HexRecord& record : records)
        if (record.type == 0)
            for (std::size_t i = 0; i < record.data.size(); ++i)
                bytes[record.address + static_cast<int>(i)] = record.data[i];
    return bytes;
}

} // namespace kelvane::testing
