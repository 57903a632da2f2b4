// A misuse of a program's command line, as the message to print.
#pragma once

#include <string>

namespace kelvane::cli {

struct UsageError {
    std::string message;
};

} // namespace kelvane::cli
