// kelvane-encode: the converter for tunes kept in files, and for machines without a display.
#include "EncodeOptions.h"
#include "InputText.h"

#include "kelvane/encoding/CodeArrayWriter.h"
#include "kelvane/encoding/NotationEncoder.h"
#include "kelvane/preview/TonbrekModel.h"
#include "kelvane/preview/WavFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace kelvane;

constexpr int ExitIllegalNotation = 1;
constexpr int ExitMisuse = 2;

// Control characters are shown as escapes, so that the message stays on one line.
std::string escapedToken(const NotationError& error) {
    std::string shown;
    for (char c : error.token) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            shown += '\\';
            shown += c;
        } else if (c == '\t') {
            shown += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            shown += escape;
        } else {
            shown += c;
        }
    }
    if (error.tokenCut)
        shown += "...";
    return shown;
}

void reportNotationError(const std::string& name, NotationText text, const NotationError& error) {
    const TextPosition at = textPositionOf(text, error.offset);
    const std::string what = error.kind == NotationError::Kind::TooManyNotes
                                 ? "too many notes (at most " + std::to_string(NoteCodeBuffer::MaxNotes) + ")"
                                 : "illegal token \"" + escapedToken(error) + "\"";
    std::fprintf(stderr, "%s:%zu:%zu: error: %s\n", name.c_str(), at.line, at.column, what.c_str());
}

// The pane shows CR LF line ends; a terminal and a file want plain line feeds.
void writeWithLineFeeds(const std::string& arrayText) {
    std::string out;
    out.reserve(arrayText.size() + 1);
    for (char c : arrayText)
        if (c != '\r')
            out.push_back(c);
    out.push_back('\n');
    std::fwrite(out.data(), 1, out.size(), stdout);
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    cli::EncodeOptions options;
    if (const auto misuse = cli::parseEncodeOptions(args, options)) {
        std::fprintf(stderr, "kelvane-encode: %s\nTry 'kelvane-encode --help'.\n", misuse->message.c_str());
        return ExitMisuse;
    }
    if (options.help) {
        std::fputs(cli::encodeUsage().data(), stdout);
        return 0;
    }

    const bool fromStdin = !options.file || *options.file == "-";
    const std::string name = fromStdin ? "<stdin>" : *options.file;
    cli::InputText input;
    if (!input.load(fromStdin ? std::string() : name)) {
        std::fprintf(stderr, "kelvane-encode: cannot read '%s': %s\n", name.c_str(), std::strerror(errno));
        return ExitMisuse;
    }
    const NotationText text = input.text();

    const std::optional<NoteCodeBuffer> tune = EncodeNotation(text);
    if (!tune) {
        reportNotationError(name, text, *DiagnoseNotation(text));
        return ExitIllegalNotation;
    }
    if (options.wav) {
        preview::ToneRenderer renderer(preview::modelTune(*tune, options.play));
        std::ofstream wav(*options.wav, std::ios::binary);
        std::optional<std::string> failure =
            wav ? preview::writeWav(wav, renderer) : std::optional<std::string>(std::strerror(errno));
        if (failure) {
            std::fprintf(stderr, "kelvane-encode: cannot write '%s': %s\n", options.wav->c_str(),
                         failure->c_str());
            return ExitMisuse;
        }
    }
    writeWithLineFeeds(FormatCodeArray(*tune, options.decimal));
    return 0;
}
