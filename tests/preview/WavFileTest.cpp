#include "RunProgram.h"

#include "kelvane/encoding/NotationEncoder.h"
#include "kelvane/preview/WavFile.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kelvane::preview {
namespace {

std::uint32_t littleEndian(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

TEST(WavFile, IsAStandardPcmFileOfTheWholeTune) {
    ToneRenderer renderer(modelTune(*EncodeNotation(" 1, 2, 3,"), {}));
    const std::uint64_t samples = renderer.totalSamples();
    std::ostringstream out;
    ASSERT_EQ(writeWav(out, renderer), std::nullopt);
    const std::string wav = out.str();
    ASSERT_EQ(wav.size(), 44 + samples * 2);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(littleEndian(wav, 4, 4), wav.size() - 8);
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(littleEndian(wav, 20, 2), 1u);     // PCM
    EXPECT_EQ(littleEndian(wav, 22, 2), 1u);     // mono
    EXPECT_EQ(littleEndian(wav, 24, 4), 44100u); // rate
    EXPECT_EQ(littleEndian(wav, 34, 2), 16u);    // bits
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(littleEndian(wav, 40, 4), samples * 2);
    EXPECT_EQ(samples, 3u * 22050);

    // sox reads it back as such.
    const std::string path = ::testing::TempDir() + "three-notes.wav";
    testing::writeFile(path, wav);
    const testing::ProgramRun soxi = testing::runProgram("/usr/bin/soxi", {"-s", path});
    EXPECT_EQ(soxi.exitCode, 0) << soxi.err;
    EXPECT_EQ(soxi.out, std::to_string(samples) + "\n");
}

TEST(WavFile, ATuneTooLongForTheFormatIsRefusedBeforeWriting) {
    // 2047 whole notes at the slowest speed last about 136 hours.
    std::string notation;
    for (int i = 0; i < 2047; ++i)
        notation += " 1, -, -,";
    ToneRenderer renderer(modelTune(*EncodeNotation(notation), {0, 2, 1}));
    std::ostringstream out;
    const std::optional<std::string> refused = writeWav(out, renderer);
    ASSERT_TRUE(refused.has_value());
    EXPECT_NE(refused->find("longer than a WAV file can hold"), std::string::npos);
    EXPECT_TRUE(out.str().empty());
}

} // namespace
} // namespace kelvane::preview
