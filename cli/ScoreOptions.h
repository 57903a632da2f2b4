#pragma once

#include "UsageError.h"

#include "kelvane/score/Meter.h"
#include "kelvane/score/ScoreFiles.h"
#include "kelvane/score/ScoreSettings.h"

#include <optional>
#include <string>

namespace kelvane::cli {

struct ScoreOptions {
    bool help = false;
    bool version = false;
    std::string input;  // "-" for standard input
    std::string output; // its extension chooses the format
    score::ImageFormat format = score::ImageFormat::Pdf;
    // Each replaces the default: the file's name, the song's key and speed, the meter of the bars.
    std::optional<std::string> title;
    std::optional<int> key;
    std::optional<score::Meter> meter;
    std::optional<int> speed;
    std::optional<int> track;
    score::Paper paper = score::Paper::A4;
    score::PngResolution resolution;
    bool dpiGiven = false;
};

// Reads the command line with getopt_long (the GNU forms, as kelvane-encode); a misuse comes back as
// the message to print.
std::optional<UsageError> parseScoreOptions(int argc, char** argv, ScoreOptions& options);

std::string scoreUsage();

} // namespace kelvane::cli
