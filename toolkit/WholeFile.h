// A file written whole or not at all: into a temporary file beside it, renamed into place once complete.
// A failure leaves the file as it was and no temporary file behind.
#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <optional>

namespace toolkit {

class WholeFile {
public:
    // Writes the bytes; nothing on success, else the reason, in the user's words. A new file gets the
    // permissions given, or those a new file gets by default; a file replaced keeps its own.
    static std::optional<QString> write(const QString& path, const QByteArray& bytes,
                                        std::optional<QFileDevice::Permissions> permissions = std::nullopt);
};

} // namespace toolkit
