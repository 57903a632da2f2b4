// kelvane-score: a tune or a song in, its score in numbered notation out, as PDF, SVG or PNG.
#include "AtomicFile.h"
#include "ExitStatus.h"
#include "FileIdentity.h"
#include "FileSizeLimit.h"
#include "InputStream.h"
#include "NotationMessage.h"
#include "OutOfMemory.h"
#include "ScoreOptions.h"
#include "StandardOutput.h"
#include "kelvane/encoding/TerminalQuoting.h"

#include "kelvane/import/SongImport.h"
#include "kelvane/score/ScoreFiles.h"
#include "kelvane/score/ScoreLayout.h"

#include <cstdio>
#include <string>
#include <variant>

namespace {

using namespace kelvane;

using cli::ExitMisuse;
using cli::ExitWriteError;
constexpr int ExitNoScore = 1; // illegal notation, nothing importable
constexpr const char* Program = "kelvane-score";

void complain(const std::string& message) { std::fprintf(stderr, "%s: %s\n", Program, message.c_str()); }

// The tune to typeset with the settings its source gives: a song's key and speed; a file's name as title.
struct TuneSource {
    std::string notation;
    score::ScoreSettings settings;
};

struct Refusal {
    int status;
    std::string message;
};

// "two-tigers" of "examples/two-tigers.txt".
std::string titleOf(const std::string& path) {
    const std::string name = path.substr(path.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::variant<TuneSource, Refusal> tuneOf(std::string content, const cli::ScoreOptions& options,
                                         const std::string& name) {
    TuneSource source;
    auto song = importSongBytes(content, options.track);
    if (const ImportError* error = std::get_if<ImportError>(&song)) {
        if (error->kind() != ImportError::Kind::NotASong)
            return Refusal{error->kind() == ImportError::Kind::NothingImportable ? ExitNoScore : ExitMisuse,
                           name + ": " + englishSentence(*error)};
        if (options.track)
            return Refusal{ExitMisuse, "--track chooses from a song's tracks; " + name + " is notation"};
        source.notation = std::move(content);
    } else {
        const ImportedSong& imported = std::get<ImportedSong>(song);
        source.notation = imported.notation;
        source.settings.key = imported.key;
        source.settings.speed = imported.speed;
    }
    score::ScoreSettings& settings = source.settings;
    settings.title = options.title.value_or(options.input == "-" ? std::string() : titleOf(options.input));
    settings.key = options.key.value_or(settings.key);
    settings.speed = options.speed.value_or(settings.speed);
    settings.meter = options.meter;
    settings.paper = options.paper;
    return source;
}

// One page's file, or the PDF of all, made in memory: nothing is replaced when drawing fails.
std::variant<std::string, std::string> drawFile(const score::ScoreLayout& layout,
                                                const cli::ScoreOptions& options, const std::string& title,
                                                std::size_t page) {
    std::string bytes;
    const score::ByteSink sink = [&bytes](const unsigned char* data, std::size_t size) {
        bytes.append(reinterpret_cast<const char*>(data), size);
        return true;
    };
    std::optional<std::string> failure;
    switch (options.format) {
    case score::ImageFormat::Pdf:
        failure = score::writePdf(layout, title, sink);
        break;
    case score::ImageFormat::Svg:
        failure = score::writeSvg(layout, page, sink);
        break;
    case score::ImageFormat::Png:
        failure = score::writePng(layout, page, options.resolution, sink);
        break;
    }
    if (failure)
        return std::variant<std::string, std::string>(std::in_place_index<1>, *failure);
    return std::variant<std::string, std::string>(std::in_place_index<0>, std::move(bytes));
}

std::optional<std::string> writeWhole(const std::string& path, const std::string& bytes) {
    cli::AtomicFile file(path);
    if (!file.error())
        file.sputn(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file.commit();
}

int run(int argc, char** argv) {
    cli::reportFileSizeLimitAsWriteError();
    cli::StandardOutput out;
    cli::ScoreOptions options;
    if (const auto misuse = cli::parseScoreOptions(argc, argv, options)) {
        std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", Program, misuse->message.c_str(), Program);
        return ExitMisuse;
    }
    if (options.help)
        return cli::printAndClose(out, cli::scoreUsage(), Program);
    if (options.version)
        return cli::printAndClose(out, "kelvane-score " KELVANE_VERSION "\n", Program);

    const bool fromStdin = options.input == "-";
    const std::string name = fromStdin ? "standard input" : terminalQuoted(options.input);
    cli::InputStream input(MaxSongFileBytes);
    std::string content;
    if (!(fromStdin ? input.openStandardInput() : input.openFile(options.input)) || !input.readAll(content)) {
        complain("cannot read " + name + ": " + input.error());
        return ExitMisuse;
    }
    const std::string shownName = fromStdin ? "<stdin>" : terminalQuotedIfNeeded(options.input);
    auto source = tuneOf(std::move(content), options, shownName);
    if (const Refusal* refusal = std::get_if<Refusal>(&source)) {
        complain(refusal->message);
        return refusal->status;
    }
    const TuneSource& tune = std::get<TuneSource>(source);
    const score::TuneMusic music = score::readTuneMusic(tune.notation);
    if (!music.faults.empty()) {
        std::fprintf(stderr, "%s\n", cli::notationErrorLine(shownName, music.faults.front().error).c_str());
        return ExitNoScore;
    }
    if (music.cut) {
        complain(shownName + ": more notes than a score holds (" +
                 std::to_string(score::TuneMusic::MostItems) + ")");
        return ExitNoScore;
    }
    if (music.notes.empty()) {
        complain(shownName + ": no notes to typeset");
        return ExitNoScore;
    }

    const score::ScoreLayout layout = score::layoutScore(music, tune.settings);
    const std::size_t pages = layout.pages.size();
    const std::size_t files = options.format == score::ImageFormat::Pdf ? 1 : pages;
    for (std::size_t page = 0; page < files; ++page) {
        const std::string path = score::pageFileName(options.output, options.format, page, pages);
        if (input.identity() && cli::identityOfPath(path) == input.identity()) {
            complain(terminalQuoted(path) + " is the input " + name + "; it would be overwritten");
            return ExitMisuse;
        }
    }
    std::string report;
    for (std::size_t page = 0; page < files; ++page) {
        const std::string path = score::pageFileName(options.output, options.format, page, pages);
        auto drawn = drawFile(layout, options, tune.settings.title, page);
        if (drawn.index() == 1) {
            complain("cannot draw " + terminalQuoted(path) + ": " + std::get<1>(drawn));
            return ExitWriteError;
        }
        if (const std::optional<std::string> failure = writeWhole(path, std::get<0>(drawn))) {
            complain("cannot write " + terminalQuoted(path) + ": " + *failure);
            return ExitWriteError;
        }
        report += terminalQuotedIfNeeded(path) + ": " +
                  (files == 1 ? std::to_string(pages) + (pages == 1 ? " page" : " pages")
                              : "page " + std::to_string(page + 1) + " of " + std::to_string(pages)) +
                  "\n";
    }
    return cli::printAndClose(out, report, Program);
}

} // namespace

int main(int argc, char** argv) { return kelvane::cli::runOrSayOutOfMemory(Program, run, argc, argv); }
