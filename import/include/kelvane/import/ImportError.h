#pragma once

#include <string>

namespace kelvane {

struct ImportError {
    enum class Kind { NotASong, NothingImportable, Unreadable };
    Kind kind = Kind::Unreadable;
    std::string message; // one clear sentence, without the file name
};

} // namespace kelvane
