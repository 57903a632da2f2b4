// Names and tokens shown on a terminal safely, quoted the way GNU tools quote file names.
#pragma once

#include <string>
#include <string_view>

namespace kelvane {

// The text in single quotes, with control characters, invisible format characters (bidirectional
// controls such as U+202E, zero-width characters), invalid UTF-8 and single quotes written as shell
// escapes ('a'$'\n''b'), so that printing it cannot upset the terminal or hide what the text is, and
// it pastes back into a shell as the same bytes.
std::string terminalQuoted(std::string_view text);

// The text as it stands when it holds only letters, digits, visible non-ASCII characters and
// "%+,-./:=@_", otherwise terminalQuoted(text); for names that begin a line, such as "file:line:column:".
std::string terminalQuotedIfNeeded(std::string_view text);

} // namespace kelvane
