// Why a tune's notation is refused, as a compiler would say it, so that editors can jump to it.
#pragma once

#include "kelvane/encoding/NotationEncoder.h"

#include <string>

namespace kelvane::cli {

// "NAME:LINE:COLUMN: error: illegal token 'x'", "...: error: '#' cannot follow a rest" or
// "...: error: too many notes (at most 2047)".
std::string notationErrorLine(const std::string& name, const NotationError& error);

// "NAME:LINE:COLUMN: warning: '3' after the last comma is not converted (a comma ends every note)".
std::string trailingTokenWarningLine(const std::string& name, const TrailingToken& trailing);

} // namespace kelvane::cli
