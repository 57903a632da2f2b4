// Encoded tune in, C array text out, ready to paste into 8051 firmware.
#pragma once

#include "kelvane/encoding/NoteCodeBuffer.h"

#include <string>

namespace kelvane {

// The text "unsigned char code Music_Code[]={ ... };" with five pairs to a line, continuation lines
// lined up under the first value, lines separated by CR LF. Hexadecimal unless decimal is true.
std::string FormatCodeArray(const NoteCodeBuffer& buffer, bool decimal);

} // namespace kelvane
