// kelvane-build: tunes in, a flashable image for a board out, proven in the simulator on request.
#include "AtomicFile.h"
#include "BuildOptions.h"
#include "ExitStatus.h"
#include "FileIdentity.h"
#include "FileSizeLimit.h"
#include "KeptSources.h"
#include "OutOfMemory.h"
#include "StandardOutput.h"
#include "TuneInput.h"
#include "kelvane/encoding/TerminalQuoting.h"

#include "kelvane/board/BoardCatalog.h"
#include "kelvane/board/DataFolder.h"
#include "kelvane/board/FirmwareBuild.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace kelvane;

using cli::ExitMisuse;
using cli::ExitWriteError;
constexpr int ExitNoImage = 1;
constexpr const char* Program = "kelvane-build";

// Set by an interrupt from the terminal, a kill or the terminal closing: the build stops its compiler or
// simulator and cleans up, then the program ends as the signal would have ended it.
std::atomic<bool> interrupted{false};
volatile std::sig_atomic_t interruptSignal = 0;
constexpr int InterruptSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void onInterrupt(int signal) {
    interruptSignal = signal;
    interrupted = true;
}

// Catches the interrupts, except one ignored from the start (as nohup ignores SIGHUP).
void catchInterrupts() {
    for (int signal : InterruptSignals) {
        struct sigaction found {};
        if (sigaction(signal, nullptr, &found) == 0 && found.sa_handler != SIG_IGN)
            std::signal(signal, onInterrupt);
    }
}

// Once everything the build made is gone.
[[noreturn]] void endAsInterrupted() {
    std::signal(interruptSignal, SIG_DFL);
    std::raise(interruptSignal);
    std::_Exit(128 + interruptSignal);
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

// The rows in aligned columns, a line each, after the indent; the last column is not padded.
std::string alignedColumns(const std::vector<std::vector<std::string>>& rows, const std::string& indent) {
    std::vector<std::size_t> widths(rows.front().size() - 1, 0);
    for (const auto& row : rows)
        for (std::size_t column = 0; column < widths.size(); ++column)
            widths[column] = std::max(widths[column], row[column].size());
    std::string table;
    for (const auto& row : rows) {
        table += indent;
        for (std::size_t column = 0; column < widths.size(); ++column)
            table += row[column] + std::string(widths[column] - row[column].size() + 2, ' ');
        table += row.back() + "\n";
    }
    return table;
}

// One line a board: id, chip, crystal, pin, tone timer, flash, RAM, description.
std::string boardTable(const board::BoardCatalog& catalog) {
    std::vector<std::vector<std::string>> rows;
    for (const board::BoardPreset& preset : catalog.presets()) {
        const board::Chip& chip = catalog.chipOf(preset);
        const board::BoardSettings& values = preset.settings;
        rows.push_back({preset.id, chip.id, orDash(values.crystalHz),
                        values.beeper ? values.beeper->name() : "-", orDash(values.toneTimer),
                        orDash(chip.flashBytes), orDash(chip.ramBytes), shownText(preset.description)});
    }
    return alignedColumns(rows, "");
}

// One line a board, its id and description, for a message.
std::string boardChoices(const board::BoardCatalog& catalog) {
    std::vector<std::vector<std::string>> rows;
    for (const board::BoardPreset& preset : catalog.presets())
        rows.push_back({preset.id, shownText(preset.description)});
    return alignedColumns(rows, "  ");
}

// Why the beeper may stay silent or get in the way on its pin, though the chip has the pin.
std::optional<std::string> pinWarning(const board::Board& board) {
    const std::string pin = "the beeper's pin " + board.beeper.name();
    switch (board::beeperPinConcern(board)) {
    case board::BeeperPinConcern::OpenDrain:
        return pin + " is open-drain on the " + board.chip.id +
               ": it pulls low but cannot drive high, so the beeper needs a pull-up resistor on it (4.7 "
               "to 10 kilohms to VCC), or another pin";
    case board::BeeperPinConcern::SerialPort:
        return pin + " is one of the serial port's pins (RXD, TXD): a serial loader sounds the beeper and " +
               "its driver may keep the loading from working, and the program cannot use the UART; " +
               "another pin is safer";
    case board::BeeperPinConcern::None:
        break;
    }
    return std::nullopt;
}

int cannotWrite(const std::string& path, const std::string& reason) {
    complain("cannot write " + terminalQuoted(path) + ": " + reason);
    return ExitWriteError;
}

// Both or neither: the image waits complete beside its place while the report goes out, and takes its
// place after. The exit status; nothing when an interrupt came before anything was written.
std::optional<int> writeImageAndReport(const std::string& path, const std::string& hex,
                                       const std::string& report, cli::StandardOutput& out) {
    cli::AtomicFile image(path, cli::AtomicFile::Accepts::Links);
    image.sputn(hex.data(), static_cast<std::streamsize>(hex.size()));
    if (const auto failure = image.complete())
        return cannotWrite(path, *failure);
    if (interrupted)
        return std::nullopt;
    if (cli::printAndClose(out, report, Program) != 0)
        return ExitWriteError;
    if (const auto failure = image.commit())
        return cannotWrite(path, *failure);
    return 0;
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
    // A reader gone from standard output is a write error, reported as such, rather than an end in the
    // middle with a temporary file left behind.
    std::signal(SIGPIPE, SIG_IGN);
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
        std::string choices = boardChoices(catalog);
        choices.pop_back();
        return misuse("unknown board " + terminalQuoted(*options.board) + "; the boards are:\n" + choices);
    }
    auto resolved = catalog.resolve(*preset, options.boardSettings);
    if (const std::string* problem = std::get_if<std::string>(&resolved))
        return misuse("board " + preset->id + ": " + *problem);
    if (const auto warning = pinWarning(std::get<board::Board>(resolved)))
        complain("warning: " + *warning);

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
    // A pipe or a device would be opened, and a pipe waits for a reader.
    if (struct stat info{}; stat(output.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        return cannotWrite(output, cli::AtomicFile::NotRegular);
    const std::optional<cli::FileIdentity> outputFile = cli::identityOfPath(output);
    for (const std::string& tune : options.tunes)
        if (outputFile && cli::identityOfPath(tune) == outputFile)
            return misuse("the image " + terminalQuoted(output) + " is the tune " + terminalQuoted(tune) +
                          "; it would be overwritten");
    const board::FirmwareProgram program(name, std::get<board::Board>(resolved), std::move(tunes),
                                         options.loop);

    catchInterrupts();
    if (options.keep) {
        auto sources = program.sources(dataFolder);
        if (const std::string* problem = std::get_if<std::string>(&sources)) {
            complain(*problem);
            return ExitMisuse;
        }
        const cli::KeptSources kept(*options.keep);
        if (const auto failure =
                kept.keep(std::get<std::vector<board::SourceFile>>(sources), options.tunes, output)) {
            complain(*failure);
            return ExitWriteError;
        }
    }
    if (interrupted)
        endAsInterrupted();

    const board::ProofProgress progress = options.verify ? terminalProgress() : board::ProofProgress{};
    const board::BuildResult built = board::buildFirmware(
        program, board::Toolchain::find(), {dataFolder, options.verify, &interrupted, progress});
    endProgress(progress);
    if (interrupted)
        endAsInterrupted();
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
    const std::optional<int> status = writeImageAndReport(output, built.image->hex.text(), report, out);
    if (!status)
        endAsInterrupted();
    return *status;
}

} // namespace

int main(int argc, char** argv) { return kelvane::cli::runOrSayOutOfMemory(Program, run, argc, argv); }
