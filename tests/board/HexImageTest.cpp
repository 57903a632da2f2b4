// Intel HEX as programmers read it: every record's length, address, type and checksum as the format
// defines them (the checksum makes the record's bytes add up to 0 modulo 256), and the refusals of
// files that break those rules.
#include "HexRecords.h"

#include "kelvane/board/HexImage.h"

#include <gtest/gtest.h>

#include <random>

namespace kelvane::board {
namespace {

// Parses the text with hexRecords and checks each record's sum and length byte on the way. A line
// that is no record comes back with both flags false, so it fails here too.
std::vector<testing::HexRecord> recordsOf(const std::string& text) {
    std::vector<testing::HexRecord> records = testing::hexRecords(text);
    for (const testing::HexRecord& record : records) {
        EXPECT_TRUE(record.checksumAddsUp) << text;
        EXPECT_TRUE(record.lengthAgrees) << text;
    }
    return records;
}

// Lays the bytes at consecutive addresses from the given one and sets no other address, so the
// rest of the image stays a gap.
HexImage imageOf(int address, const std::vector<std::uint8_t>& bytes) {
    HexImage image;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        image.set(address + static_cast<int>(i), bytes[i]);
    return image;
}

TEST(HexImage, WritesARecordAsTheFormatSpellsIt) {
    // LJMP 0006 at the reset vector: 03 + 00 + 00 + 00 + 02 + 00 + 06 = 0x0B, and 0x100 - 0x0B = 0xF5.
    EXPECT_EQ(imageOf(0, {0x02, 0x00, 0x06}).text(), ":03000000020006F5\n:00000001FF\n");
}

TEST(HexImage, SplitsRunsIntoRecordsOfSixteenBytesAndSkipsGaps) {
    // The run covers 0FF8 to 100B. Records are cut 16 bytes from the run's start, not at multiples
    // of 16: 0FF8 to 1007, then four bytes from 1008.
    HexImage image = imageOf(0x0FF8, std::vector<std::uint8_t>(20, 0xA5));
    // Set after the higher run yet expected first: records come out by address, not in the order
    // of the calls.
    image.set(0x0000, 0x02);
    image.set(0x000B, 0x32);
    const std::vector<testing::HexRecord> records = recordsOf(image.text());
    // Four data records and the end-of-file record. The check is fatal because the loop below
    // indexes the list.
    ASSERT_EQ(records.size(), 5u);
    const std::pair<int, int> expected[] = {{0x0000, 1}, {0x000B, 1}, {0x0FF8, 16}, {0x1008, 4}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(records[i].type, 0);
        EXPECT_EQ(records[i].address, expected[i].first);
        EXPECT_EQ(records[i].count, expected[i].second);
    }
    EXPECT_EQ(records.back().type, 1);
    EXPECT_EQ(records.back().count, 0);
    // One past the highest byte set, 0FF8 + 20 = 100C; usedBytes leaves the gaps out and gives 20
    // + 1 + 1 = 22.
    EXPECT_EQ(image.end(), 0x100C);
    EXPECT_EQ(image.usedBytes(), 22);
}

TEST(HexImage, ReadsWhatItWritesWhateverTheBytes) {
    std::mt19937 random(18);
    for (int round = 0; round < 20; ++round) {
        HexImage image;
        const int runs = std::uniform_int_distribution(1, 8)(random);
        for (int run = 0; run < runs; ++run) {
            // With at most 63 bytes from at most AddressSpace - 64, a run ends no higher than
            // AddressSpace - 2. The last address is therefore set separately after the loop, in
            // every round.
            const int start = std::uniform_int_distribution(0, HexImage::AddressSpace - 64)(random);
            const int length = std::uniform_int_distribution(1, 63)(random);
            for (int at = start; at < start + length; ++at)
                image.set(at, static_cast<std::uint8_t>(random()));
        }
        image.set(HexImage::AddressSpace - 1, 0xFF);
        const auto read = HexImage::parse(image.text());
        // The streamed message is evaluated only when the assertion fails, which is when the
        // variant holds the string.
        ASSERT_TRUE(std::holds_alternative<HexImage>(read)) << std::get<std::string>(read);
        EXPECT_TRUE(std::get<HexImage>(read) == image) << "round " << round;
    }
}

TEST(HexImage, ReadsRecordsInAnyOrderWithCarriageReturnsAndZeroBaseAddresses) {
    // The type 4 record sets an upper address of zero, so it moves nothing. The byte for 000B
    // comes before those for 0000, and one checksum is in lower case.
    const auto read =
        HexImage::parse(":020000040000FA\r\n:01000B0032C2\r\n:03000000020006f5\r\n:00000001FF\r\n");
    ASSERT_TRUE(std::holds_alternative<HexImage>(read)) << std::get<std::string>(read);
    const HexImage& image = std::get<HexImage>(read);
    EXPECT_EQ(image.at(0x0000), 0x02);
    EXPECT_EQ(image.at(0x0002), 0x06);
    EXPECT_EQ(image.at(0x000B), 0x32);
    // The first address after the three-byte record, so it must read as unset rather than as some
    // filler value.
    EXPECT_FALSE(image.at(0x0003));
    EXPECT_EQ(image.end(), 0x000C);
}

TEST(HexImage, RefusesFilesThatBreakTheFormatOrReachPast64KB) {
    const std::string end = ":00000001FF\n";
    // Apart from the first case, the checksums of complete records are right, so each refusal has
    // a single cause: 04 + 02 + 06 = 0x0C gives F4 although only three data bytes follow.
    const std::pair<std::string, const char*> cases[] = {
        {":03000000020006F6\n" + end, "line 1: wrong checksum"},
        {"03000000020006F5\n" + end, "line 1: not a record"},
        {":03000000020006F\n" + end, "line 1: not a record"},
        {":0300000002000GF5\n" + end, "line 1: not a record"},
        {":04000000020006F4\n" + end, "line 1: the record's length byte says 4"},
        {":03000000020006F5\n", "no end-of-file record"},
        {end + ":03000000020006F5\n", "line 2: a record after the end-of-file record"},
        {":00000003FD\n" + end, "line 1: record type 3"},
        // Two bytes from FFFF: 02 + FF + FF + 00 + 01 + 02 = 0x203, checksum 0xFD.
        {":02FFFF000102FD\n" + end, "past the 64 KB"},
        {":020000040001F9\n" + end, "past the 64 KB"},
        {":0100000002FD\n:0100000003FC\n" + end, "line 2: a byte given two different values"},
        {":01000001AA54\n", "line 1: an end-of-file record with data"},
    };
    for (const auto& [text, says] : cases) {
        const auto read = HexImage::parse(text);
        ASSERT_TRUE(std::holds_alternative<std::string>(read)) << text;
        EXPECT_NE(std::get<std::string>(read).find(says), std::string::npos) << text << "\n"
                                                                             << std::get<std::string>(read);
    }
}

} // namespace
} // namespace kelvane::board
