#include "DialogFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString DialogFolders::examplesFolder() {
    const QString candidates[] = {
        // Among the desktop's data folders ($XDG_DATA_DIRS), as every installed program's data is found.
        QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("kelvane/examples"),
                               QStandardPaths::LocateDirectory),
        QStringLiteral(KELVANE_EXAMPLES_INSTALL_DIR),
#ifdef KELVANE_EXAMPLES_SOURCE_DIR
        QStringLiteral(KELVANE_EXAMPLES_SOURCE_DIR),
#endif
    };
    for (const QString& folder : candidates)
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    return {};
}

QString DialogFolders::documentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString DialogFolders::openFolder() const { return lastFolder_.isEmpty() ? examplesFolder() : lastFolder_; }

QString DialogFolders::savePath(const QString& offered) const {
    const QFileInfo file(lastFolder_.isEmpty() ? QDir(documentsFolder()).filePath(offered)
                                               : QDir(lastFolder_).filePath(offered));
    if (QFileInfo(file.absolutePath()).isWritable())
        return file.absoluteFilePath();
    return QDir(documentsFolder()).filePath(file.fileName());
}

void DialogFolders::remember(const QString& pickedFile) {
    lastFolder_ = QFileInfo(pickedFile).absolutePath();
}
