#include "kelvane/preview/WavFile.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kelvane::preview {
namespace {

void putLittleEndian(std::ostream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>(value >> (8 * i) & 0xFF));
}

constexpr std::uint32_t headerBytes = 44, bytesPerSample = 2;

std::uint64_t dataBytesOf(const ToneRenderer& renderer) {
    return (renderer.totalSamples() - renderer.position()) * bytesPerSample;
}

} // namespace

std::optional<std::string> wavLengthProblem(const ToneRenderer& renderer) {
    if (dataBytesOf(renderer) <= 0xFFFFFFFFull - headerBytes)
        return std::nullopt;
    return "the tune lasts longer than a WAV file can hold (" +
           std::to_string(0xFFFFFFFFull / bytesPerSample / renderer.sampleRate() / 3600) +
           " hours); choose a higher speed";
}

std::optional<std::string> writeWav(std::ostream& out, ToneRenderer& renderer) {
    if (std::optional<std::string> problem = wavLengthProblem(renderer))
        return problem;
    const std::uint64_t dataBytes = dataBytesOf(renderer);

    const auto rate = static_cast<std::uint32_t>(renderer.sampleRate());
    out.write("RIFF", 4);
    putLittleEndian(out, static_cast<std::uint32_t>(headerBytes - 8 + dataBytes), 4);
    out.write("WAVEfmt ", 8);
    putLittleEndian(out, 16, 4);                    // size of the format chunk
    putLittleEndian(out, 1, 2);                     // PCM
    putLittleEndian(out, 1, 2);                     // mono
    putLittleEndian(out, rate, 4);                  // samples a second
    putLittleEndian(out, rate * bytesPerSample, 4); // bytes a second
    putLittleEndian(out, bytesPerSample, 2);        // bytes a frame
    putLittleEndian(out, 16, 2);                    // bits a sample
    out.write("data", 4);
    putLittleEndian(out, static_cast<std::uint32_t>(dataBytes), 4);

    std::vector<std::int16_t> piece(1 << 16);
    std::vector<char> bytes(piece.size() * bytesPerSample);
    while (const std::size_t count = renderer.render(piece)) {
        for (std::size_t i = 0; i < count; ++i) {
            const auto sample = static_cast<std::uint16_t>(piece[i]);
            bytes[2 * i] = static_cast<char>(sample & 0xFF);
            bytes[2 * i + 1] = static_cast<char>(sample >> 8);
        }
        out.write(bytes.data(), static_cast<std::streamsize>(count * bytesPerSample));
    }
    if (!out)
        return std::string("the file could not be written");
    return std::nullopt;
}

} // namespace kelvane::preview
