#include "ScoreOptions.h"

#include "OptionMisuse.h"
#include "WholeNumber.h"
#include "kelvane/encoding/TerminalQuoting.h"

#include <getopt.h>

namespace kelvane::cli {

using score::PngResolution;
using score::ScoreSettings;

// The most tracks, channels or parts a song's --track may name, as kelvane-import takes it.
constexpr int MaxTrack = 65535;

std::string scoreUsage() {
    return "Usage: kelvane-score [OPTION]... FILE -o OUT\n"
           "Typeset a tune as a score in numbered notation (jianpu): a PDF of all its pages, or an SVG or "
           "PNG\n"
           "of each. FILE is numbered notation or a song kelvane-import reads (MIDI, MusicXML, RTTTL);\n"
           "'-' reads standard input.\n"
           "\n"
           "  -o, --output OUT  the score to write, replaced only once it is complete; its extension\n"
           "                    chooses the format: .pdf, .svg or .png. In SVG or PNG a score of several\n"
           "                    pages goes to one file a page, the page's number before the extension\n"
           "                    (OUT-1.png, OUT-2.png, ...)\n"
           "  --title TEXT      the title (default: FILE's name without its extension)\n"
           "  --key K           the key 1 stands for: 0 to 11 semitones above C, or a name such as G, Bb\n"
           "                    or F# (default 0, or a song's own)\n"
           "  --meter M         the meter, such as 3/4 or 6/8 (default: the one the text's bars agree on,\n"
           "                    or 4/4 for a text without bars); bars the text draws with '|' stay\n"
           "  --speed S         quarter notes a minute, 1 to " +
           std::to_string(ScoreSettings::MaxSpeed) +
           " (default 120, or a song's own)\n"
           "  --track N         with a song: its track, channel or part N (see kelvane-import --list)\n"
           "  --paper P         a4 (default) or letter\n"
           "  --dpi N           with .png: dots per inch, " +
           std::to_string(static_cast<int>(PngResolution::MinDpi)) + " to " +
           std::to_string(static_cast<int>(PngResolution::MaxDpi)) + " (default " +
           std::to_string(static_cast<int>(PngResolution{}.dpi)) +
           ")\n"
           "  --help            show this help and exit\n"
           "  --version         show the version and exit\n"
           "\n"
           "Exit status:\n"
           "  0  the score is written\n"
           "  1  illegal notation, or nothing in the song to import\n"
           "  2  misuse, or input that cannot be read\n"
           "  3  output that cannot be written\n";
}

namespace {

// Values above any character, so that getopt_long never mistakes them for short options.
enum OptionId { Output = 'o', Title = 256, Key, Meter, Speed, Track, Paper, Dpi, Help, Version };

constexpr option LongOptions[] = {
    {"output", required_argument, nullptr, Output},
    {"title", required_argument, nullptr, Title},
    {"key", required_argument, nullptr, Key},
    {"meter", required_argument, nullptr, Meter},
    {"speed", required_argument, nullptr, Speed},
    {"track", required_argument, nullptr, Track},
    {"paper", required_argument, nullptr, Paper},
    {"dpi", required_argument, nullptr, Dpi},
    {"help", no_argument, nullptr, Help},
    {"version", no_argument, nullptr, Version},
    {nullptr, 0, nullptr, 0},
};

UsageError refused(int id, const std::string& takes, const char* value) {
    return {optionName(LongOptions, id) + " takes " + takes + ", not " + terminalQuoted(value)};
}

std::optional<UsageError> setOption(int id, const char* value, ScoreOptions& options) {
    switch (id) {
    case Output:
        if (*value == '\0')
            return UsageError{"--output needs a file name"};
        options.output = value;
        break;
    case Title:
        options.title = value;
        break;
    case Key:
        options.key = wholeNumberIn(value, 0, ScoreSettings::MaxKey);
        if (!options.key)
            options.key = score::keyOfName(value);
        if (!options.key)
            return refused(id, "a whole number from 0 to 11 or a key's name such as G, Bb or F#", value);
        break;
    case Meter:
        options.meter = score::parseMeter(value);
        if (!options.meter)
            return refused(id, "a meter such as 3/4 or 6/8 (1 to 32 beats of 2, 4, 8 or 16)", value);
        break;
    case Speed:
        options.speed = wholeNumberIn(value, 1, ScoreSettings::MaxSpeed);
        if (!options.speed)
            return refused(id, "a whole number from 1 to " + std::to_string(ScoreSettings::MaxSpeed), value);
        break;
    case Track:
        options.track = wholeNumberIn(value, 1, MaxTrack);
        if (!options.track)
            return refused(id, "a whole number from 1 to " + std::to_string(MaxTrack), value);
        break;
    case Paper:
        if (std::string_view(value) != "a4" && std::string_view(value) != "letter")
            return refused(id, "a4 or letter", value);
        options.paper = std::string_view(value) == "a4" ? score::Paper::A4 : score::Paper::Letter;
        break;
    case Dpi: {
        const std::optional<int> dpi = wholeNumberIn(value, static_cast<int>(PngResolution::MinDpi),
                                                     static_cast<int>(PngResolution::MaxDpi));
        if (!dpi)
            return refused(id,
                           "a whole number from " + std::to_string(static_cast<int>(PngResolution::MinDpi)) +
                               " to " + std::to_string(static_cast<int>(PngResolution::MaxDpi)),
                           value);
        options.resolution.dpi = *dpi;
        options.dpiGiven = true;
        break;
    }
    }
    return std::nullopt;
}

} // namespace

std::optional<UsageError> parseScoreOptions(int argc, char** argv, ScoreOptions& options) {
    const auto take = [&](int id, const char* value) -> std::optional<UsageError> {
        if (id == Help)
            options.help = true;
        else if (id == Version)
            options.version = true;
        else
            return setOption(id, value, options);
        return std::nullopt;
    };
    if (std::optional<UsageError> misuse = readOptions(argc, argv, ":o:", LongOptions, take))
        return misuse;
    if (options.help || options.version)
        return std::nullopt;
    if (optind == argc)
        return UsageError{"no file given"};
    if (argc - optind > 1)
        return UsageError{"more than one file given (" + terminalQuoted(argv[optind]) + " and " +
                          terminalQuoted(argv[optind + 1]) + ")"};
    options.input = argv[optind];
    if (options.output.empty())
        return UsageError{"no score to write given (-o OUT.pdf, .svg or .png)"};
    const std::optional<score::ImageFormat> format = score::imageFormatOfName(options.output);
    if (!format)
        return UsageError{"-o " + terminalQuoted(options.output) +
                          " names no format: end it in .pdf, .svg or .png"};
    options.format = *format;
    if (options.dpiGiven && options.format != score::ImageFormat::Png)
        return UsageError{"--dpi goes with a .png score"};
    return std::nullopt;
}

} // namespace kelvane::cli
