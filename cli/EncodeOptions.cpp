#include "EncodeOptions.h"

#include <algorithm>
#include <charconv>

namespace kelvane::cli {

std::string_view encodeUsage() {
    return "Usage: kelvane-encode [--decimal] [--wav OUT.wav [--key K] [--octave O] [--speed S] [--crystal "
           "HZ]] "
           "[FILE]\n"
           "Turn a tune in numbered notation into the C array that the Tonbrek player plays.\n"
           "Reads FILE, or standard input when FILE is absent or '-'.\n"
           "\n"
           "  --decimal     print the bytes in decimal instead of hexadecimal\n"
           "  --wav OUT     also write the tune as the player sounds it, as a WAV file\n"
           "  --key K       with --wav: semitones up, 0 to 11 (default 0)\n"
           "  --octave O    with --wav: 1 an octave down, 2 as written, 3 an octave up (default 2)\n"
           "  --speed S     with --wav: quarter notes a minute, 1 to 1200 (default 120)\n"
           "  --crystal HZ  with --wav: the board's crystal, 6000000 to 24000000 (default 12000000)\n"
           "  --help        show this help and exit\n"
           "\n"
           "Exit status: 0 converted, 1 illegal notation, 2 misuse or unreadable input.\n";
}

namespace {

// A whole number from first to last, or nothing.
std::optional<int> numberIn(std::string_view text, int first, int last) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < first || value > last)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<UsageError> parseEncodeOptions(std::span<const std::string_view> args, EncodeOptions& options) {
    struct Setting {
        std::string_view name;
        int first, last;
        int* value;
    };
    const Setting settings[] = {
        {"--key", 0, preview::PlayOptions::MaxKey, &options.play.key},
        {"--octave", preview::PlayOptions::MinOctave, preview::PlayOptions::MaxOctave, &options.play.octave},
        {"--speed", 1, preview::PlayOptions::MaxSpeed, &options.play.speed},
        {"--crystal", preview::PlayOptions::MinCrystalHz, preview::PlayOptions::MaxCrystalHz,
         &options.play.crystalHz},
    };
    bool optionsEnded = false, playSet = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const auto setting = std::find_if(std::begin(settings), std::end(settings),
                                          [arg](const Setting& s) { return s.name == arg; });
        if (!optionsEnded && (arg == "--wav" || setting != std::end(settings)) && i + 1 == args.size()) {
            return UsageError{"option '" + std::string(arg) + "' needs a value"};
        } else if (!optionsEnded && arg == "--wav") {
            options.wav = std::string(args[++i]);
        } else if (!optionsEnded && setting != std::end(settings)) {
            const std::optional<int> value = numberIn(args[++i], setting->first, setting->last);
            if (!value)
                return UsageError{std::string(arg) + " takes a whole number from " +
                                  std::to_string(setting->first) + " to " + std::to_string(setting->last) +
                                  ", not '" + std::string(args[i]) + "'"};
            *setting->value = *value;
            playSet = true;
        } else if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg == "--help") {
            options.help = true;
        } else if (!optionsEnded && arg == "--decimal") {
            options.decimal = true;
        } else if (!optionsEnded && arg.size() > 1 && arg.starts_with('-')) {
            return UsageError{"unknown option '" + std::string(arg) + "'"};
        } else if (options.file) {
            return UsageError{"more than one input file ('" + *options.file + "' and '" + std::string(arg) +
                              "')"};
        } else {
            options.file = std::string(arg);
        }
    }
    if (playSet && !options.wav)
        return UsageError{"--key, --octave, --speed and --crystal go with --wav"};
    return std::nullopt;
}

} // namespace kelvane::cli
