#include "FileSizeLimit.h"

#include <csignal>

namespace kelvane::cli {

void reportFileSizeLimitAsWriteError() { std::signal(SIGXFSZ, SIG_IGN); }

} // namespace kelvane::cli
