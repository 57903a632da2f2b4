#include "EncodeOptions.h"

namespace kelvane::cli {

std::string_view encodeUsage() {
    return "Usage: kelvane-encode [--decimal] [FILE]\n"
           "Turn a tune in numbered notation into the C array that the Tonbrek player plays.\n"
           "Reads FILE, or standard input when FILE is absent or '-'.\n"
           "\n"
           "  --decimal  print the bytes in decimal instead of hexadecimal\n"
           "  --help     show this help and exit\n"
           "\n"
           "Exit status: 0 converted, 1 illegal notation, 2 misuse or unreadable input.\n";
}

std::optional<UsageError> parseEncodeOptions(std::span<const std::string_view> args, EncodeOptions& options) {
    bool optionsEnded = false;
    for (std::string_view arg : args) {
        if (!optionsEnded && arg == "--") {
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
    return std::nullopt;
}

} // namespace kelvane::cli
