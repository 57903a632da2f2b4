// Songs of other formats (MIDI, MusicXML, RTTTL) brought into the window as notation. The window
// asks through this seam, so that a test can put a stand-in in place of the import library.
#pragma once

#include "kelvane/preview/PlayOptions.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <variant>

struct ImportedTune {
    QString notation;
    // The Play call's key, octave shift and speed that sound the notation at the song's pitch and tempo.
    kelvane::preview::PlayOptions play;
    // What the import had to change or leave out, a line each.
    QStringList report;
};

struct ImportFailure {
    enum class Kind { NotASong, NothingImportable, Unreadable };

    Kind kind = Kind::Unreadable;
    QString message;
};

using SongImporter = std::function<std::variant<ImportedTune, ImportFailure>(const QString& path)>;
