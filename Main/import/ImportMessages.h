// What the window tells the user of an import, in Chinese. The import library gives its report as
// values and words it in English for the command line; the window words the same values here.
#pragma once

#include "SongImporter.h"

#include "kelvane/import/ImportError.h"

#include <QString>
#include <QStringList>

namespace ImportMessages {

// The import done: the song's name, the Play call that sounds it as the song goes, and the report.
QString imported(const QString& songName, const ImportedTune& tune);
// Why the library takes a part by default ("named like a melody, sung to words"): "名称像旋律、配有歌词".
QString defaultReason(const std::string& english);
// The report of an import, a line each.
QStringList reportLines(const kelvane::ImportReport& report);
// Why the library refuses a song file, as one sentence.
QString refusalReason(const kelvane::ImportError& error);
// Why the song cannot be imported.
QString refused(const QString& songName, const ImportFailure& failure);

} // namespace ImportMessages
