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
    // The editor's text is now one kept unsaved from an earlier run, of the tune file or song at the
    // path; fileText is that file's text as it is now, or empty. The title says the text was restored
    // until it is saved or replaced.
    void restore(const QString& filePath, const QString& songPath, const QString& fileText);

    // The tune file that saving writes; empty for a tune typed from scratch or imported.
    const QString& filePath() const { return filePath_; }
    // The song the text was imported from; empty for a tune from a file or typed from scratch.
    const QString& songPath() const { return songPath_; }
    // The file that saving under a new name offers: the tune file, a text file named after the
    // imported song beside it, or none.
    QString offeredPath() const;
    // The file the text came from; empty for a tune typed from scratch.
    QString name() const;
    // Whether the editor's text differs from what was opened, imported or saved (from the empty text
    // for a tune typed from scratch).
    bool isModified() const { return modified_; }
    // programTitle, or "NAME — programTitle" with "*" before NAME while the text is modified; a tune
    // typed from scratch is "*无标题 — programTitle", a restored one "*NAME（已恢复） — programTitle".
    QString windowTitle(const QString& programTitle) const;

signals:
    void titleChanged();

private:
    void keep(const QString& filePath, const QString& songPath);
    void editorChanged();
    bool differsFromKept() const;

    QPlainTextEdit* editor_;
    // The editor's text as it came, lines joined by LF as the editor holds them.
    QString keptText_;
    QString filePath_;
    QString songPath_;
    bool modified_ = false;
    bool restored_ = false;
};
