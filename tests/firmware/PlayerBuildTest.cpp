// Building programs with the player header: every setting checked at compile time, no ordinary word
// taken from the program, and programs of two files, built with SDCC as a user builds them.
#include "RunProgram.h"
#include "ScratchFolder.h"
#include "TestFirmware.h"
#include "TestProgram.h"

#include "kelvane/board/PinMeasure.h"

#include <gtest/gtest.h>

namespace kelvane::testing {
namespace {

using namespace board;

// What Play returns when the player's interrupt vectors are missing: TONBREK_VECTORS_MISSING.
constexpr int TonbrekVectorsMissing = 1;

BuiltProgram build(const std::vector<std::string>& programs, const std::vector<std::string>& definitions,
                   const ScratchFolder& folder) {
    std::vector<std::string> sources;
    for (const std::string& program : programs)
        sources.push_back(TestsDir + "/" + program);
    return buildTestProgram({sources, definitions}, folder.path());
}

struct SettingCase {
    std::string definition;
    std::string setting;
    std::string validValues; // as the message names them
};

TEST(PlayerBuild, ImpossibleSettingsStopTheCompileNamingTheSettingAndItsValues) {
    const SettingCase refused[] = {
        {"TONBREK_BEEPER_BIT=8", "TONBREK_BEEPER_BIT", "0 to 7"},
        {"TONBREK_BEEPER_BIT=-1", "TONBREK_BEEPER_BIT", "0 to 7"},
        {"TONBREK_BEEPER_PORT=0x91", "TONBREK_BEEPER_PORT", "0xB0 (P3)"},
        {"TONBREK_BEEPER_PORT=0xC8", "TONBREK_BEEPER_PORT", "0xB0 (P3)"},
        {"TONBREK_BEEPER_PORT=0x42", "TONBREK_BEEPER_PORT", "0xB0 (P3)"},
        {"TONBREK_TONE_TIMER=0", "TONBREK_TONE_TIMER", "or 1"},
        {"TONBREK_TONE_TIMER=3", "TONBREK_TONE_TIMER", "or 1"},
        {"TONBREK_CRYSTAL_HZ=4000000UL", "TONBREK_CRYSTAL_HZ", "between 6000000 and 24000000"},
        {"TONBREK_CRYSTAL_HZ=40000000UL", "TONBREK_CRYSTAL_HZ", "between 6000000 and 24000000"},
        {"TONBREK_BEEPER_IDLE=2", "TONBREK_BEEPER_IDLE", "1 (the pin rests high) or 0"},
    };
    ScratchFolder folder;
    for (const SettingCase& c : refused) {
        const BuiltProgram built = build({"OrdinaryNames.c"}, {c.definition}, folder);
        EXPECT_FALSE(built.linked) << c.definition;
        EXPECT_NE(built.messages.find("#error"), std::string::npos) << c.definition << ":\n"
                                                                    << built.messages;
        EXPECT_NE(built.messages.find(c.setting), std::string::npos) << c.definition << ":\n"
                                                                     << built.messages;
        EXPECT_NE(built.messages.find(c.validValues), std::string::npos) << c.definition << ":\n"
                                                                         << built.messages;
    }
    // The ends of each range are accepted.
    const std::vector<std::string> accepted[] = {
        {"TONBREK_BEEPER_PORT=0x80", "TONBREK_BEEPER_BIT=0"},
        {"TONBREK_BEEPER_PORT=0xB0", "TONBREK_BEEPER_BIT=7"},
        {"TONBREK_CRYSTAL_HZ=6000000UL", "TONBREK_TONE_TIMER=1"},
        {"TONBREK_CRYSTAL_HZ=24000000UL", "TONBREK_BEEPER_IDLE=0"},
    };
    for (const std::vector<std::string>& definitions : accepted) {
        const BuiltProgram built = build({"OrdinaryNames.c"}, definitions, folder);
        EXPECT_TRUE(built.linked) << definitions[0] << ", " << definitions[1] << ":\n" << built.messages;
    }
}

TEST(PlayerBuild, OrdinaryNamesStayTheProgramsOwn) {
    ScratchFolder folder;
    const BuiltProgram built = build({"OrdinaryNames.c"}, {}, folder);
    EXPECT_TRUE(built.linked) << built.messages;
}

// The file with main includes the header; the other file holds the player and plays a jingle (C4, E4,
// G4 sixteenths at 600), then main plays an A4 eighth.
TEST(PlayerBuild, ATwoFileProgramPlaysFromEitherFile) {
    ScratchFolder folder;
    const BuiltProgram built = build({"TwoFileMain.c", "TwoFileJingle.c"}, {}, folder);
    ASSERT_TRUE(built.linked) << built.messages;
    const SimulatorRun run = simulateTestProgram(built.ihx, "C52", 12e6, {0x95});
    ASSERT_TRUE(run.stoppedItself) << run.output;
    EXPECT_EQ(run.xramByte, 0) << "Play reported a failure";
    const std::vector<NamedCall> calls = {{"Jingle", {{0x15, 0x04, 0x17, 0x04, 0x19, 0x04, 0, 0}, 0, 2, 600}},
                                          {"Answer", {{0x1A, 0x03, 0, 0}, 0, 2, 600}}};
    const Measurement measured =
        measureCalls(run.pins[0].edges, calls, PlayerSettings::fromHeader(readFile(KELVANE_TONBREK_HEADER)));
    for (const std::string& fault : measured.faults)
        ADD_FAILURE() << fault;
    ASSERT_EQ(measured.notes.size(), 4u);
    Worst worst;
    for (const MeasuredNote& note : measured.notes)
        worst.add(note, note.expected.frequencyHz, note.expected.soundingSeconds, note.expectedGap);
    EXPECT_LE(worst.pitch, 0.005) << worst.pitchWhere;
    EXPECT_LE(worst.timing, 0.01) << worst.timingWhere;
}

// Without the player in any file, or with it in both, the link fails with SDCC's own message.
TEST(PlayerBuild, ThePlayerMissingOrTwiceFailsTheLink) {
    const std::pair<std::string, std::string> cases[] = {
        {"JINGLE_WITHOUT_PLAYER", "Undefined Global '_Play'"},
        {"MAIN_HOLDS_PLAYER", "Multiple definition of _Play"},
    };
    ScratchFolder folder;
    for (const auto& [definition, message] : cases) {
        const BuiltProgram built = build({"TwoFileMain.c", "TwoFileJingle.c"}, {definition}, folder);
        EXPECT_FALSE(built.linked) << definition;
        EXPECT_NE(built.messages.find(message), std::string::npos) << definition << ":\n" << built.messages;
    }
}

// The jingle's file with a setting of its own, main's with the default: the link fails, naming the
// setting; the default spelled otherwise links.
TEST(PlayerBuild, FilesThatDisagreeOnASettingFailTheLink) {
    const std::pair<std::string, std::string> cases[] = {
        {"TONBREK_TONE_TIMER=1", "Multiple definition of _TonbrekSameToneTimerInEveryFile"},
        {"TONBREK_CRYSTAL_HZ=11059200UL", "Multiple definition of _TonbrekSameCrystalInEveryFile"},
        {"TONBREK_BEEPER_PORT=0xA0", "Multiple definition of _TonbrekSameBeeperPinInEveryFile"},
        {"TONBREK_BEEPER_BIT=4", "Multiple definition of _TonbrekSameBeeperPinInEveryFile"},
        {"TONBREK_BEEPER_IDLE=0", "Multiple definition of _TonbrekSameBeeperIdleInEveryFile"},
        {"TONBREK_CRYSTAL_HZ=(12000000)", ""},
        {"TONBREK_TONE_TIMER=2", ""},
    };
    ScratchFolder folder;
    const std::string main = TestsDir + "/TwoFileMain.c", jingle = TestsDir + "/TwoFileJingle.c";
    for (const auto& [setting, message] : cases) {
        const BuiltProgram built =
            buildTestProgram({{main, jingle}, {}, false, {{jingle, {setting}}}}, folder.path());
        EXPECT_EQ(built.linked, message.empty()) << setting << ":\n" << built.messages;
        EXPECT_NE(built.messages.find(message), std::string::npos) << setting << ":\n" << built.messages;
    }
}

// A file with main that lacks the header lacks the player's interrupt vectors: Play returns at once,
// silent, instead of waiting for ever, and says why.
TEST(PlayerBuild, WithoutTheHeaderInMainsFilePlayReturnsAtOnceSayingTheVectorsAreMissing) {
    ScratchFolder folder;
    const BuiltProgram built = build({"TwoFileMain.c", "TwoFileJingle.c"}, {"WITHOUT_HEADER"}, folder);
    ASSERT_TRUE(built.linked) << built.messages;
    const SimulatorRun run = simulateTestProgram(built.ihx, "C52", 12e6, {0x95});
    EXPECT_TRUE(run.stoppedItself) << "Play waited for ever:\n" << run.output;
    EXPECT_TRUE(run.pins[0].edges.empty());
    EXPECT_EQ(run.xramByte, TonbrekVectorsMissing) << "Play did not say why nothing played";
}

} // namespace
} // namespace kelvane::testing
