#include "TuneDocument.h"

#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>

namespace {

QString absolute(const QString& path) {
    return path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

} // namespace

TuneDocument::TuneDocument(QPlainTextEdit* editor, QObject* parent) : QObject(parent), editor_(editor) {
    connect(editor_->document(), &QTextDocument::contentsChanged, this, &TuneDocument::editorChanged);
}

void TuneDocument::setFile(const QString& path) { keep(path, {}); }

void TuneDocument::setImportedSong(const QString& path) { keep({}, path); }

void TuneDocument::keep(const QString& filePath, const QString& songPath) {
    keptText_ = editor_->toPlainText();
    filePath_ = absolute(filePath);
    songPath_ = absolute(songPath);
    modified_ = false;
    emit titleChanged();
}

QString TuneDocument::offeredPath() const {
    if (!filePath_.isEmpty())
        return filePath_;
    if (songPath_.isEmpty())
        return {};
    const QFileInfo song(songPath_);
    return song.dir().filePath(song.completeBaseName() + QStringLiteral(".txt"));
}

QString TuneDocument::name() const {
    return QFileInfo(filePath_.isEmpty() ? songPath_ : filePath_).fileName();
}

QString TuneDocument::windowTitle(const QString& programTitle) const {
    QString shown = name();
    if (shown.isEmpty() && !modified_)
        return programTitle;
    if (shown.isEmpty())
        shown = QStringLiteral("无标题");
    return (modified_ ? QStringLiteral("*") : QString()) + shown + QStringLiteral(" — ") + programTitle;
}

// Runs on every keystroke: texts of different lengths differ without reading them.
void TuneDocument::editorChanged() {
    const QTextDocument* text = editor_->document();
    const bool modified = text->characterCount() - 1 != keptText_.size() || text->toPlainText() != keptText_;
    if (modified == modified_)
        return;
    modified_ = modified;
    emit titleChanged();
}
