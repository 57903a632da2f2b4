// The editor's text that is not saved, kept on disk with the document it belongs to, so that a window
// that closes, is killed or loses its power gives it back at the next start. A draft is written whole
// or not at all (a temporary file renamed into place), readable only by its user.
#pragma once

#include <QString>

#include <optional>

struct Draft {
    // The editor's text, lines joined by LF as the editor holds them.
    QString text;
    // The tune file the text was opened from or saved to, or the song it was imported from; both empty
    // for a tune typed from scratch.
    QString filePath;
    QString songPath;
};

class DraftFile {
public:
    // The draft kept at path, or nothing when there is none or it is no draft.
    static std::optional<Draft> read(const QString& path);
    // Writes the draft whole, for its user alone; nothing on success, else why it could not be written.
    static std::optional<QString> write(const QString& path, const Draft& draft);
};
