// Where the file dialogs start: the open dialog in the example tunes until the user has picked a
// file, then every dialog in the folder of the last file picked. Saving never starts in a folder the
// user cannot write to, such as the installed examples: it starts in the user's documents instead.
#pragma once

#include <QString>

class DialogFolders {
public:
    // The example tunes in the desktop's data folders, else in the folder they are installed to, else
    // the source tree's in a development build; empty when there are none.
    static QString examplesFolder();
    // The user's documents folder, or the home folder where there is none.
    static QString documentsFolder();

    QString openFolder() const;
    // A path for the save dialog: the file offered (a path, or a name for the last folder), in the
    // documents folder instead when its own folder cannot be written to.
    QString savePath(const QString& offered) const;
    void remember(const QString& pickedFile);

    const QString& lastFolder() const { return lastFolder_; }
    void setLastFolder(const QString& folder) { lastFolder_ = folder; }

private:
    QString lastFolder_;
};
