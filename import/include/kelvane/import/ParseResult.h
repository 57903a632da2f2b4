#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <variant>

namespace kelvane {

// Why a file could not be read, and where when that helps: readers return it instead of throwing.
struct ParseError {
    std::string what;                  // lower-case clause without the file's name
    std::optional<std::size_t> offset; // byte in the file (or in the unpacked score)

    std::string sentence() const; // "What went wrong (at byte N)."
};

template <typename T> using ParseResult = std::variant<T, ParseError>;

} // namespace kelvane
