#include "DraftFile.h"

#include "TuneFile.h"

#include "WholeFile.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString Text = QStringLiteral("text");
const QString FilePath = QStringLiteral("file");
const QString SongPath = QStringLiteral("song");

// JSON escapes a character in six bytes at most; a draft larger than a tune's text can be is no draft.
constexpr qint64 MaxBytes = 6 * TuneFile::MaxBytes + 4096;

} // namespace

std::optional<Draft> DraftFile::read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxBytes)
        return std::nullopt;
    const QJsonDocument json = QJsonDocument::fromJson(file.readAll());
    const QJsonObject draft = json.object();
    if (!json.isObject() || !draft.value(Text).isString() || !draft.value(FilePath).isString() ||
        !draft.value(SongPath).isString())
        return std::nullopt;
    return Draft{draft.value(Text).toString(), draft.value(FilePath).toString(),
                 draft.value(SongPath).toString()};
}

std::optional<QString> DraftFile::write(const QString& path, const Draft& draft) {
    const QJsonObject json{{Text, draft.text}, {FilePath, draft.filePath}, {SongPath, draft.songPath}};
    return toolkit::WholeFile::write(path, QJsonDocument(json).toJson(QJsonDocument::Compact),
                                     QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
