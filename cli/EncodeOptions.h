#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kelvane::cli {

struct EncodeOptions {
    bool decimal = false;
    bool help = false;
    std::optional<std::string> file; // standard input when absent or "-"
};

struct UsageError {
    std::string message;
};

// Reads the arguments after the program name; a misuse comes back as the message to print.
std::optional<UsageError> parseEncodeOptions(std::span<const std::string_view> args, EncodeOptions& options);

std::string_view encodeUsage();

} // namespace kelvane::cli
