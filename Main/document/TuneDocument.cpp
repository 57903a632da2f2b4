/*
 * Decides whether the tune is modified by comparing the editor's text with a kept copy, so undoing
 * an edit by hand clears the mark too. The editor must hold the new text before setFile,
 * setImportedSong or restore is called: the first two copy it from there, and restore compares it
 * with the file's text. The title is worked out on request, and titleChanged tells when to ask
 * again.
 */
#include "TuneDocument.h"

#include "LineEnds.h"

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
    // Putting the text into the editor may already have run editorChanged against the old copy and
    // set this.
    modified_ = false;
    restored_ = false;
    emit titleChanged();
}

void TuneDocument::restore(const QString& filePath, const QString& songPath, const QString& fileText) {
    // As the editor holds it, lines joined by LF.
    keptText_ = toolkit::withCrLf(fileText).remove(u'\r');
    filePath_ = absolute(filePath);
    songPath_ = absolute(songPath);
    modified_ = differsFromKept();
    restored_ = true;
    emit titleChanged();
}

QString TuneDocument::offeredPath() const {
    if (!filePath_.isEmpty())
        return filePath_;
    if (songPath_.isEmpty())
        return {};
    const QFileInfo song(songPath_);
    // Just the last suffix goes: "waltz.v2.mid" offers "waltz.v2.txt".
    return song.dir().filePath(song.completeBaseName() + QStringLiteral(".txt"));
}

QString TuneDocument::name() const {
    return QFileInfo(filePath_.isEmpty() ? songPath_ : filePath_).fileName();
}

QString TuneDocument::windowTitle(const QString& programTitle) const {
    QString shown = name();
    // Also reached when text typed from scratch is deleted again.
    if (shown.isEmpty() && !modified_)
        return programTitle;
    if (shown.isEmpty())
        shown = QStringLiteral("无标题");
    // restored_ stays set through later edits until keep resets it, so the note comes and goes
    // with the star.
    if (modified_ && restored_)
        shown += QStringLiteral("（已恢复）");
    return (modified_ ? QStringLiteral("*") : QString()) + shown + QStringLiteral(" — ") + programTitle;
}

// Runs on every keystroke: texts of different lengths differ without reading them.
bool TuneDocument::differsFromKept() const {
    const QTextDocument* text = editor_->document();
    // characterCount includes the closing paragraph separator: an empty document counts 1, which
    // matches a kept size of 0.
    return text->characterCount() - 1 != keptText_.size() || text->toPlainText() != keptText_;
}

void TuneDocument::editorChanged() {
    const bool modified = differsFromKept();
    if (modified == modified_)
        return;
    modified_ = modified;
    emit titleChanged();
}
