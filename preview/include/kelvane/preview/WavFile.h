#pragma once

#include "kelvane/preview/ToneRenderer.h"

#include <optional>
#include <ostream>
#include <string>

namespace kelvane::preview {

// Why the rest of the renderer's sound cannot be a WAV file (it lasts too long), or nothing when it
// can; lets a caller refuse before it touches any file.
std::optional<std::string> wavLengthProblem(const ToneRenderer& renderer);

// Writes the rest of the renderer's sound as a standard WAV file (PCM, 16-bit, mono).
// Returns why it could not, or nothing when it did.
std::optional<std::string> writeWav(std::ostream& out, ToneRenderer& renderer);

} // namespace kelvane::preview
