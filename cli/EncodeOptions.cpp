#include "EncodeOptions.h"

#include "OptionMisuse.h"
#include "WholeNumber.h"
#include "kelvane/encoding/TerminalQuoting.h"

#include <getopt.h>

#include <algorithm>
#include <iterator>

namespace kelvane::cli {

std::string encodeUsage() {
    return "Usage: kelvane-encode [--decimal] [--wav=OUT.wav [--key=K] [--octave=O] [--speed=S] "
           "[--crystal=HZ]]\n"
           "       [FILE]\n"
           "Turn a tune in numbered notation into the C array that the Tonbrek player plays.\n"
           "Reads FILE, or standard input when FILE is absent or '-'; at most " +
           std::to_string(EncodeInputLimit >> 20) +
           " MiB.\n"
           "\n"
           "  --decimal     print the bytes in decimal instead of hexadecimal\n"
           "  --wav=OUT     also write the tune as the player sounds it, as a WAV file;\n"
           "                OUT is replaced only once it is written whole\n"
           "  --key=K       with --wav: semitones up, 0 to 11 (default 0)\n"
           "  --octave=O    with --wav: 1 an octave down, 2 as written, 3 an octave up (default 2)\n"
           "  --speed=S     with --wav: quarter notes a minute, 1 to " +
           std::to_string(preview::PlayOptions::MaxSpeed) +
           " (default 120)\n"
           "  --crystal=HZ  with --wav: the board's crystal in hertz, " +
           std::to_string(preview::PlayOptions::MinCrystalHz) + " to " +
           std::to_string(preview::PlayOptions::MaxCrystalHz) + " (default " +
           std::to_string(preview::PlayOptions::DefaultCrystalHz) +
           ")\n"
           "  --help        show this help and exit\n"
           "  --version     show the version and exit\n"
           "\n"
           "Exit status:\n"
           "  0  converted\n"
           "  1  illegal notation, or more notes than the player holds\n"
           "  2  misuse, input that cannot be read (missing, unreadable, too large),\n"
           "     or a tune too long for a WAV file\n"
           "  3  output that cannot be written (standard output or the WAV file)\n";
}

namespace {

// Values above any character, so that getopt_long never mistakes them for short options.
enum OptionId { Decimal = 256, Wav, Key, Octave, Speed, Crystal, Help, Version };

constexpr option LongOptions[] = {
    {"decimal", no_argument, nullptr, Decimal},
    {"wav", required_argument, nullptr, Wav},
    {"key", required_argument, nullptr, Key},
    {"octave", required_argument, nullptr, Octave},
    {"speed", required_argument, nullptr, Speed},
    {"help", no_argument, nullptr, Help},
    {"crystal", required_argument, nullptr, Crystal},
    {"version", no_argument, nullptr, Version},
    {nullptr, 0, nullptr, 0},
};

std::string nameOf(int id) { return optionName(LongOptions, id); }

// The settings of the preview, each a whole number within the player's range.
struct PlaySetting {
    int id;
    int first, last;
    int preview::PlayOptions::*value;
};

constexpr PlaySetting PlaySettings[] = {
    {Key, 0, preview::PlayOptions::MaxKey, &preview::PlayOptions::key},
    {Octave, preview::PlayOptions::MinOctave, preview::PlayOptions::MaxOctave, &preview::PlayOptions::octave},
    {Speed, 1, preview::PlayOptions::MaxSpeed, &preview::PlayOptions::speed},
    {Crystal, preview::PlayOptions::MinCrystalHz, preview::PlayOptions::MaxCrystalHz,
     &preview::PlayOptions::crystalHz},
};

std::optional<UsageError> setPlaySetting(const PlaySetting& setting, std::string_view text,
                                         preview::PlayOptions& play) {
    const std::optional<int> number = wholeNumberIn(text, setting.first, setting.last);
    if (!number)
        return UsageError{nameOf(setting.id) + " takes a whole number from " + std::to_string(setting.first) +
                          " to " + std::to_string(setting.last) + ", not " + terminalQuoted(text)};
    play.*setting.value = *number;
    return std::nullopt;
}

} // namespace

std::optional<UsageError> parseEncodeOptions(int argc, char** argv, EncodeOptions& options) {
    bool playSet = false;
    const auto take = [&](int id, const char* value) -> std::optional<UsageError> {
        switch (id) {
        case Decimal:
            options.decimal = true;
            break;
        case Help:
            options.help = true;
            break;
        case Version:
            options.version = true;
            break;
        case Wav:
            if (*value == '\0')
                return UsageError{"--wav needs a file name"};
            options.wav = value;
            break;
        default:
            playSet = true;
            return setPlaySetting(*std::ranges::find(PlaySettings, id, &PlaySetting::id), value,
                                  options.play);
        }
        return std::nullopt;
    };
    if (std::optional<UsageError> misuse = readOptions(argc, argv, ":", LongOptions, take))
        return misuse;
    for (int i = optind; i < argc; ++i) {
        if (options.file)
            return UsageError{"more than one input file (" + terminalQuoted(*options.file) + " and " +
                              terminalQuoted(argv[i]) + ")"};
        options.file = argv[i];
    }
    if (playSet && !options.wav)
        return UsageError{"--key, --octave, --speed and --crystal go with --wav"};
    return std::nullopt;
}

} // namespace kelvane::cli
