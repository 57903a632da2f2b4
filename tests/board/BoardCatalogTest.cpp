// The boards file: what a malformed file is refused for, and where; which values a board may have on
// its chip; and that the installed presets are the boards hobbyists wire.
#include "kelvane/board/BoardCatalog.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kelvane::board {
namespace {

// A chip in 20 pins without P3.6 and timer 2, and a chip whose sizes are given on the command line.
constexpr std::string_view Fixture = R"(# two chips
[chip small]
pins = P1 P3.0-5 P3.7
timer2 = no
flash = 2048
ram = 128
simulator = C51

[chip open]
pins = P0 P1 P2 P3
timer2 = yes
simulator = C52

[board small-board]
description = a small board
description-zh = 小开发板
chip = small
crystal = 12000000
beeper = P3.7
tone-timer = 1

[board open-board]
description = every value from the command line
chip = open
)";

// A Fixture that parse refuses makes std::get throw std::bad_variant_access here, so a slip in
// that text shows as an exception in the tests that call this, not as a failed comparison.
BoardCatalog fixture() { return std::get<BoardCatalog>(BoardCatalog::parse(Fixture)); }

// Gives resolve's message when it refuses the settings and "(accepted)" when it returns a Board. A
// search for the expected words then fails on an unexpected acceptance, and the failure output
// shows what happened. The id must be one of the catalog's, since the result of preset is
// dereferenced unchecked.
std::string refusal(const BoardCatalog& catalog, const char* id, const BoardSettings& given) {
    const auto resolved = catalog.resolve(*catalog.preset(id), given);
    return std::holds_alternative<std::string>(resolved) ? std::get<std::string>(resolved) : "(accepted)";
}

// One row of the table below. `what` also becomes the test's name, so two rows may not differ only
// in punctuation.
struct Malformed {
    const char* what;
    std::string text;
    // Counted from 1. A fault in a single line carries that line. A fault found by looking at a
    // section as a whole carries the line of its header, and a fault of the whole file carries 0.
    int line;
    // A fragment of the message, so the wording around it can change without touching the table.
    const char* says;
};

class BoardsFileRefusal : public ::testing::TestWithParam<Malformed> {};

TEST_P(BoardsFileRefusal, NamesTheLineAndWhatIsWrong) {
    const auto parsed = BoardCatalog::parse(GetParam().text);
    // This has to stop the test: std::get below throws when the text was accepted.
    ASSERT_TRUE(std::holds_alternative<BoardsFileError>(parsed));
    const BoardsFileError& error = std::get<BoardsFileError>(parsed);
    EXPECT_EQ(error.line, GetParam().line) << error.message;
    EXPECT_NE(error.message.find(GetParam().says), std::string::npos) << error.message;
}

const std::string ChipSection = "[chip c]\npins = P1\ntimer2 = yes\nsimulator = C52\n";
const std::string BoardSection = "[board b]\ndescription = d\nchip = c\n";

INSTANTIATE_TEST_SUITE_P(
    Table, BoardsFileRefusal,
    ::testing::Values(
        Malformed{"a field before any section", "pins = P1\n", 1, "before the first section"},
        Malformed{"an unknown kind of section", "# chips\n[cpu c]\n", 2, "[chip ID] nor [board ID]"},
        Malformed{"a section without its bracket", "[chip c\n", 1, "does not end with ']'"},
        Malformed{"an id with a blank", "[chip c d]\n", 1, "letters, digits"},
        Malformed{"a line without '='", ChipSection + "timer2 yes\n", 5, "neither a [section] nor a field"},
        Malformed{"a field a chip does not have", ChipSection + "speed = 1\n", 5, "no field speed"},
        Malformed{"a field a board does not have", ChipSection + BoardSection + "flash = 1\n", 8,
                  "no field flash"},
        Malformed{"a field given twice", ChipSection + "timer2 = no\n", 5, "given twice"},
        Malformed{"a port past P3", "[chip c]\npins = P4\n", 2, "ports P0 to P3"},
        Malformed{"a bit past 7", "[chip c]\npins = P1.8\n", 2, "bits 0 to 7"},
        Malformed{"a range that runs backwards", "[chip c]\npins = P1.5-3\n", 2, "P1 P3.0-5"},
        Malformed{"serial pins that are no list of pins", "[chip c]\nserial = RXD TXD\n", 2,
                  "serial are a list"},
        Malformed{"open-drain pins the chip lacks",
                  "[chip c]\npins = P1 P3\nopen-drain = P0 P1.0-1\nsimulator = C51\n" + BoardSection, 1,
                  "has no pins P0.0-P0.7 to list"},
        Malformed{"timer2 neither yes nor no", "[chip c]\ntimer2 = maybe\n", 2, "yes or no"},
        Malformed{"a size that is no whole number", "[chip c]\nflash = 8k\n", 2, "whole number of bytes"},
        Malformed{"an internal RAM no 8051 has", ChipSection + "ram = 64\n" + BoardSection, 1, "128 or 256"},
        Malformed{"a chip described twice", ChipSection + ChipSection, 5, "described twice"},
        Malformed{"a chip without its simulator", "[chip c]\npins = P1\ntimer2 = no\n" + BoardSection, 1,
                  "has no simulator"},
        Malformed{"a board without its chip", ChipSection + "[board b]\ndescription = d\n", 5, "has no chip"},
        Malformed{"a board on a chip not described", ChipSection + "[board b]\ndescription = d\nchip = x\n",
                  5, "no chip x"},
        Malformed{"a beeper that is no pin", ChipSection + BoardSection + "beeper = 1.5\n", 8,
                  "a pin such as P1.5"},
        Malformed{"a beeper on a pin the chip lacks", ChipSection + BoardSection + "beeper = P2.3\n", 5,
                  "no pin P2.3"},
        Malformed{"timer 2 on a chip without it",
                  "[chip c]\npins = P1\ntimer2 = no\nsimulator = C51\n" + BoardSection + "tone-timer = 2\n",
                  5, "no timer 2"},
        Malformed{"a crystal the player cannot time", ChipSection + BoardSection + "crystal = 40000000\n", 5,
                  "6000000 to 24000000"},
        Malformed{"no board at all", ChipSection, 0, "no boards"}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in a parameter's name and needs
        // the names to be unique. "a line without '='" becomes "a_line_without____", with one
        // underscore for each blank, quote and sign.
        std::string name;
        // The string made here lives until the loop ends. The cast in the body is needed because
        // std::isalnum is undefined for a negative char.
        for (char c : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// The -zh line comes after the English one in Fixture and begins with the same word, so this shows
// that it neither replaces the English text nor gets lost.
TEST(BoardCatalog, KeepsTheChineseDescriptionBesideTheEnglishOne) {
    const BoardCatalog catalog = fixture();
    EXPECT_EQ(catalog.preset("small-board")->description, "a small board");
    EXPECT_EQ(catalog.preset("small-board")->chineseDescription, "小开发板");
    EXPECT_EQ(catalog.preset("open-board")->chineseDescription, "");
}

TEST(BoardCatalog, ReadsCommentsBlankLinesAndCarriageReturns) {
    // Mixes line ends on purpose: the blank line, the indented comment and the crystal end in a
    // carriage return and a line feed, the two sections in a line feed alone. The carriage return
    // after 11059200 must be dropped before the number is read.
    const auto parsed =
        BoardCatalog::parse("\r\n  # a comment\r\n" + ChipSection + BoardSection + "crystal = 11059200\r\n");
    // The streamed message is evaluated only when the assertion fails. On success
    // std::get<BoardsFileError> would throw, so it can't be moved out of this statement.
    ASSERT_TRUE(std::holds_alternative<BoardCatalog>(parsed)) << std::get<BoardsFileError>(parsed).message;
    EXPECT_EQ(std::get<BoardCatalog>(parsed).preset("b")->settings.crystalHz, 11059200);
}

TEST(BoardCatalog, RefusesValuesTheChipOrThePlayerCannotHave) {
    const BoardCatalog catalog = fixture();
    struct Case {
        const char* board;
        // Fields a row doesn't name stay unset, and resolve then takes the value from the preset
        // or the chip. The named ones must follow the order in which BoardSettings declares them,
        // as C++ demands of designated initializers.
        BoardSettings given;
        const char* says;
    };
    // The crystal rows lie one hertz outside each limit; the limits themselves are accepted in the
    // next test. P3.6 falls in the gap of "P3.0-5 P3.7". The open-board rows show that a refusal
    // names just the options still lacking: with the others given, --flash stands alone, and the
    // idle level and external RAM are not asked for.
    const Case cases[] = {
        {"small-board", {.beeper = PortPin{2, 3}}, "no pin P2.3; its pins are P1.0-P1.7, P3.0-P3.5, P3.7"},
        {"small-board", {.beeper = PortPin{3, 6}}, "no pin P3.6"},
        {"small-board", {.toneTimer = 2}, "has no timer 2; its tone timer is timer 1"},
        {"small-board", {.toneTimer = 0}, "timer 2, or on timer 1"},
        {"small-board", {.crystalHz = 5999999}, "outside the player's range, 6000000 to 24000000 Hz"},
        {"small-board", {.crystalHz = 24000001}, "outside the player's range, 6000000 to 24000000 Hz"},
        {"small-board",
         {.beeperIdle = 2},
         "1 (the pin rests high, for a PNP driver) or 0 (it rests low, for an NPN"},
        {"small-board", {.flashBytes = 4096}, "has 2048 bytes of flash; --flash is for a chip whose sizes"},
        {"open-board", {}, "needs --crystal, --beeper, --tone-timer, --flash and --ram"},
        {"open-board",
         {.crystalHz = 12000000, .beeper = PortPin{1, 5}, .toneTimer = 2, .ramBytes = 256},
         "needs --flash"},
        {"open-board",
         {.crystalHz = 12000000, .beeper = PortPin{1, 5}, .toneTimer = 2, .flashBytes = 0, .ramBytes = 256},
         "1 to 65536 bytes of code"},
        {"open-board",
         {.crystalHz = 12000000,
          .beeper = PortPin{1, 5},
          .toneTimer = 2,
          .flashBytes = 8192,
          .ramBytes = 200},
         "128 or 256"},
    };
    // The board and the reply go into the failure output, since the rows share one test and have
    // no names of their own.
    for (const Case& c : cases)
        EXPECT_NE(refusal(catalog, c.board, c.given).find(c.says), std::string::npos)
            << c.board << ": " << refusal(catalog, c.board, c.given);
}

TEST(BoardCatalog, TheCommandLineReplacesWiringAndFillsOpenSizes) {
    const BoardCatalog catalog = fixture();
    // Moves the wiring of a complete preset. Pin P1.0 and 6000000 Hz are the lowest the chip and
    // the player allow. The timer is left out and must stay 1 from the preset, and the flash size
    // 2048 from the chip.
    const auto moved = catalog.resolve(*catalog.preset("small-board"),
                                       {.crystalHz = 6000000, .beeper = PortPin{1, 0}, .beeperIdle = 0});
    ASSERT_TRUE(std::holds_alternative<Board>(moved)) << std::get<std::string>(moved);
    const Board& board = std::get<Board>(moved);
    EXPECT_EQ(board.crystalHz, 6000000);
    // The parentheses keep the preprocessor from splitting the macro's arguments at the comma
    // inside the braces.
    EXPECT_EQ(board.beeper, (PortPin{1, 0}));
    EXPECT_EQ(board.beeperIdle, 0);
    EXPECT_EQ(board.toneTimer, 1);
    EXPECT_EQ(board.flashBytes, 2048);

    // Takes the upper limits, 24000000 Hz and 65536 bytes of code, with the smaller of the two RAM
    // sizes. Idle level and external RAM are left unset, so the two checks after it see their
    // defaults.
    const auto open = catalog.resolve(*catalog.preset("open-board"), {.crystalHz = 24000000,
                                                                      .beeper = PortPin{0, 0},
                                                                      .toneTimer = 2,
                                                                      .flashBytes = 65536,
                                                                      .ramBytes = 128});
    ASSERT_TRUE(std::holds_alternative<Board>(open)) << std::get<std::string>(open);
    EXPECT_EQ(std::get<Board>(open).beeperIdle, 1) << "the player's default";
    EXPECT_EQ(std::get<Board>(open).xramBytes, 0);
    // isComplete tells whether a preset resolves without any settings. InstalledBoards::complete
    // relies on that below.
    EXPECT_TRUE(catalog.isComplete(*catalog.preset("small-board")));
    EXPECT_FALSE(catalog.isComplete(*catalog.preset("open-board")));
}

TEST(PortPin, ReadsPinsOfTheFourPortsOnly) {
    EXPECT_EQ(PortPin::parse("P1.5"), (PortPin{1, 5}));
    // The port letter may be in lower case.
    EXPECT_EQ(PortPin::parse("p3.7"), (PortPin{3, 7}));
    // The 8051's port registers lie 0x10 apart from 0x80, so port 2 is at 0xA0 and bit 3 of it has
    // the bit address 0xA0 + 3 = 0xA3.
    EXPECT_EQ(PortPin::parse("P0.0")->portAddress(), 0x80);
    EXPECT_EQ(PortPin::parse("P2.3")->bitAddress(), 0xA3);
    // parse has to use up the whole text: a blank after a good pin is refused just as a missing
    // bit, a missing P or a comma is.
    for (const char* text : {"P4.0", "P1.8", "P1", "1.5", "P1.5 ", "P1,5", ""})
        EXPECT_FALSE(PortPin::parse(text)) << text;
}

// The presets the program is installed with: the chips and wiring of common hobby boards, their memories as
// the chips' data sheets give them.
class InstalledBoards : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test's body, so the tests may dereference
    // `catalog` without a check.
    void SetUp() override {
        auto loaded = BoardCatalog::load(std::string(KELVANE_FIRMWARE_SOURCE_DIR) + "/boards.conf");
        ASSERT_TRUE(std::holds_alternative<BoardCatalog>(loaded))
            << std::get<BoardsFileError>(loaded).message;
        // Moves the catalog out of the variant, which is not used again.
        catalog = std::get<BoardCatalog>(std::move(loaded));
    }

    // The presets that need nothing from the command line, resolved with empty settings.
    // Incomplete ones are skipped because resolve would refuse them. If isComplete and resolve
    // ever disagreed, std::get would throw here.
    std::vector<Board> complete() const {
        std::vector<Board> boards;
        for (const BoardPreset& preset : catalog->presets())
            if (catalog->isComplete(preset))
                boards.push_back(std::get<Board>(catalog->resolve(preset, {})));
        return boards;
    }

    // Empty until SetUp has loaded the file, because GoogleTest constructs the fixture first.
    std::optional<BoardCatalog> catalog;
};

// Four boards are looked for, each of the two crystals with each of the two pins. Their ids are
// left open, so renaming a preset does not break this.
TEST_F(InstalledBoards, Have89C52ClassBoardsAtBothCrystalsWithTheBeeperOnP1_5AndP2_3) {
    for (int crystal : {11059200, 12000000})
        for (PortPin pin : {PortPin{1, 5}, PortPin{2, 3}}) {
            // Kept in a variable because `found` points into it; a temporary vector would be gone
            // before the comparison with end().
            const auto boards = complete();
            const auto found = std::ranges::find_if(boards, [&](const Board& b) {
                // hasTimer2 is an optional. Comparing it with true fails for a chip that leaves
                // the question open, while testing it alone would only ask whether it holds an
                // answer.
                return b.crystalHz == crystal && b.beeper == pin && b.chip.hasTimer2 == true &&
                       b.toneTimer == 2 && b.flashBytes == 8192 && b.ramBytes == 256;
            });
            EXPECT_NE(found, boards.end()) << crystal << " Hz, " << pin.name();
        }
}

TEST_F(InstalledBoards, HaveAn89C51ClassBoardThatTimesTheToneWithTimer1) {
    const auto boards = complete();
    // An unset hasTimer2 does not equal false either, so a chip of unknown timers can't pass for
    // this one. P0.0 and P2.7 stand for the two ports a 20-pin chip lacks.
    EXPECT_TRUE(std::ranges::any_of(boards, [](const Board& b) {
        return b.chip.hasTimer2 == false && b.toneTimer == 1 && b.flashBytes == 4096 && b.ramBytes == 128 &&
               b.chip.hasPin({0, 0}) && b.chip.hasPin({2, 7});
    }));
}

TEST_F(InstalledBoards, HaveA2051ClassBoardWithPorts1And3Only) {
    const auto boards = complete();
    // The flash size alone picks the board, and the first match is taken. The checks after it then
    // apply to that board only.
    const auto found = std::ranges::find_if(boards, [](const Board& b) { return b.flashBytes == 2048; });
    ASSERT_NE(found, boards.end());
    EXPECT_EQ(found->ramBytes, 128);
    EXPECT_EQ(found->chip.hasTimer2, false);
    // Asks for each bit of each port, so a range in the boards file that is one pin short or long
    // is noticed.
    for (int bit = 0; bit < PortPin::Bits; ++bit) {
        EXPECT_FALSE(found->chip.hasPin({0, bit}));
        EXPECT_TRUE(found->chip.hasPin({1, bit}));
        EXPECT_FALSE(found->chip.hasPin({2, bit}));
        // The 20-pin package has no room for P3.6.
        EXPECT_EQ(found->chip.hasPin({3, bit}), bit != 6) << "P3." << bit;
    }
}

// From the chips' data sheets: port 0 has no pull-ups on any 8051 (nor have the 2051's P1.0 and P1.1,
// the comparator's inputs), and the UART is on P3.0 (RXD) and P3.1 (TXD).
TEST_F(InstalledBoards, KnowWhichPinsCannotDriveABeeperOrBelongToTheSerialPort) {
    using enum BeeperPinConcern;
    // `chip` is matched against the preset's chip id, letter for letter. The None rows guard
    // against a warning that is too broad, such as P1.2 on the 89C2051 right beside its two
    // open-drain pins.
    const struct {
        const char* chip;
        const char* pin;
        BeeperPinConcern concern;
    } cases[] = {
        {"89C52", "P0.0", OpenDrain}, {"89C52", "P0.7", OpenDrain},    {"89C52", "P1.5", None},
        {"89C52", "P2.3", None},      {"89C52", "P3.0", SerialPort},   {"89C52", "P3.1", SerialPort},
        {"89C52", "P3.2", None},      {"89C51", "P0.4", OpenDrain},    {"89C51", "P3.1", SerialPort},
        {"89C51", "P1.0", None},      {"89C2051", "P1.0", OpenDrain},  {"89C2051", "P1.1", OpenDrain},
        {"89C2051", "P1.2", None},    {"89C2051", "P3.0", SerialPort}, {"89C2051", "P3.7", None},
        {"8051", "P0.3", OpenDrain},  {"8051", "P3.1", SerialPort},    {"8051", "P2.0", None},
    };
    for (const auto& c : cases) {
        // The last argument is a projection: the search compares each preset's chipId with the
        // name and stops at the first preset on that chip.
        const auto preset = std::ranges::find(catalog->presets(), std::string(c.chip), &BoardPreset::chipId);
        ASSERT_NE(preset, catalog->presets().end()) << c.chip;
        // Filled by hand instead of through resolve, so a chip can be asked about pins without the
        // other values of a board. Only the chip and the beeper are set.
        Board board;
        board.chip = catalog->chipOf(*preset);
        board.beeper = *PortPin::parse(c.pin);
        EXPECT_EQ(beeperPinConcern(board), c.concern) << c.chip << " " << c.pin;
    }
    // Holds for presets added later too: a complete board wired to an open-drain or serial pin
    // fails here.
    for (const Board& board : complete())
        EXPECT_EQ(beeperPinConcern(board), None) << board.id << " is wired to a pin that drives its beeper";
}

TEST_F(InstalledBoards, HaveAGenericBoardThatTakesEveryValueFromTheCommandLine) {
    // Found by being incomplete, not by its id.
    const auto generic = std::ranges::find_if(catalog->presets(),
                                              [&](const BoardPreset& p) { return !catalog->isComplete(p); });
    ASSERT_NE(generic, catalog->presets().end());
    const std::string needs = refusal(*catalog, generic->id.c_str(), {});
    EXPECT_NE(needs.find("needs --crystal, --beeper, --tone-timer, --flash and --ram; --tone-timer is 2 when "
                         "the chip has timer 2"),
              std::string::npos)
        << needs;
    // Idle level 0 and 1024 bytes of external RAM differ from the defaults 1 and 0, so a setting
    // that got lost on the way would show in the checks below.
    const BoardSettings every{.crystalHz = 18432000,
                              .beeper = PortPin{0, 1},
                              .beeperIdle = 0,
                              .toneTimer = 1,
                              .flashBytes = 16384,
                              .ramBytes = 256,
                              .xramBytes = 1024};
    const auto resolved = catalog->resolve(*generic, every);
    ASSERT_TRUE(std::holds_alternative<Board>(resolved)) << std::get<std::string>(resolved);
    const Board& board = std::get<Board>(resolved);
    EXPECT_EQ(board.crystalHz, 18432000);
    EXPECT_EQ(board.beeper, (PortPin{0, 1}));
    EXPECT_EQ(board.beeperIdle, 0);
    EXPECT_EQ(board.toneTimer, 1);
    EXPECT_EQ(board.flashBytes, 16384);
    EXPECT_EQ(board.ramBytes, 256);
    EXPECT_EQ(board.xramBytes, 1024);
    // Any 8051: the user's tone timer says whether the chip has timer 2, for either answer.
    EXPECT_FALSE(catalog->chipOf(*generic).hasTimer2.has_value());
    // The same preset was accepted with timer 1 above and is now given timer 2.
    EXPECT_TRUE(std::holds_alternative<Board>(catalog->resolve(*generic, {.crystalHz = 12000000,
                                                                          .beeper = PortPin{1, 5},
                                                                          .toneTimer = 2,
                                                                          .flashBytes = 8192,
                                                                          .ramBytes = 256})));
}

} // namespace
} // namespace kelvane::board
