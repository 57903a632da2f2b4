/*
 * Runs SDCC on the sources already in the temporary folder and turns what it leaves there into a
 * FirmwareImage, then judges whether an image fits its board. How the compiler ended is first
 * sorted into kinds of failure. After exit status 0 the code comes from the .ihx file, the RAM and
 * stack sizes from the .mem report and two code addresses from the .map file. If one of these
 * cannot be had, the compilation counts as failed despite the status. ChipFit then sets the sizes
 * against the board's and words what is too big.
 */
#include "kelvane/board/FirmwareImage.h"

#include "kelvane/board/ChildProcess.h"
#include "kelvane/board/FirmwareProgram.h"

#include <cstring>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>

namespace kelvane::board {
namespace {

// In milliseconds; the failure message and its number divide by 1000 and so tell 120 seconds.
constexpr std::chrono::milliseconds CompileLimit{120'000};
// What SDCC's linker says when the variables or the stack find no room in internal RAM.
constexpr const char* RamShortage[] = {"Could not get", "Insufficient space in data memory"};

// A file that cannot be opened gives empty text and no error of its own. The callers notice it
// when the pattern they look for is not there.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// SDCC puts an underscore before C names in its map. The whitespace after the name keeps Play from
// matching _PlayAll, and the address is hexadecimal: "C: 00000123 _Play" gives 291. The name goes
// into the pattern as it is, so it must hold no characters special to a regular expression.
std::optional<int> mapAddress(const std::string& map, const std::string& function) {
    std::smatch match;
    if (!std::regex_search(map, match, std::regex("C:\\s+([0-9A-Fa-f]+)\\s+_" + function + "\\s")))
        return std::nullopt;
    return std::stoi(match[1], nullptr, 16);
}

BuildFailure compileFailed(const std::string& why, BuildFailure::Cause cause, std::string subject = {}) {
    return {BuildFailure::Kind::CompileFailed, why, cause, std::move(subject)};
}

// SDCC's failure, led by what in its folder explains it, if anything does: SDCC says nothing of a write
// that fails, and may even end as if all were well.
BuildFailure compileFailed(const TemporaryFolder& folder, BuildFailure failure) {
    // A lack of room replaces the cause and the number and goes before the message, while the kind
    // and SDCC's own output are kept. Without one the failure passes through unchanged.
    if (const std::optional<RoomProblem> room = folder.roomProblem()) {
        failure.message = room->message + "\n" + failure.message;
        failure.cause = room->kind == RoomProblem::Kind::FileSizeLimit
                            ? BuildFailure::Cause::FileSizeLimit
                            : BuildFailure::Cause::TemporaryFolderFull;
        failure.number = static_cast<long long>(room->bytes);
    }
    return failure;
}

// How SDCC ended, and what it said.
BuildFailure sdccFailure(const ChildRun& run) {
    // Meant for a child that did start and end by itself: whatever is not a signal is told as an
    // exit status. The failure's number follows the same choice, signal number or exit status.
    const bool signalled = run.end == ChildRun::End::Signalled;
    const std::string ended = signalled ? "SDCC was ended by signal " + std::to_string(run.signal) + " (" +
                                              strsignal(run.signal) + ")"
                                        : "SDCC failed with exit status " + std::to_string(run.exitCode);
    BuildFailure failure = compileFailed(
        run.output.empty() ? ended + " and said nothing" : ended + ":\n" + run.output,
        signalled ? BuildFailure::Cause::CompilerCrashed : BuildFailure::Cause::CompilerRefused);
    failure.number = signalled ? run.signal : run.exitCode;
    failure.toolOutput = run.output;
    return failure;
}

} // namespace

std::variant<FirmwareImage, BuildFailure> compileFirmware(const std::string& sdcc,
                                                          const TemporaryFolder& folder, const Board& board,
                                                          const std::atomic<bool>* cancel) {
    // The child runs inside the folder, so the source is given by its bare name and SDCC's output
    // lands next to it.
    const ChildRun run = runChild(sdcc,
                                  {"-mmcs51", "--iram-size", std::to_string(board.ramBytes), "--xram-size",
                                   std::to_string(board.xramBytes), FirmwareProgram::MainSource},
                                  {folder.path(), CompileLimit, cancel});
    // Only a child that ended by itself goes on past this switch; the other ends return here, each
    // with its own cause or kind.
    switch (run.end) {
    case ChildRun::End::NotStarted: {
        BuildFailure failure =
            compileFailed(std::string("SDCC could not be started: ") + std::strerror(run.startError),
                          BuildFailure::Cause::CompilerNotStarted);
        failure.systemError = run.startError;
        return failure;
    }
    case ChildRun::End::Cancelled:
        return BuildFailure{BuildFailure::Kind::Cancelled, "cancelled"};
    case ChildRun::End::TimedOut: {
        BuildFailure failure =
            compileFailed("SDCC took longer than " + std::to_string(CompileLimit.count() / 1000) + " s",
                          BuildFailure::Cause::CompilerTimedOut);
        failure.number = CompileLimit.count() / 1000;
        return failure;
    }
    case ChildRun::End::Signalled:
    case ChildRun::End::Exited:
        break;
    }
    if (run.end != ChildRun::End::Exited || run.exitCode != 0) {
        // Looked for before the general failure, since a shortage of RAM is a matter of the board
        // and is told as DoesNotFit rather than as a failed compilation. One matching phrase in
        // the output is enough.
        for (const char* shortage : RamShortage)
            if (run.output.find(shortage) != std::string::npos)
                return BuildFailure{BuildFailure::Kind::DoesNotFit,
                                    "the variables do not fit the " + std::to_string(board.ramBytes) +
                                        " bytes of internal RAM; SDCC says:\n" + run.output,
                                    BuildFailure::Cause::RamShortage,
                                    {},
                                    0,
                                    board.ramBytes,
                                    0,
                                    run.output};
        return compileFailed(folder, sdccFailure(run));
    }

    // SDCC names its output files after the source file, so this base must change along with the
    // main source's name.
    const std::string base = folder.path() + "/main";
    auto hex = HexImage::parse(readText(base + ".ihx"));
    if (const std::string* problem = std::get_if<std::string>(&hex))
        return compileFailed(folder, compileFailed("SDCC's image cannot be read: " + *problem,
                                                   BuildFailure::Cause::CompilerOutput, "main.ihx"));
    FirmwareImage image{std::move(std::get<HexImage>(hex))};

    std::smatch match;
    const std::string memory = readText(base + ".mem");
    // The stack begins right above the variables, so its start address is also the number of RAM
    // bytes in use. "Stack starts at: 0x30 (sp set to 0x2f) with 208 bytes available" gives 48
    // bytes used and 208 for the stack.
    if (!std::regex_search(memory, match,
                           std::regex(R"(Stack starts at: 0x([0-9A-Fa-f]+) .* with (\d+) bytes)")))
        return compileFailed(folder, compileFailed("SDCC's memory report shows no stack",
                                                   BuildFailure::Cause::CompilerOutput, "main.mem"));
    image.ramBytes = std::stoi(match[1], nullptr, 16);
    image.stackBytes = std::stoi(match[2]);

    const std::string map = readText(base + ".map");
    const std::optional<int> roundStart = mapAddress(map, FirmwareProgram::RoundStart);
    const std::optional<int> tunesEnd = mapAddress(map, FirmwareProgram::TunesEnd);
    if (!roundStart || !tunesEnd)
        return compileFailed(folder,
                             compileFailed(std::string("SDCC's map has no ") + FirmwareProgram::RoundStart +
                                               " or " + FirmwareProgram::TunesEnd,
                                           BuildFailure::Cause::CompilerOutput, "main.map"));
    image.roundStart = *roundStart;
    image.tunesEnd = *tunesEnd;
    return image;
}

ChipFit::ChipFit(const FirmwareImage& image, const Board& board, int noteCount)
    : codeBytes(image.codeBytes()), flashBytes(board.flashBytes), ramBytes(image.ramBytes),
      ramCapacity(board.ramBytes), stackBytes(image.stackBytes), notes(noteCount) {}

// Flash and stack are judged separately, so the text may hold both problems, one to a line, or be
// empty when both fit.
std::string ChipFit::problem(const std::string& chip) const {
    std::string problem;
    if (!codeFits()) {
        problem = "code " + std::to_string(codeBytes) + " bytes, the " + chip + " has " +
                  std::to_string(flashBytes) + " bytes of flash: " + std::to_string(codeBytes - flashBytes) +
                  (codeBytes - flashBytes == 1 ? " byte" : " bytes") + " too many; ";
        // More notes to remove than there are means that dropping tunes cannot help, and the text
        // says so instead of naming an impossible number.
        if (notesToRemove() <= notes)
            problem +=
                std::to_string(notesToRemove()) + " of the " + std::to_string(notes) + " notes must go";
        else
            problem += "even without its " + std::to_string(notes) + " notes the player does not fit";
    }
    if (!stackFits())
        problem += std::string(problem.empty() ? "" : "\n") + "internal RAM " + std::to_string(ramBytes) +
                   " of " + std::to_string(ramCapacity) + " bytes leaves " + std::to_string(stackBytes) +
                   " bytes for the stack; the player's interrupts need " + std::to_string(StackNeeded);
    return problem;
}

} // namespace kelvane::board
