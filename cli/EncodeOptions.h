#pragma once

#include "UsageError.h"

#include "kelvane/preview/PlayOptions.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kelvane::cli {

// The most input kelvane-encode reads. Reading takes constant memory whatever the size; the limit
// ends an endless input such as /dev/zero, far above any tune (2047 notes and their layout).
inline constexpr std::uint64_t EncodeInputLimit = std::uint64_t{256} << 20;

struct EncodeOptions {
    bool decimal = false;
    bool help = false;
    bool version = false;
    std::optional<std::string> file; // standard input when absent or "-"
    std::optional<std::string> wav;  // also write the preview there
    preview::PlayOptions play;
};

// Reads the command line with getopt_long, which takes the GNU forms ("--key=3", "--key 3", options
// after the file, unique abbreviations, "--"); a misuse comes back as the message to print.
std::optional<UsageError> parseEncodeOptions(int argc, char** argv, EncodeOptions& options);

std::string encodeUsage();

} // namespace kelvane::cli
