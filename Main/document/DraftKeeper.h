// Keeps the editor's text on disk while it is not saved, and brings it back at the next start: nothing
// the user typed is lost when the window closes at once, is killed or loses its power.
//
//   editor change ─► (pause, or at the latest MostMillisecondsLost) ─► DraftFile::write
//   saved, opened, new, changes let go ─► the draft is removed
//   start ─► restoreLeftOver: the newest draft no running window holds ─► editor, document
//
// Each window keeps its own draft, locked while it runs, so that two windows at once never write over
// each other's text; a draft whose window has ended, however it ended, is free for the next start.
#pragma once

#include "FileCommands.h"

#include <QLockFile>
#include <QTimer>

#include <memory>
#include <optional>

class DraftKeeper : public QObject {
    Q_OBJECT

public:
    // How long the typing pauses before the text is written, and the longest it is left unwritten
    // while the typing goes on.
    static constexpr int PauseMilliseconds = 1000;
    static constexpr int MostMillisecondsLost = 2000;

    // kelvane/drafts in the user's state folder ($XDG_STATE_HOME, ~/.local/state by default).
    static QString defaultFolder();

    // window: the window the files' editor is in; its closing writes the draft at once.
    DraftKeeper(FileCommands* files, QWidget* window, const QString& folder = defaultFolder());
    ~DraftKeeper() override;

    // Brings back the newest text left unsaved by a window that has ended; false when there is none.
    bool restoreLeftOver();
    // Writes the draft now, or removes it when nothing is left to lose.
    void keepNow();

    // The draft this window writes; empty while it has none.
    const QString& draftPath() const { return path_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void textChanged();
    void documentChanged();
    void letChangesGo();
    void discard();
    bool claim(const QString& path);
    void write();
    // Nothing when this window has a draft of its own to write, else why it cannot have one.
    std::optional<QString> startDraft();

    FileCommands* files_;
    QString folder_;
    QString path_;
    std::unique_ptr<QLockFile> lock_;
    QTimer pause_;
    QTimer deadline_;
    // The user let the changes go: they are not kept until the text changes again.
    bool letGo_ = false;
    // A failed write is told once, not at every pause in the typing.
    bool failureTold_ = false;
};
