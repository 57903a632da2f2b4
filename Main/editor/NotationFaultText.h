// The core's faults of the notation, and its warning of a token that no comma ends, worded in Chinese
// for the user.
#pragma once

#include "kelvane/encoding/NotationEncoder.h"

#include <QString>

// Where the fault stands and what is wrong, as an editor's tooltip shows it:
// "第 3 行第 12 列：“9” 不是音符（音符是 1–7）".
QString notationFaultText(const kelvane::NotationError& fault);

// What follows the last comma, which is not converted: "第 1 行第 5 列：“3” 后面没有逗号，不会被转换（…）".
QString trailingTokenText(const kelvane::TrailingToken& trailing);

// The token as the user can read it: control characters drawn as their symbols (a tab as ␉), and a
// token that was cut short ending in "…".
QString shownToken(const std::string& token, bool cut);
