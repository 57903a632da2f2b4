// kelvane-build: tunes in, a flashable image for a board out, proven in the simulator on request.
#include "AtomicFile.h"
#include "BuildOptions.h"
#include "ExitStatus.h"
#include "FileIdentity.h"
#include "FileSizeLimit.h"
#include "StandardOutput.h"
#include "TuneInput.h"
#include "kelvane/encoding/TerminalQuoting.h"

#include "kelvane/board/BoardCatalog.h"
#include "kelvane/board/DataFolder.h"
#include "kelvane/board/FirmwareBuild.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>
#include <ostream>
#include <string>

namespace {

using namespace kelvane;

using cli::ExitMisuse;
using cli::ExitWriteError;
constexpr int ExitNoImage = 1;
constexpr const char* Program = "kelvane-build";

// Set by an interrupt from the terminal: the build stops its compiler or simulator and cleans up.
std::atomic<bool> interrupted{false};
int interruptSignal = 0;

extern "C" void onInterrupt(int signal) {
    interruptSignal = signal;
    interrupted = true;
}

void complain(const std::string& message) { std::fprintf(stderr, "%s: %s\n", Program, message.c_str()); }

int misuse(const std::string& message) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", Program, message.c_str(), Program);
    return ExitMisuse;
}

// Text as it stands, unless a control character in it could upset the terminal.
std::string shownText(const std::string& text) {
    const bool plain = std::ranges::none_of(text, [](unsigned char c) { return c < 0x20 || c == 0x7F; });
    return plain ? text : terminalQuoted(text);
}

std::string orDash(const std::optional<int>& value) { return value ? std::to_string(*value) : "-"; }

// One line a board, in aligned columns: id, chip, crystal, pin, tone timer, flash, RAM, description.
std::string boardTable(const board::BoardCatalog& catalog) {
    std::vector<std::vector<std::string>> rows;
    for (const board::BoardPreset& preset : catalog.presets()) {
        const board::Chip& chip = catalog.chipOf(preset);
        const board::BoardSettings& values = preset.settings;
        rows.push_back({preset.id, chip.id, orDash(values.crystalHz),
                        values.beeper ? values.beeper->name() : "-", orDash(values.toneTimer),
                        orDash(chip.flashBytes), orDash(chip.ramBytes), shownText(preset.description)});
    }
    std::vector<std::size_t> widths(rows.front().size() - 1, 0);
    for (const auto& row : rows)
        for (std::size_t column = 0; column < widths.size(); ++column)
            widths[column] = std::max(widths[column], row[column].size());
    std::string table;
    for (const auto& row : rows) {
        for (std::size_t column = 0; column < widths.size(); ++column)
            table += row[column] + std::string(widths[column] - row[column].size() + 2, ' ');
        table += row.back() + "\n";
    }
    return table;
}

std::optional<std::string> writeWhole(const std::string& path, const std::string& text) {
    cli::AtomicFile file(path);
    std::ostream stream(&file);
    stream.write(text.data(), static_cast<std::streamsize>(text.size()));
    return file.commit();
}

// The program's sources in the folder, made when it is missing.
bool keepSources(const std::string& folder, const std::vector<board::SourceFile>& sources) {
    if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
        complain("cannot make " + terminalQuoted(folder) + ": " + std::strerror(errno));
        return false;
    }
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        complain("cannot keep the sources in " + terminalQuoted(folder) + ": not a folder");
        return false;
    }
    for (const board::SourceFile& source : sources) {
        const std::string path = folder + "/" + source.name;
        if (const auto failure = writeWhole(path, source.text)) {
            complain("cannot write " + terminalQuoted(path) + ": " + *failure);
            return false;
        }
    }
    return true;
}

int statusOf(board::BuildFailure::Kind kind) {
    using Kind = board::BuildFailure::Kind;
    return kind == Kind::DoesNotFit || kind == Kind::ProofTooLong ? ExitNoImage : ExitMisuse;
}

// The proof's progress on the terminal, one line rewritten in place; nothing when standard error is not
// a terminal, where the lines would only pile up.
board::ProofProgress terminalProgress() {
    if (!isatty(STDERR_FILENO))
        return {};
    return [](std::size_t followed, std::size_t all) {
        std::fprintf(stderr, "\r%s: proving in the simulator: %zu of %zu notes", Program, followed, all);
        std::fflush(stderr);
    };
}

// Takes the progress line away before anything else is said.
void endProgress(const board::ProofProgress& progress) {
    if (progress)
        std::fprintf(stderr, "\r\033[K");
}

std::string percentOf(int part, int whole) { return std::to_string(100 * part / whole) + "%"; }

int run(int argc, char** argv) {
    cli::reportFileSizeLimitAsWriteError();
    cli::StandardOutput out;
    cli::BuildOptions options;
    if (const auto problem = cli::parseBuildOptions(argc, argv, options))
        return misuse(problem->message);
    if (options.help)
        return cli::printAndClose(out, cli::buildUsage(), Program);
    if (options.version)
        return cli::printAndClose(out, "kelvane-build " KELVANE_VERSION "\n", Program);

    const std::string dataFolder = board::installedDataFolder();
    const std::string boardsPath = dataFolder + "/" + board::BoardsFileName;
    auto loaded = board::BoardCatalog::load(boardsPath);
    if (const auto* error = std::get_if<board::BoardsFileError>(&loaded)) {
        complain(terminalQuoted(boardsPath) + (error->line ? ":" + std::to_string(error->line) : "") + ": " +
                 error->message);
        return ExitMisuse;
    }
    const board::BoardCatalog& catalog = std::get<board::BoardCatalog>(loaded);
    if (options.listBoards)
        return cli::printAndClose(out, boardTable(catalog), Program);

    const board::BoardPreset* preset = catalog.preset(*options.board);
    if (!preset) {
        std::string ids;
        for (const board::BoardPreset& known : catalog.presets())
            ids += (ids.empty() ? "" : ", ") + known.id;
        return misuse("unknown board " + terminalQuoted(*options.board) + "; the boards are " + ids);
    }
    auto resolved = catalog.resolve(*preset, options.boardSettings);
    if (const std::string* problem = std::get_if<std::string>(&resolved))
        return misuse("board " + preset->id + ": " + *problem);

    std::vector<board::ProgramTune> tunes;
    for (const std::string& path : options.tunes) {
        auto input = cli::readTuneInput(path, {options.key, options.octave, options.speed});
        if (const auto* error = std::get_if<cli::TuneInputError>(&input)) {
            std::fprintf(stderr, "%s\n", error->message.c_str());
            return error->exitStatus;
        }
        cli::TuneInput& tune = std::get<cli::TuneInput>(input);
        const std::string name = terminalQuotedIfNeeded(path);
        for (const std::string& line : tune.importReport)
            std::fprintf(stderr, "%s: %s\n", name.c_str(), line.c_str());
        if (!tune.importReport.empty())
            std::fprintf(stderr, "%s: plays with key %d, octave %d, speed %d\n", name.c_str(),
                         tune.tune.play.key, tune.tune.play.octave, tune.tune.play.speed);
        tunes.push_back(std::move(tune.tune));
    }

    const std::string name = options.name.value_or(board::FirmwareProgram::nameFrom(options.tunes.front()));
    const std::string output = options.output.value_or(name + ".hex");
    const std::optional<cli::FileIdentity> outputFile = cli::identityOfPath(output);
    for (const std::string& tune : options.tunes)
        if (outputFile && cli::identityOfPath(tune) == outputFile)
            return misuse("the image " + terminalQuoted(output) + " is the tune " + terminalQuoted(tune) +
                          "; it would be overwritten");
    const board::FirmwareProgram program(name, std::get<board::Board>(resolved), std::move(tunes),
                                         options.loop);

    if (options.keep) {
        auto sources = program.sources(dataFolder);
        if (const std::string* problem = std::get_if<std::string>(&sources)) {
            complain(*problem);
            return ExitMisuse;
        }
        if (!keepSources(*options.keep, std::get<std::vector<board::SourceFile>>(sources)))
            return ExitWriteError;
    }

    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    const board::ProofProgress progress = options.verify ? terminalProgress() : board::ProofProgress{};
    const board::BuildResult built = board::buildFirmware(
        program, board::Toolchain::find(), {dataFolder, options.verify, &interrupted, progress});
    endProgress(progress);
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    if (interrupted) {
        std::raise(interruptSignal);
        return 128 + interruptSignal;
    }
    const std::string shown = terminalQuotedIfNeeded(output);
    if (built.failure) {
        if (built.failure->kind == board::BuildFailure::Kind::DoesNotFit)
            complain(shown + " not written: " + built.failure->message);
        else
            complain(built.failure->message);
        return statusOf(built.failure->kind);
    }
    const board::ChipFit& fit = *built.fit;
    std::string report =
        shown + ": code " + std::to_string(fit.codeBytes) + " of " + std::to_string(fit.flashBytes) +
        " bytes (" + percentOf(fit.codeBytes, fit.flashBytes) + "), internal RAM " +
        std::to_string(fit.ramBytes) + " of " + std::to_string(fit.ramCapacity) + " bytes, on the " +
        program.board().chip.id + " of board " + program.board().id + "\n";
    if (built.verification && !built.verification->proven()) {
        std::fprintf(stderr, "%s", report.c_str());
        complain(shown + " not written: not proven in the simulator (" + built.verification->figures() + ")");
        for (const std::string& problem : built.verification->problems())
            std::fprintf(stderr, "  %s\n", problem.c_str());
        return ExitNoImage;
    }
    if (built.verification)
        report += shown + ": proven in the simulator: " + built.verification->figures() + "\n";
    // Nothing is written when the report cannot be.
    if (const std::optional<std::string> failure = out.error()) {
        complain("write error: " + *failure);
        return ExitWriteError;
    }
    if (const auto failure = writeWhole(output, built.image->hex.text())) {
        complain("cannot write " + terminalQuoted(output) + ": " + *failure);
        return ExitWriteError;
    }
    return cli::printAndClose(out, report, Program);
}

} // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        complain("out of memory");
        return ExitMisuse;
    }
}
