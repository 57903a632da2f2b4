#include "WholeNumber.h"

#include <charconv>

namespace kelvane::cli {

std::optional<int> wholeNumberIn(std::string_view text, int first, int last) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < first || value > last)
        return std::nullopt;
    return value;
}

} // namespace kelvane::cli
