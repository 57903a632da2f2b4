#pragma once

#include "UsageError.h"

#include "kelvane/board/Board.h"

#include <optional>
#include <string>
#include <vector>

namespace kelvane::cli {

struct BuildOptions {
    bool help = false;
    bool version = false;
    bool listBoards = false;
    bool loop = false;
    bool verify = false;
    std::optional<std::string> board;
    std::optional<std::string> name;
    std::optional<std::string> output; // the .hex file
    std::optional<std::string> keep;   // a folder for the program's sources
    // Play settings for every tune; an imported tune's own are the defaults.
    std::optional<int> key;
    std::optional<int> octave;
    std::optional<int> speed;
    board::BoardSettings boardSettings; // replacing the preset's, or given for an open one
    std::vector<std::string> tunes;
};

// Reads the command line with getopt_long (the GNU forms, as kelvane-encode); a misuse comes back as
// the message to print.
std::optional<UsageError> parseBuildOptions(int argc, char** argv, BuildOptions& options);

std::string buildUsage();

} // namespace kelvane::cli
