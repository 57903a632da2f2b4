#pragma once

#include "kelvane/preview/ToneRenderer.h"

#include <optional>
#include <ostream>
#include <string>

namespace kelvane::preview {

// Writes the rest of the renderer's sound as a standard WAV file (PCM, 16-bit, mono).
// Returns why it could not, or nothing when it did.
std::optional<std::string> writeWav(std::ostream& out, ToneRenderer& renderer);

} // namespace kelvane::preview
