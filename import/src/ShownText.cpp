#include "kelvane/import/ShownText.h"

#include "kelvane/encoding/TerminalQuoting.h"

namespace kelvane {
namespace {

constexpr std::string_view Ellipsis = "\xE2\x80\xA6";

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

} // namespace

std::string shortenedText(std::string_view text) {
    if (text.size() <= MaxShownTextBytes)
        return std::string(text);
    std::size_t cut = MaxShownTextBytes - Ellipsis.size();
    // Back to the start of the character the cut would split; malformed text is cut where it falls.
    for (std::size_t back = 0; back < 3 && cut > 0 && isContinuationByte(text[cut]); ++back)
        --cut;
    if (isContinuationByte(text[cut]))
        cut = MaxShownTextBytes - Ellipsis.size();
    return std::string(text.substr(0, cut)) + std::string(Ellipsis);
}

std::string quotedText(std::string_view text) { return terminalQuoted(shortenedText(text)); }

} // namespace kelvane
