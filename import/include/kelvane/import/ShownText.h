// Text from a song file (names, tokens) as messages and reports show it: never longer than a screen line
// takes, and quoted so that no byte of it can act on a terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvane {

inline constexpr std::size_t MaxShownTextBytes = 64;

// The text when it has at most MaxShownTextBytes bytes, else its start, cut between characters, and
// "…" within that many bytes.
std::string shortenedText(std::string_view text);

// shortenedText(text) in single quotes, control characters, invisible format characters (such as the
// bidirectional controls) and invalid UTF-8 written as shell escapes.
std::string quotedText(std::string_view text);

} // namespace kelvane
