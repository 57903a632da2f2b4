// The window's command line, kelvane [--help] [--version] [FILE], read before any window exists:
// help, the version and a misuse are answered on the terminal, without a display.
#pragma once

#include <QString>

#include <optional>

class CommandLine {
public:
    // Reads the arguments. --help and --version are printed here, a misuse is reported on standard error.
    CommandLine(int argc, char** argv);

    // Whether the window is to start; if not, the program ends with exitCode().
    bool startsWindow() const { return !exitCode_; }
    int exitCode() const { return exitCode_.value_or(0); }

    // The file to open or import, or an empty string.
    const QString& file() const { return file_; }

private:
    std::optional<int> exitCode_;
    QString file_;
};
