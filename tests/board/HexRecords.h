// Intel HEX read by the format's own rules, for tests that hold an image against them.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace kelvane::testing {

struct HexRecord {
    int count = 0;
    int address = 0;
    int type = 0;
    std::vector<int> data;
    bool checksumAddsUp = false; // the record's bytes, checksum included, add up to 0 modulo 256
    bool lengthAgrees = false;   // the length byte counts the data bytes
};

// Every line of the text as a record.
std::vector<HexRecord> hexRecords(const std::string& text);

// The bytes the data records put at each address.
std::map<int, int> hexBytes(const std::vector<HexRecord>& records);

} // namespace kelvane::testing
