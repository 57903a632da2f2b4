// Songs of other formats (MIDI, MusicXML, RTTTL) brought into the window as notation. The window
// asks through this seam, so that a test can put a stand-in in place of the import library.
#pragma once

#include "kelvane/import/ImportReport.h"
#include "kelvane/import/SongPart.h"
#include "kelvane/preview/PlayOptions.h"

#include <QString>

#include <functional>
#include <optional>
#include <variant>
#include <vector>

struct ImportedTune {
    QString notation;
    // The Play call's key, octave shift and speed that sound the notation at the song's pitch and tempo.
    kelvane::preview::PlayOptions play;
    // Where the melody came from, and what the import had to change or leave out.
    kelvane::ImportReport report;
};

struct ImportFailure {
    enum class Kind { NotASong, NothingImportable, Unreadable };

    Kind kind = Kind::Unreadable;
    QString message;
};

struct SongImporter {
    // The melody of the song file: of the track, channel or part with that number, or of the one the
    // import takes by default.
    std::function<std::variant<ImportedTune, ImportFailure>(const QString& path, std::optional<int> track)>
        importTrack;
    // The song's tracks, channels or parts to choose from; without it the default one is imported.
    std::function<std::variant<std::vector<kelvane::SongPart>, ImportFailure>(const QString& path)>
        listTracks;

    explicit operator bool() const { return bool(importTrack); }
};
