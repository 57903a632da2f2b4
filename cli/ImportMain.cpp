// kelvane-import: songs from MIDI, MusicXML and RTTTL files as numbered notation.
#include "ExitStatus.h"
#include "FileSizeLimit.h"
#include "OutOfMemory.h"
#include "StandardOutput.h"
#include "WholeNumber.h"

#include "kelvane/encoding/TerminalQuoting.h"
#include "kelvane/import/ShownText.h"
#include "kelvane/import/SongImport.h"

#include <getopt.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace {

using namespace kelvane;

using cli::ExitMisuse;
constexpr int ExitNothingImportable = 1;
constexpr int MaxTrack = 65535;

constexpr std::string_view Usage =
    "Usage: kelvane-import [--track N] [--no-repeats] [--list] FILE\n"
    "Turn the melody of a MIDI file, a MusicXML score (.musicxml, .xml, .mxl) or an RTTTL ringtone into\n"
    "numbered notation for kelvane-encode. The format is found from the content.\n"
    "\n"
    "  --track N     take the melody from track, channel or part N (see --list); by default the one\n"
    "                most like a tune: its name, one note at a time, by step, high, all through\n"
    "  --no-repeats  read a score's bars as they stand, without its repeats, endings and jumps\n"
    "  --list        list the tracks, channels or parts with their note counts and the default, and exit\n"
    "  --version   print the version and exit\n"
    "  --help      show this help and exit\n"
    "\n"
    "The notation goes to standard output; a report and, as the last line, the Play call that sounds\n"
    "it at the source's pitch and tempo go to standard error.\n"
    "Exit status: 0 imported, 1 nothing importable, 2 misuse, unreadable file or out of memory,\n"
    "3 output that cannot be written.\n";

int misuse(const std::string& message) {
    std::fprintf(stderr, "kelvane-import: %s\nTry 'kelvane-import --help'.\n", message.c_str());
    return ExitMisuse;
}

// Standard output is where the result goes, so a failed write is an error, not a detail.
int writeOut(std::string_view text) {
    cli::StandardOutput out;
    return cli::printAndClose(out, text, "kelvane-import");
}

int fail(const std::string& file, const ImportError& error) {
    std::fprintf(stderr, "kelvane-import: %s: %s\n", terminalQuotedIfNeeded(file).c_str(),
                 englishSentence(error).c_str());
    return error.kind() == ImportError::Kind::NothingImportable ? ExitNothingImportable : ExitMisuse;
}

int list(const std::string& file) {
    auto listed = listSongFile(file, SpecialFiles::Read);
    if (const ImportError* error = std::get_if<ImportError>(&listed))
        return fail(file, *error);
    std::string out;
    for (const SongPart& part : std::get<std::vector<SongPart>>(listed)) {
        out += part.kind + " " + std::to_string(part.number);
        if (!part.name.empty())
            out += " " + quotedText(part.name);
        if (part.percussion)
            out += " (percussion)";
        out += ": " + std::to_string(part.notes) + (part.notes == 1 ? " note" : " notes");
        if (part.isDefault)
            out += " (default: " + part.defaultReason + ")";
        out += "\n";
    }
    return writeOut(out);
}

int import(const std::string& file, std::optional<int> track, RepeatReading repeats) {
    auto imported = importSongFile(file, track, repeats, SpecialFiles::Read);
    if (const ImportError* error = std::get_if<ImportError>(&imported))
        return fail(file, *error);
    const ImportedSong& song = std::get<ImportedSong>(imported);
    if (const int status = writeOut(song.notation))
        return status;
    for (const std::string& line : englishReport(song.report))
        std::fprintf(stderr, "%s\n", line.c_str());
    std::fprintf(stderr, "%s: play with Play(Music_Code, %d, %d, %d)\n", terminalQuotedIfNeeded(file).c_str(),
                 song.key, song.octave, song.speed);
    return 0;
}

int run(int argc, char** argv) {
    cli::reportFileSizeLimitAsWriteError();
    enum Option { Track = 't', NoRepeats = 'r', List = 'l', Version = 'V', Help = 'h' };
    const option options[] = {
        {"track", required_argument, nullptr, Track}, {"no-repeats", no_argument, nullptr, NoRepeats},
        {"list", no_argument, nullptr, List},         {"version", no_argument, nullptr, Version},
        {"help", no_argument, nullptr, Help},         {nullptr, 0, nullptr, 0}};
    std::optional<int> track;
    bool listParts = false;
    RepeatReading repeats = RepeatReading::Played;
    opterr = 0;
    for (int option; (option = getopt_long(argc, argv, ":", options, nullptr)) != -1;) {
        switch (option) {
        case Track:
            track = cli::wholeNumberIn(optarg, 1, MaxTrack);
            if (!track)
                return misuse("--track takes a whole number from 1 to " + std::to_string(MaxTrack) +
                              ", not " + terminalQuoted(optarg));
            break;
        case NoRepeats:
            repeats = RepeatReading::Ignored;
            break;
        case List:
            listParts = true;
            break;
        case Version:
            return writeOut("kelvane-import " KELVANE_VERSION "\n");
        case Help:
            return writeOut(Usage);
        case ':':
            return misuse("option " + terminalQuoted(argv[optind - 1]) + " needs a value");
        default:
            return misuse("unknown option " +
                          terminalQuoted(optopt ? "-" + std::string(1, static_cast<char>(optopt))
                                                : std::string(argv[optind - 1])));
        }
    }
    if (optind == argc)
        return misuse("no file given");
    if (argc - optind > 1)
        return misuse("more than one file given");
    const std::string file = argv[optind];
    return listParts ? list(file) : import(file, track, repeats);
}

} // namespace

int main(int argc, char** argv) {
    return kelvane::cli::runOrSayOutOfMemory("kelvane-import", run, argc, argv);
}
