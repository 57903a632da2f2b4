// The tune in the editor as a document: where its text came from (a tune file opened or saved, or a
// song imported) and whether the editor still holds that text. The window's title and the question
// before changes are lost follow from it.
#pragma once

#include <QObject>
#include <QString>

class QPlainTextEdit;

class TuneDocument : public QObject {
    Q_OBJECT

public:
    explicit TuneDocument(QPlainTextEdit* editor, QObject* parent = nullptr);

    // The editor's text is now that of the tune file at path, just opened or saved.
    void setFile(const QString& path);
    // The editor's text is now the melody imported from the song at path.
    void setImportedSong(const QString& path);

    // The tune file that saving writes; empty for a tune typed from scratch or imported.
    const QString& filePath() const { return filePath_; }
    // The file that saving under a new name offers: the tune file, a text file named after the
    // imported song beside it, or none.
    QString offeredPath() const;
    // The file the text came from; empty for a tune typed from scratch.
    QString name() const;
    // Whether the editor's text differs from what was opened, imported or saved (from the empty text
    // for a tune typed from scratch).
    bool isModified() const { return modified_; }
    // programTitle, or "NAME — programTitle" with "*" before NAME while the text is modified; a tune
    // typed from scratch is "*无标题 — programTitle".
    QString windowTitle(const QString& programTitle) const;

signals:
    void titleChanged();

private:
    void keep(const QString& filePath, const QString& songPath);
    void editorChanged();

    QPlainTextEdit* editor_;
    // The editor's text as it came, lines joined by LF as the editor holds them.
    QString keptText_;
    QString filePath_;
    QString songPath_;
    bool modified_ = false;
};
