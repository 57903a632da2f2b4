// Compressed MusicXML (.mxl): a zip archive holding the score and a pointer to it.
#pragma once

#include "kelvane/import/ParseResult.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace kelvane {

inline constexpr std::size_t MaxZipEntries = 1000;
inline constexpr std::size_t MaxUnpackedScoreBytes = std::size_t{32} << 20;

bool looksLikeZip(std::span<const std::uint8_t> bytes);

// The score's XML: the root file named in META-INF/container.xml, else the first .musicxml or .xml
// entry. Refuses archives with more than MaxZipEntries entries and a score that unpacks to more than
// MaxUnpackedScoreBytes, by the archive's directory and by the bytes actually unpacked.
ParseResult<std::string> unpackMxlScore(std::span<const std::uint8_t> bytes);

} // namespace kelvane
