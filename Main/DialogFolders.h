// Where the file dialogs start: the open dialog in the example tunes until the user has picked a
// file, then every dialog in the folder of the last file picked in this session.
#pragma once

#include <QString>

class DialogFolders {
public:
    // The installed examples folder when it exists, else the source tree's in a development build;
    // empty when neither exists.
    static QString examplesFolder();

    QString openFolder() const;
    // A path for the save dialog: the file name offered, in the folder to start in.
    QString savePath(const QString& fileName) const;
    void remember(const QString& pickedFile);

private:
    QString lastFolder_;
};
