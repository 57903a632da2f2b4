// Standard output with every write checked, closing included.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelvane::cli {

// Standard output written with write(2) and checked to the end, so that a closed, full or
// size-limited output is reported instead of a cut-off result with success.
class StandardOutput {
public:
    // Notes whether standard output is open; a closed one gets /dev/null in its place, so that no
    // file opened later takes its number and receives the output.
    StandardOutput();

    // Writes all the bytes, unless an earlier write failed.
    void write(std::string_view bytes);

    // The reason of the first failure so far (such as "Bad file descriptor"), or nothing.
    std::optional<std::string> error() const;

    // Closes standard output; the reason of the first failure, the closing's included, or nothing.
    std::optional<std::string> close();

private:
    int errno_ = 0;
};

// Writes the text and closes standard output: 0, or ExitWriteError after "PROGRAM: write error: REASON".
int printAndClose(StandardOutput& out, std::string_view text, const char* program);

} // namespace kelvane::cli
