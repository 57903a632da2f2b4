#include "SoundRecording.h"

#include <string_view>

namespace kelvane {
namespace {

// The first page of an Ogg stream starts the codec's own header at this byte.
constexpr std::size_t OggFirstPacket = 28;

bool hasAt(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view tag) {
    if (bytes.size() < at + tag.size())
        return false;
    for (std::size_t i = 0; i < tag.size(); ++i)
        if (bytes[at + i] != static_cast<std::uint8_t>(tag[i]))
            return false;
    return true;
}

std::string oggKind(std::span<const std::uint8_t> bytes) {
    if (hasAt(bytes, OggFirstPacket, "OpusHead"))
        return "Ogg Opus";
    if (hasAt(bytes, OggFirstPacket, "\x01vorbis"))
        return "Ogg Vorbis";
    if (hasAt(bytes, OggFirstPacket,
              "\x7F"
              "FLAC"))
        return "Ogg FLAC";
    return "Ogg";
}

// An MPEG audio frame: eleven set bits, a version that is not reserved, then the layer; an AAC stream
// (ADTS) has twelve set bits and no layer.
std::optional<std::string> mpegAudioKind(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 2 || bytes[0] != 0xFF || (bytes[1] & 0xE0) != 0xE0 || (bytes[1] & 0x18) == 0x08)
        return std::nullopt;
    switch (bytes[1] >> 1 & 3) {
    case 0:
        return (bytes[1] & 0xF6) == 0xF0 ? std::optional<std::string>("AAC") : std::nullopt;
    case 1:
        return "MP3";
    default:
        return "MPEG audio";
    }
}

} // namespace

std::optional<std::string> soundRecordingKind(std::span<const std::uint8_t> bytes) {
    if (hasAt(bytes, 0, "OggS"))
        return oggKind(bytes);
    if (hasAt(bytes, 0, "fLaC"))
        return "FLAC";
    if (hasAt(bytes, 0, "RIFF") && hasAt(bytes, 8, "WAVE"))
        return "WAV";
    if (hasAt(bytes, 0, "FORM") && (hasAt(bytes, 8, "AIFF") || hasAt(bytes, 8, "AIFC")))
        return "AIFF";
    if (hasAt(bytes, 0, "ID3"))
        return "MP3";
    if (hasAt(bytes, 4, "ftyp"))
        return "MPEG-4";
    return mpegAudioKind(bytes);
}

} // namespace kelvane
