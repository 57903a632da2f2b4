#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kelvane {

// The kind of sound recording the bytes begin as ("Ogg Opus", "MP3", "WAV" ...), or nothing: such a
// file holds sound, not notes, and deserves a better answer than "not a song".
std::optional<std::string> soundRecordingKind(std::span<const std::uint8_t> bytes);

} // namespace kelvane
