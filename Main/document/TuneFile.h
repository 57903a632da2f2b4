// Tunes kept in files: UTF-8 text, CR LF line ends when written, any line ends when read. A file
// is written whole or not at all: into a temporary file beside it, renamed into place once complete.
#pragma once

#include <QString>

#include <variant>

class TuneFile {
public:
    // Why a file could not be read or written, as the user is told.
    struct Error {
        QString message;
    };

    // Past this a file is no tune, and the editor would crawl.
    static constexpr qint64 MaxBytes = qint64{16} << 20;

    // The file's text without a byte-order mark, or why it cannot be opened as a tune: unreadable, not
    // a regular file (a folder, a named pipe, a device), too large, or not text (a NUL byte or bytes that
    // are not UTF-8). Never waits for a named pipe's writer.
    static std::variant<QString, Error> read(const QString& path);

    // Writes the text with CR LF line ends; nothing on success. On failure the file is as it was.
    static std::variant<std::monostate, Error> write(const QString& path, const QString& text);
};
