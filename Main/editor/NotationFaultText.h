// The core's faults of the notation, worded in Chinese for the user.
#pragma once

#include "kelvane/encoding/NotationEncoder.h"

#include <QString>

// Where the fault stands and what is wrong, as an editor's tooltip shows it:
// "第 3 行第 12 列：“9” 不是音符（音符是 1–7）".
QString notationFaultText(const kelvane::NotationError& fault);

// The token as the user can read it: control characters drawn as their symbols (a tab as ␉), and a
// token that was cut short ending in "…".
QString shownToken(const kelvane::NotationError& fault);
