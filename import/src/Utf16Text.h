#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelvane {

// Text that begins with a UTF-16 byte-order mark (either byte order) as UTF-8, without the mark;
// nothing for any other text. A unit that is no character (a lone surrogate, an odd last byte) becomes
// U+FFFD, as XML parsers read it.
std::optional<std::string> utf8FromUtf16(std::string_view bytes);

} // namespace kelvane
