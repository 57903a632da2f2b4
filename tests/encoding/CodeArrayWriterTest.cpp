/*
 * Checks the text FormatCodeArray makes of encoded bytes, in hexadecimal and in decimal. Small
 * buffers filled by hand are compared with whole expected strings, and a tune of the greatest
 * length is encoded, split into lines and compared line by line. In both, pairs stand five to a
 * line and the closing 0,0 takes a place like the others.
 */
#include "kelvane/encoding/CodeArrayWriter.h"
#include "kelvane/encoding/NotationEncoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvane {
namespace {

// Relies on a new buffer having a count of 0 and does not check the capacity, so the list must
// fit. Values are narrowed to a byte and should lie between 0 and 255.
NoteCodeBuffer bufferOf(const std::vector<int>& bytes) {
    NoteCodeBuffer buffer;
    for (int byte : bytes)
        buffer.bytes[buffer.count++] = static_cast<std::uint8_t>(byte);
    return buffer;
}

const std::string Header = "unsigned char code Music_Code[]={ ";
// 34 is the length of Header, which sets later lines below the first pair.
const std::string NextLine = "\r\n" + std::string(34, ' ');

struct WriterCase {
    std::vector<int> bytes;
    std::string hex;
    std::string decimal;
};

TEST(FormatCodeArray, LaysOutPairsFiveToALine) {
    // Four notes and the closing pair just fill one line; a fifth note pushes the closing pair to
    // the next. The comma before the break stays, with no space after it.
    const WriterCase cases[] = {
        {{0, 0}, Header + "0x00,0x00 };", Header + "0,0 };"},
        {{21, 2, 0, 0}, Header + "0x15,0x02, 0x00,0x00 };", Header + "21,2, 0,0 };"},
        {{21, 2, 22, 2, 23, 2, 24, 2, 0, 0},
         Header + "0x15,0x02, 0x16,0x02, 0x17,0x02, 0x18,0x02, 0x00,0x00 };",
         Header + "21,2, 22,2, 23,2, 24,2, 0,0 };"},
        {{21, 2, 22, 2, 23, 2, 24, 2, 25, 2, 0, 0},
         Header + "0x15,0x02, 0x16,0x02, 0x17,0x02, 0x18,0x02, 0x19,0x02," + NextLine + "0x00,0x00 };",
         Header + "21,2, 22,2, 23,2, 24,2, 25,2," + NextLine + "0,0 };"},
        {{124, 102, 26, 12, 37, 4, 0, 0},
         Header + "0x7C,0x66, 0x1A,0x0C, 0x25,0x04, 0x00,0x00 };",
         Header + "124,102, 26,12, 37,4, 0,0 };"},
        {{255, 10, 0, 0}, Header + "0xFF,0x0A, 0x00,0x00 };", Header + "255,10, 0,0 };"},
    };
    for (const WriterCase& c : cases) {
        EXPECT_EQ(FormatCodeArray(bufferOf(c.bytes), false), c.hex);
        EXPECT_EQ(FormatCodeArray(bufferOf(c.bytes), true), c.decimal);
    }
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Each step moves past both bytes of "\r\n". What follows the last break is added after the
    // loop, so text without a break gives one line.
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

TEST(FormatCodeArray, FullTuneKeepsTheLayoutOnEveryLine) {
    std::string notation;
    for (int i = 0; i < 2047; ++i)
        notation += " .7__, #, (.),";
    const NoteCodeBuffer tune = *EncodeNotation(notation);
    for (bool decimal : {false, true}) {
        const std::vector<std::string> lines = linesOf(FormatCodeArray(tune, decimal));
        // 2047 notes and the closing pair make 4096 bytes. At ten a line that is 409 full lines
        // and a last one with 6 bytes, or three pairs.
        ASSERT_EQ(lines.size(), 4096u / 10 + 1);
        const std::string pair = decimal ? "137,104," : "0x89,0x68,";
        const std::string fullLine = pair + " " + pair + " " + pair + " " + pair + " " + pair;
        EXPECT_EQ(lines.front(), Header + fullLine);
        for (std::size_t i = 1; i + 1 < lines.size(); ++i)
            ASSERT_EQ(lines[i], std::string(34, ' ') + fullLine) << i;
        EXPECT_EQ(lines.back(),
                  std::string(34, ' ') + pair + " " + pair + " " + (decimal ? "0,0 };" : "0x00,0x00 };"));
    }
}

} // namespace
} // namespace kelvane
