// What the firmware dialog tells the user of a build, in Chinese, from the values the board library
// returns; the library's English sentences stay with the command line.
#pragma once

#include "kelvane/board/BuildFailure.h"
#include "kelvane/board/FirmwareVerification.h"

#include <QString>

namespace FirmwareMessages {

// Why no image was written, for every kind and cause of failure but a program too large for the
// chip, which the dialog tells with its figures.
QString failure(const kelvane::board::BuildFailure& failure);
// The proof's figures: pitch, lengths and the tune's drift.
QString proofFigures(const kelvane::board::Verification& proof);
// What the simulator found wrong, a line each.
QString proofProblems(const kelvane::board::Verification& proof);

} // namespace FirmwareMessages
