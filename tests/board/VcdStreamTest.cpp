// The simulator's recording read in pieces as it comes: cut anywhere, it gives the changes a whole
// reading gives, in seconds of its own time scale.
#include "kelvane/board/VcdStream.h"
#include "kelvane/board/PinTrace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

namespace kelvane::board {
namespace {

// As ucsim writes it: the pin starts high, falls at 7 us, is written high twice, rises at 12 us.
constexpr std::string_view Dump = "$date\n\tFri Dec 18 04:49:01 2026\n$end\n$timescale 1ps $end\n"
                                  "$scope module ucsim_vcd_0 $end\n$var wire 1 ! bits_0x95.0 $end\n"
                                  "$var wire 1 \" bits_0x92.0 $end\n$upscope $end\n$enddefinitions $end\n"
                                  "#0\n$dumpvars\n1!\n0\"\n$end\n#7000000\n0!\n#9000000\n1\"\n#12000000\n1!\n"
                                  "#13000000\n1!\n";

TEST(VcdStream, GivesTheSameChangesWhereverThePiecesAreCut) {
    const PinTrace whole = PinTrace::fromVcd(std::string(Dump), "bits_0x95.0");
    ASSERT_EQ(whole.edges.size(), 2u);
    EXPECT_TRUE(whole.initialLevel);
    EXPECT_DOUBLE_EQ(whole.edges[0].seconds, 7e-6);
    EXPECT_FALSE(whole.edges[0].level);
    EXPECT_DOUBLE_EQ(whole.edges[1].seconds, 12e-6);
    EXPECT_DOUBLE_EQ(whole.endSeconds, 13e-6);
    for (std::size_t size = 1; size <= 7; ++size) {
        std::vector<std::tuple<std::size_t, long long, bool>> changes; // in microseconds
        VcdStream stream({"bits_0x92.0", "bits_0x95.0"}, [&](std::size_t signal, double seconds, bool level) {
            changes.emplace_back(signal, std::llround(seconds * 1e6), level);
        });
        for (std::size_t at = 0; at < Dump.size(); at += size)
            stream.feed(Dump.substr(at, size));
        stream.finish();
        EXPECT_EQ(changes, (std::vector<std::tuple<std::size_t, long long, bool>>{
                               {1, 7, false}, {0, 9, true}, {1, 12, true}}))
            << "pieces of " << size;
        EXPECT_EQ(stream.initialLevel(0), false);
    }
}

TEST(VcdStream, SaysWhichSignalTheDumpLacks) {
    VcdStream stream({"bits_0xb7.0"}, [](std::size_t, double, bool) {});
    stream.feed(Dump);
    try {
        stream.finish();
        FAIL() << "a signal the dump lacks";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "no signal bits_0xb7.0 in the dump");
    }
}

} // namespace
} // namespace kelvane::board
