/*
 * Connects the window's two import functions to the import library. Each converts the path, calls
 * the library and turns its result into either the window's value or a failure already worded for
 * the user. The functions capture nothing, so the importer can be copied freely.
 */
#include "LibrarySongImporter.h"

#include "ImportMessages.h"

#include "kelvane/import/SongImport.h"

#include <QFile>

namespace {

// The braces fill the members by position, so their order must match ImportedTune and the first
// members of PlayOptions.
ImportedTune toTune(const kelvane::ImportedSong& song) {
    return {QString::fromStdString(song.notation), {song.key, song.octave, song.speed}, song.report};
}

ImportFailure toFailure(const kelvane::ImportError& error) {
    using Kind = kelvane::ImportError::Kind;
    // Any kind other than the two named here becomes Unreadable.
    const ImportFailure::Kind kind = error.kind() == Kind::NotASong ? ImportFailure::Kind::NotASong
                                     : error.kind() == Kind::NothingImportable
                                         ? ImportFailure::Kind::NothingImportable
                                         : ImportFailure::Kind::Unreadable;
    return {kind, ImportMessages::refusalReason(error)};
}

// The library takes a byte string, so the path is encoded as Qt encodes file names.
std::string nativePath(const QString& path) { return QFile::encodeName(path).toStdString(); }

} // namespace

SongImporter librarySongImporter() {
    SongImporter importer;
    // A named pipe or a device is refused rather than waited on: the window must never block.
    importer.importTrack = [](const QString& path,
                              std::optional<int> track) -> std::variant<ImportedTune, ImportFailure> {
        auto result = kelvane::importSongFile(nativePath(path), track, kelvane::RepeatReading::Played,
                                              kelvane::SpecialFiles::Refuse);
        if (const auto* song = std::get_if<kelvane::ImportedSong>(&result))
            return toTune(*song);
        return toFailure(std::get<kelvane::ImportError>(result));
    };
    importer.listTracks =
        [](const QString& path) -> std::variant<std::vector<kelvane::SongPart>, ImportFailure> {
        auto result = kelvane::listSongFile(nativePath(path));
        // The pointer is not const, so the list can be moved out of the result instead of copied.
        if (auto* parts = std::get_if<std::vector<kelvane::SongPart>>(&result))
            return std::move(*parts);
        return toFailure(std::get<kelvane::ImportError>(result));
    };
    return importer;
}
