// The folder kelvane-build --keep leaves a program's sources in, for firmware of the user's own.
#pragma once

#include "kelvane/board/FirmwareProgram.h"

#include <optional>
#include <string>
#include <vector>

namespace kelvane::cli {

// A record in the folder (RecordName) lists the files kept there with their inode, size and time of
// change, so that a later build replaces only those it wrote itself and that are unchanged since.
class KeptSources {
public:
    static constexpr const char* RecordName = ".kelvane-kept";

    // The folder, made when it is missing.
    explicit KeptSources(std::string folder);

    // Writes the sources into the folder, each whole, and records them. Nothing is written, and the
    // reason comes back, when a source would replace a file of the folder that is not one it kept there
    // unchanged (an input, the image, a file of the user's), a symbolic link (never followed), a pipe
    // or a device. The paths of the inputs and the image are as given on the command line.
    std::optional<std::string> keep(const std::vector<board::SourceFile>& sources,
                                    const std::vector<std::string>& inputs, const std::string& image) const;

private:
    std::string folder_;
};

} // namespace kelvane::cli
