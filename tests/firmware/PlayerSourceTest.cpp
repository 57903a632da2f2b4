// The player header as the About box shows it: its sample tunes are what the converter makes.
#include "RunProgram.h"

#include "kelvane/encoding/CodeArrayWriter.h"
#include "kelvane/encoding/NotationEncoder.h"

#include <gtest/gtest.h>

#include <regex>

namespace kelvane::testing {
namespace {

std::vector<std::string> sampleArrays(const std::string& header) {
    std::vector<std::string> arrays;
    const std::regex array(R"(unsigned char code Music_Code\[\]=\{[^;]*;)");
    const std::string appendix = header.substr(header.find("Appendix"));
    for (auto it = std::sregex_iterator(appendix.begin(), appendix.end(), array);
         it != std::sregex_iterator(); ++it)
        arrays.push_back(it->str());
    return arrays;
}

TEST(PlayerSource, SampleTunesAreWhatTheConverterMakes) {
    const std::vector<std::string> arrays = sampleArrays(readFile(KELVANE_TONBREK_HEADER));
    const char* examples[] = {"two-tigers", "twinkle-twinkle", "ode-to-joy"};
    ASSERT_EQ(arrays.size(), std::size(examples));
    for (std::size_t i = 0; i < arrays.size(); ++i) {
        const std::string notation = readFile(std::string(KELVANE_EXAMPLES_DIR) + "/" + examples[i] + ".txt");
        std::string converted = FormatCodeArray(*EncodeNotation(notation), false);
        std::erase(converted, '\r');
        EXPECT_EQ(arrays[i], converted) << examples[i];
    }
}

TEST(PlayerSource, ArrangedAsTheAboutBoxDescribesIt) {
    const std::string header = readFile(KELVANE_TONBREK_HEADER);
    const std::vector<std::string> landmarks = {
        "/* Tonbrek.h -- 8051 music player library */",
        "Copyright",
        "only one, defines TONBREK_IMPLEMENTATION",
        "Storage format",
        "Play(tune, key, octave, speed)",
        "#ifndef TONBREK_H",
        "#include <8052.h>",
        "TONBREK_CRYSTAL_HZ",
        "TONBREK_SOUNDING_EIGHTHS",
        "TONBREK_BEEPER_PORT",
        "TONBREK_TONE_TIMER",
        "TONBREK_SPEED_MAX",
        "Frequencies in hertz of the twelve semitones",
        "TonbrekDegreeSemitone[7]",
        "TonbrekNoteShift[10]",
        "The two timers' reload values",
        "void TonbrekTimerInit(void)",
        "void TonbrekToneInterrupt(void) __interrupt",
        "unsigned char TonbrekStart(",
        "unsigned char Play(",
        "Appendix",
        "#endif /* TONBREK_H */",
    };
    std::size_t at = 0;
    for (const std::string& landmark : landmarks) {
        const std::size_t found = header.find(landmark, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << landmark;
        at = found;
    }
    const auto lines = std::count(header.begin(), header.end(), '\n');
    EXPECT_GE(lines, 250);
    EXPECT_LE(lines, 1000);
    EXPECT_NE(header.find('\t'), std::string::npos) << "aligned with tabs";
}

} // namespace
} // namespace kelvane::testing
