// The bytes of the tunes the test firmware plays, as the tests expect them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelvane::testing {

// A tune from its notation, converted by the encoder, or written as codes where notation has no token
// for it (rests, values shorter than a sixteenth); closed by 0, 0.
std::vector<std::uint8_t> testTuneBytes(const std::string& name);

} // namespace kelvane::testing
