// A tune for kelvane-build: a file of numbered notation, or a song that kelvane-import reads.
#pragma once

#include "kelvane/board/FirmwareProgram.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kelvane::cli {

struct TuneInput {
    board::ProgramTune tune;
    std::vector<std::string> importReport; // for a song: what its import changed or left out
};

struct TuneInputError {
    int exitStatus;
    std::string message; // a line, beginning with the file's name
};

// Play settings given on the command line, each replacing the default (0, 2, 120, or a song's own).
struct PlayChoice {
    std::optional<int> key;
    std::optional<int> octave;
    std::optional<int> speed;
};

std::variant<TuneInput, TuneInputError> readTuneInput(const std::string& path, const PlayChoice& choice);

} // namespace kelvane::cli
