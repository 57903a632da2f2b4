#pragma once

#include <QFileDevice>
#include <QString>

#include <cerrno>

namespace toolkit {

// Why a system call failed, in Chinese, for messages that name the system's reason. The C library has
// no Chinese catalogue on every system, so the reasons a user meets with files are worded here; any
// other keeps the library's own text and its number.
QString systemErrorText(int errorNumber);

// Runs one step of reading or writing a file. On failure, failure is the system's reason for it, or 0
// when Qt refused without asking the system.
template <typename Step> bool attempt(Step step, int& failure) {
    errno = 0;
    if (step())
        return true;
    failure = errno;
    return false;
}

// Why a step that attempt ran failed: the system's reason, else Qt's.
QString failureText(int failure, const QFileDevice& file);

} // namespace toolkit
