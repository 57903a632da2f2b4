#pragma once

#include <QString>

namespace toolkit {

// Why a system call failed, in Chinese, for messages that name the system's reason. The C library has
// no Chinese catalogue on every system, so the reasons a user meets with files are worded here; any
// other keeps the library's own text and its number.
QString systemErrorText(int errorNumber);

} // namespace toolkit
