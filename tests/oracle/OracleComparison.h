// Holds the encoder, its diagnosis and the array writer against the plain reading of the same text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelvane::oracle {

// The first thing on which the two readings differ, described for a person; nothing when they agree on
// the verdict, every byte, both array texts, the error kind, the error offset and its line and column,
// and, reading on past the first fault, on every fault's kind and stretch and on the number of notes.
std::optional<std::string> disagreementWithOracle(std::string_view text);

} // namespace kelvane::oracle
