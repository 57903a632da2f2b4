// The names a program takes: they name files and a make target, so only plain characters pass.
#include "kelvane/board/FirmwareProgram.h"

#include <gtest/gtest.h>

namespace kelvane::board {
namespace {

TEST(FirmwareProgram, TakesPlainNamesOnly) {
    // A hyphen may end a name but not begin it, as "x-" here and "-o" below show; a leading dot is
    // refused too.
    for (const char* name : {"two-tigers", "T_1.0", "a", "x-"})
        EXPECT_TRUE(FirmwareProgram::isValidName(name)) << name;
    // One character over the limit and otherwise valid, so only its length can refuse it.
    const std::string tooLong(FirmwareProgram::MaxNameLength + 1, 'a');
    for (const std::string name :
         {"", "-o", ".hidden", "a/b", "a b", "a$b", "name\n", "两只老虎", tooLong.c_str()})
        EXPECT_FALSE(FirmwareProgram::isValidName(name)) << name;
}

TEST(FirmwareProgram, NamesItselfAfterItsFirstTuneFile) {
    // Folder and last extension go, other unfit characters become hyphens, and hyphens at the ends
    // are trimmed: "music/a.b.mxl" gives "a.b", then "a-b". With nothing usable left, the name is
    // "tunes".
    const std::pair<const char*, const char*> cases[] = {
        {"two-tigers.txt", "two-tigers"},
        {"songs/Ode to Joy.mid", "Ode-to-Joy"},
        {"music/a.b.mxl", "a-b"},
        {"--odd--.txt", "odd"},
        {"两只老虎.txt", "tunes"},
        {".rtttl", "tunes"},
        {"tune", "tune"},
    };
    for (const auto& [file, name] : cases) {
        EXPECT_EQ(FirmwareProgram::nameFrom(file), name) << file;
        EXPECT_TRUE(FirmwareProgram::isValidName(FirmwareProgram::nameFrom(file))) << file;
    }
    // Long names are cut, not refused; this expects a limit of at most 100.
    EXPECT_EQ(FirmwareProgram::nameFrom(std::string(100, 'x') + ".txt").size(),
              FirmwareProgram::MaxNameLength);
}

} // namespace
} // namespace kelvane::board
