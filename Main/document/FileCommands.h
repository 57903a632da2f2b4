// The tune's file commands: open, save, save under a new name, import a song (asking which of its
// tracks when it has several), reopen a recent file, and the question before changes would be lost.
//
//   open / recent / drop ──► TuneFile::read ──┐
//   import ──► SongImporter (TrackDialog) ────┴─► editor text ──► TuneDocument (name, modified)
//   save / save as ◄── TuneDocument::filePath, DialogFolders
#pragma once

#include "DialogFolders.h"
#include "DraftFile.h"
#include "RecentFiles.h"
#include "SongImporter.h"
#include "TuneDocument.h"

#include "kelvane/preview/PlayOptions.h"

namespace toolkit {
class TMemo;
}

class FileCommands : public QObject {
    Q_OBJECT

public:
    // window: the owner of the dialogs.
    FileCommands(toolkit::TMemo* editor, QWidget* window);

    toolkit::TMemo* editor() const { return editor_; }
    TuneDocument* document() const { return document_; }
    RecentFiles* recentFiles() const { return recentFiles_; }
    DialogFolders& folders() { return folders_; }

    // Import is offered once an importer is set.
    void setSongImporter(SongImporter importer) { songImporter_ = std::move(importer); }
    bool canImport() const { return bool(songImporter_); }

    // Empties the editor for a new tune, once changes that would be lost are saved or let go.
    void startNew();
    // Asks for a tune file and opens it; a song picked among all files is imported.
    void open();
    // Writes the tune to its file; asks for a file name (saveAs) when it has none or the user cannot
    // write to it. False when nothing was saved.
    bool save();
    bool saveAs();
    // Asks for a song and imports it.
    void importSong();
    // A file picked to open, dropped, picked from the recent files or named at start: imported when it
    // is a song, else opened as a tune's text. One that cannot be opened leaves the recent files.
    void openFile(const QString& path);
    // Whether the window may close: a tune typed from scratch closes at once; changes to a tune from a
    // file are saved or let go as the user answers.
    bool mayClose();

    // The editor's text with the document it belongs to, as a draft keeps it.
    Draft draft() const;
    // Brings back a draft: its text in the editor, modified against its file as it is now on disk.
    void restore(const Draft& draft);

signals:
    // An import sets the preview to the Play call that sounds the song as it goes.
    void songImported(const kelvane::preview::PlayOptions& play);
    // The folder of the last file picked, or the recent files, changed.
    void remembered();
    // The user chose not to save the changes that the editor holds.
    void changesLetGo();

private:
    void openTuneFile(const QString& path);
    // textIfNoSong: a file that is no song at all is opened as a tune's text instead.
    void importSongFile(const QString& path, bool textIfNoSong);
    // Asks which track to import when the song has several with notes; track stays empty for the
    // default one. False when the import ends here: the user cancelled, or the song cannot be listed.
    bool askTrack(const QString& path, std::optional<int>& track, bool textIfNoSong);
    void refuseImport(const QString& path, const ImportFailure& failure, bool textIfNoSong);
    bool writeTo(const QString& path);
    // Whether the editor's text may go: unchanged, or saved, or let go by the user.
    bool mayLoseChanges();
    void showTune(const QString& text);
    void remember(const QString& path);

    toolkit::TMemo* editor_;
    QWidget* window_;
    TuneDocument* document_;
    RecentFiles* recentFiles_;
    DialogFolders folders_;
    SongImporter songImporter_;
};
