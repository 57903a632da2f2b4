#include "FileCommands.h"

#include "ImportMessages.h"
#include "TrackDialog.h"
#include "TuneFile.h"

#include "Desktop.h"
#include "TMemo.h"

#include <QFileInfo>

#include <algorithm>

namespace {

const QString TuneSuffix = QStringLiteral("txt");
const QStringList SongSuffixes{QStringLiteral("mid"), QStringLiteral("midi"), QStringLiteral("musicxml"),
                               QStringLiteral("xml"), QStringLiteral("mxl"),  QStringLiteral("rtttl")};
const QString TuneFilter = QStringLiteral("乐谱文本 (*.%1);;所有文件 (*)").arg(TuneSuffix);
const QString SongFilter =
    QStringLiteral("乐曲 (*.%1);;所有文件 (*)").arg(SongSuffixes.join(QStringLiteral(" *.")));
const QString DefaultTuneFileName = QStringLiteral("乐谱.") + TuneSuffix;

QString fileName(const QString& path) { return QFileInfo(path).fileName(); }

// What the file's name says it is: a tune's text, a song, or either.
enum class NamedAs { Tune, Song, Either };

NamedAs namedAs(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == TuneSuffix)
        return NamedAs::Tune;
    return SongSuffixes.contains(suffix) ? NamedAs::Song : NamedAs::Either;
}

// Saving replaces the file with a temporary file renamed over it, so its folder must take new files too.
bool canWriteInPlace(const QString& path) {
    const QFileInfo file(path);
    return (!file.exists() || file.isWritable()) && QFileInfo(file.absolutePath()).isWritable();
}

} // namespace

FileCommands::FileCommands(toolkit::TMemo* editor, QWidget* window)
    : QObject(window), editor_(editor), window_(window), document_(new TuneDocument(editor, this)),
      recentFiles_(new RecentFiles(this)) {
    connect(recentFiles_, &RecentFiles::picked, this, &FileCommands::openFile);
    connect(recentFiles_, &RecentFiles::changed, this, &FileCommands::remembered);
}

void FileCommands::startNew() {
    if (!mayLoseChanges())
        return;
    showTune(QString());
    document_->setFile(QString());
}

void FileCommands::open() {
    const QString path =
        toolkit::OpenFileName(window_, QStringLiteral("打开乐谱"), folders_.openFolder(), TuneFilter);
    if (!path.isEmpty())
        openFile(path);
}

bool FileCommands::save() {
    const QString& path = document_->filePath();
    if (path.isEmpty() || !canWriteInPlace(path))
        return saveAs();
    return writeTo(path);
}

bool FileCommands::saveAs() {
    const QString offered = document_->offeredPath();
    const QString path = toolkit::SaveFileName(
        window_, QStringLiteral("保存乐谱"),
        folders_.savePath(offered.isEmpty() ? DefaultTuneFileName : offered), TuneFilter);
    if (path.isEmpty())
        return false;
    return writeTo(path);
}

void FileCommands::importSong() {
    const QString path =
        toolkit::OpenFileName(window_, QStringLiteral("导入乐曲"), folders_.openFolder(), SongFilter);
    if (!path.isEmpty())
        importSongFile(path, false);
}

// The file is opened or imported as its name says, so that a refusal is worded for what the user took
// it to be. A file whose name does not say is a song when the importer takes it, else a tune's text; one
// that cannot be read at all is refused as a file to open.
void FileCommands::openFile(const QString& path) {
    const NamedAs named = songImporter_ ? namedAs(path) : NamedAs::Tune;
    const QFileInfo file(path);
    if (named == NamedAs::Tune || (named == NamedAs::Either && !(file.isFile() && file.isReadable())))
        return openTuneFile(path);
    importSongFile(path, named == NamedAs::Either);
}

bool FileCommands::mayClose() { return document_->name().isEmpty() || mayLoseChanges(); }

Draft FileCommands::draft() const {
    return {editor_->toPlainText(), document_->filePath(), document_->songPath()};
}

void FileCommands::restore(const Draft& draft) {
    showTune(draft.text);
    QString fileText;
    if (!draft.filePath.isEmpty())
        if (const auto read = TuneFile::read(draft.filePath);
            const QString* text = std::get_if<QString>(&read))
            fileText = *text;
    document_->restore(draft.filePath, draft.songPath, fileText);
}

void FileCommands::openTuneFile(const QString& path) {
    remember(path);
    const auto read = TuneFile::read(path);
    if (const auto* error = std::get_if<TuneFile::Error>(&read)) {
        recentFiles_->remove(path);
        return toolkit::ShowMessage(error->message);
    }
    if (!mayLoseChanges())
        return;
    showTune(std::get<QString>(read));
    document_->setFile(path);
    recentFiles_->add(path);
}

void FileCommands::importSongFile(const QString& path, bool textIfNoSong) {
    remember(path);
    std::optional<int> track;
    if (!askTrack(path, track, textIfNoSong))
        return;
    const auto imported = songImporter_.importTrack(path, track);
    if (const auto* failure = std::get_if<ImportFailure>(&imported))
        return refuseImport(path, *failure, textIfNoSong);
    const ImportedTune& tune = std::get<ImportedTune>(imported);
    if (!mayLoseChanges())
        return;
    showTune(tune.notation);
    document_->setImportedSong(path);
    recentFiles_->add(path);
    emit songImported(tune.play);
    toolkit::ShowMessage(ImportMessages::imported(fileName(path), tune));
}

bool FileCommands::askTrack(const QString& path, std::optional<int>& track, bool textIfNoSong) {
    if (!songImporter_.listTracks)
        return true;
    const auto listed = songImporter_.listTracks(path);
    if (const auto* failure = std::get_if<ImportFailure>(&listed)) {
        refuseImport(path, *failure, textIfNoSong);
        return false;
    }
    std::vector<kelvane::SongPart> withNotes;
    std::ranges::copy_if(std::get<std::vector<kelvane::SongPart>>(listed), std::back_inserter(withNotes),
                         [](const kelvane::SongPart& part) { return part.notes > 0; });
    if (withNotes.size() < 2)
        return true;
    const std::optional<int> chosen = TrackDialog::choose(fileName(path), withNotes, window_);
    if (!chosen)
        return false;
    // The default one is imported as it is without a choice, with the same report.
    const bool isDefault = std::ranges::any_of(
        withNotes, [&](const kelvane::SongPart& part) { return part.number == *chosen && part.isDefault; });
    if (!isDefault)
        track = chosen;
    return true;
}

void FileCommands::refuseImport(const QString& path, const ImportFailure& failure, bool textIfNoSong) {
    if (textIfNoSong && failure.kind == ImportFailure::Kind::NotASong)
        return openTuneFile(path);
    recentFiles_->remove(path);
    toolkit::ShowMessage(ImportMessages::refused(fileName(path), failure));
}

bool FileCommands::writeTo(const QString& path) {
    remember(path);
    const auto written = TuneFile::write(path, editor_->Text());
    if (const auto* error = std::get_if<TuneFile::Error>(&written)) {
        toolkit::ShowMessage(error->message);
        return false;
    }
    document_->setFile(path);
    recentFiles_->add(path);
    return true;
}

bool FileCommands::mayLoseChanges() {
    if (!document_->isModified())
        return true;
    QString question = QStringLiteral("编辑器中的乐谱已修改，尚未保存。要先保存吗？");
    if (!document_->filePath().isEmpty())
        question = QStringLiteral("乐谱“%1”已修改。要保存修改吗？").arg(document_->name());
    else if (!document_->name().isEmpty())
        question = QStringLiteral("从“%1”导入的乐谱已修改，尚未保存。要先保存吗？").arg(document_->name());
    switch (toolkit::AskToSave(question)) {
    case toolkit::SaveChoice::Save:
        return save();
    case toolkit::SaveChoice::Discard:
        emit changesLetGo();
        return true;
    case toolkit::SaveChoice::Cancel:
        break;
    }
    return false;
}

// A tune that comes from a file is read from its beginning; the caret stays at the end for the palette.
void FileCommands::showTune(const QString& text) {
    editor_->SetText(text);
    editor_->LineScroll(-static_cast<int>(text.size()), -editor_->LineCount());
}

void FileCommands::remember(const QString& path) {
    folders_.remember(path);
    emit remembered();
}
