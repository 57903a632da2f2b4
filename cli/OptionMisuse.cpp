#include "OptionMisuse.h"

#include "kelvane/encoding/TerminalQuoting.h"

namespace kelvane::cli {

std::string optionName(const option* table, int id) {
    for (const option* entry = table; entry->name; ++entry)
        if (entry->val == id)
            return std::string("--") + entry->name;
    return std::string("-") + static_cast<char>(id);
}

UsageError optionMisuse(const option* table, int returned, int optopt, const char* argument) {
    if (returned == ':')
        return {"option " + terminalQuoted(optionName(table, optopt)) + " needs a value"};
    // An option of the table refused with '?' is a flag that was given a value.
    for (const option* entry = table; optopt != 0 && entry->name; ++entry)
        if (entry->val == optopt)
            return {"option " + terminalQuoted(optionName(table, optopt)) + " takes no value"};
    return {"unknown option " + terminalQuoted(optopt ? optionName(table, optopt) : argument)};
}

std::optional<UsageError>
readOptions(int argc, char** argv, const char* shortOptions, const option* table,
            const std::function<std::optional<UsageError>(int id, const char* value)>& take) {
    opterr = 0; // the misuse is worded by optionMisuse, naming the option as it was written
    for (int id; (id = getopt_long(argc, argv, shortOptions, table, nullptr)) != -1;) {
        if (id == ':' || id == '?')
            return optionMisuse(table, id, optopt, argv[optind - 1]);
        if (std::optional<UsageError> misuse = take(id, optarg))
            return misuse;
    }
    return std::nullopt;
}

} // namespace kelvane::cli
