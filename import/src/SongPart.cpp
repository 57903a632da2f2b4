#include "kelvane/import/SongPart.h"

namespace kelvane {

std::string describe(const SongPart& part) {
    std::string text = part.kind + " " + std::to_string(part.number);
    if (!part.name.empty())
        text += " (" + part.name + ")";
    return text;
}

} // namespace kelvane
