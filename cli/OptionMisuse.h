// What getopt_long's complaints mean, worded as the tools word a misuse of their command line.
#pragma once

#include "UsageError.h"

#include <getopt.h>

#include <functional>
#include <optional>
#include <string>

namespace kelvane::cli {

// "--name" of a long option of the table, or "-c" of a short one it does not name.
std::string optionName(const option* table, int id);

// The misuse that getopt_long reported by returning ':' (an option without its value) or '?' (an unknown
// option, an ambiguous abbreviation, or a value given to a flag), from its optopt and the argument it
// stopped at.
UsageError optionMisuse(const option* table, int returned, int optopt, const char* argument);

// Reads the command line's options with getopt_long, in GNU's ways (options after the operands too,
// abbreviations, --name=value), handing each to take with its value (null for a flag); a misuse that
// getopt_long finds is worded by optionMisuse. optind is left at the first operand.
std::optional<UsageError>
readOptions(int argc, char** argv, const char* shortOptions, const option* table,
            const std::function<std::optional<UsageError>(int id, const char* value)>& take);

} // namespace kelvane::cli
