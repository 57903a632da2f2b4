#pragma once

#include "kelvane/preview/PlayOptions.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kelvane::cli {

struct EncodeOptions {
    bool decimal = false;
    bool help = false;
    std::optional<std::string> file; // standard input when absent or "-"
    std::optional<std::string> wav;  // also write the preview there
    preview::PlayOptions play;
};

struct UsageError {
    std::string message;
};

// Reads the arguments after the program name; a misuse comes back as the message to print.
std::optional<UsageError> parseEncodeOptions(std::span<const std::string_view> args, EncodeOptions& options);

std::string_view encodeUsage();

} // namespace kelvane::cli
