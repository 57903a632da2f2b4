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

} // namespace kelvane::cli
