#pragma once

#include "kelvane/import/ImportError.h"
#include "kelvane/import/SongImport.h"

#include <string>
#include <variant>

namespace kelvane {

// The whole content of the file, read in pieces and refused once it passes MaxSongFileBytes. Opening
// never waits when special files are refused: a named pipe without a writer is refused at once.
std::variant<std::string, ImportError> readBoundedFile(const std::string& path, SpecialFiles special);

} // namespace kelvane
