// kelvane-encode: the converter for tunes kept in files, and for machines without a display.
#include "AtomicFile.h"
#include "EncodeOptions.h"
#include "ExitStatus.h"
#include "FileSizeLimit.h"
#include "InputStream.h"
#include "NotationMessage.h"
#include "OutOfMemory.h"
#include "StandardOutput.h"
#include "kelvane/encoding/TerminalQuoting.h"

#include "kelvane/encoding/CodeArrayWriter.h"
#include "kelvane/encoding/NotationReader.h"
#include "kelvane/preview/TonbrekModel.h"
#include "kelvane/preview/WavFile.h"

#include <cstdio>
#include <ostream>
#include <string>

namespace {

using namespace kelvane;

using cli::ExitMisuse;
using cli::ExitWriteError;
constexpr int ExitIllegalNotation = 1;
constexpr const char* Program = "kelvane-encode";

void complain(const std::string& message) { std::fprintf(stderr, "%s: %s\n", Program, message.c_str()); }

// Reads the input through the encoder piece by piece, in constant memory; false when reading fails.
bool readInto(NotationReader& reader, cli::InputStream& input) {
    while (!reader.error()) {
        const std::optional<std::string_view> piece = input.next();
        if (!piece)
            return false;
        if (piece->empty())
            break;
        reader.read(*piece);
    }
    return true;
}

// The pane shows CR LF line ends; a terminal and a file want plain line feeds.
std::string withLineFeeds(const std::string& arrayText) {
    std::string out;
    out.reserve(arrayText.size() + 1);
    for (char c : arrayText)
        if (c != '\r')
            out.push_back(c);
    out.push_back('\n');
    return out;
}

std::optional<std::string> writeWavFile(const std::string& path, preview::ToneRenderer& renderer) {
    cli::AtomicFile file(path);
    std::ostream stream(&file);
    std::optional<std::string> failure = preview::writeWav(stream, renderer);
    // A failed write is better explained by the file's own reason.
    if (!failure || file.error())
        failure = file.commit();
    return failure;
}

int run(int argc, char** argv) {
    cli::reportFileSizeLimitAsWriteError();
    cli::StandardOutput out;
    cli::EncodeOptions options;
    if (const auto misuse = cli::parseEncodeOptions(argc, argv, options)) {
        std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", Program, misuse->message.c_str(), Program);
        return ExitMisuse;
    }
    if (options.help)
        return cli::printAndClose(out, cli::encodeUsage(), Program);
    if (options.version)
        return cli::printAndClose(out, "kelvane-encode " KELVANE_VERSION "\n", Program);
    // Nothing is written, not even the WAV file, when the array cannot be.
    if (const std::optional<std::string> failure = out.error()) {
        complain("write error: " + *failure);
        return ExitWriteError;
    }

    const bool fromStdin = !options.file || *options.file == "-";
    const std::string name = fromStdin ? "standard input" : terminalQuoted(*options.file);
    cli::InputStream input(cli::EncodeInputLimit);
    if (!(fromStdin ? input.openStandardInput() : input.openFile(*options.file))) {
        complain("cannot read " + name + ": " + input.error());
        return ExitMisuse;
    }
    if (options.wav && input.identity() && cli::identityOfPath(*options.wav) == input.identity()) {
        complain("--wav " + terminalQuoted(*options.wav) + " is the input " + name +
                 "; it would be overwritten");
        return ExitMisuse;
    }

    NotationReader reader;
    if (!readInto(reader, input)) {
        complain("cannot read " + name + ": " + input.error());
        return ExitMisuse;
    }
    const std::string place = fromStdin ? "<stdin>" : terminalQuotedIfNeeded(*options.file);
    const std::optional<NoteCodeBuffer> finished = reader.finish();
    if (!finished) {
        std::fprintf(stderr, "%s\n", cli::notationErrorLine(place, *reader.error()).c_str());
        return ExitIllegalNotation;
    }
    // The tune converts as it stands; the user learns why it may be a note short.
    if (const std::optional<TrailingToken> trailing = reader.trailingToken())
        std::fprintf(stderr, "%s\n", cli::trailingTokenWarningLine(place, *trailing).c_str());
    const NoteCodeBuffer& tune = *finished;
    if (options.wav) {
        preview::ToneRenderer renderer(preview::modelTune(tune, options.play));
        if (const std::optional<std::string> problem = preview::wavLengthProblem(renderer)) {
            complain(*problem);
            return ExitMisuse;
        }
        if (const std::optional<std::string> failure = writeWavFile(*options.wav, renderer)) {
            complain("cannot write " + terminalQuoted(*options.wav) + ": " + *failure);
            return ExitWriteError;
        }
    }
    return cli::printAndClose(out, withLineFeeds(FormatCodeArray(tune, options.decimal)), Program);
}

} // namespace

int main(int argc, char** argv) { return kelvane::cli::runOrSayOutOfMemory(Program, run, argc, argv); }
