#include "LibrarySongImporter.h"

#include "kelvane/import/SongImport.h"

#include <QFile>

namespace {

ImportedTune toTune(const kelvane::ImportedSong& song) {
    ImportedTune tune{QString::fromStdString(song.notation), {song.key, song.octave, song.speed}, {}};
    for (const std::string& line : kelvane::englishReport(song.report))
        tune.report.append(QString::fromStdString(line));
    return tune;
}

ImportFailure toFailure(const kelvane::ImportError& error) {
    using Kind = kelvane::ImportError::Kind;
    const ImportFailure::Kind kind = error.kind() == Kind::NotASong ? ImportFailure::Kind::NotASong
                                     : error.kind() == Kind::NothingImportable
                                         ? ImportFailure::Kind::NothingImportable
                                         : ImportFailure::Kind::Unreadable;
    return {kind, QString::fromStdString(kelvane::englishSentence(error))};
}

} // namespace

SongImporter librarySongImporter() {
    return [](const QString& path) -> std::variant<ImportedTune, ImportFailure> {
        // A named pipe or a device is refused rather than waited on: the window must never block.
        auto result = kelvane::importSongFile(QFile::encodeName(path).toStdString(), std::nullopt,
                                              kelvane::RepeatReading::Played, kelvane::SpecialFiles::Refuse);
        if (const auto* song = std::get_if<kelvane::ImportedSong>(&result))
            return toTune(*song);
        return toFailure(std::get<kelvane::ImportError>(result));
    };
}
