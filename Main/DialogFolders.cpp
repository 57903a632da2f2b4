#include "DialogFolders.h"

#include <QDir>
#include <QFileInfo>

QString DialogFolders::examplesFolder() {
    const QString candidates[] = {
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

QString DialogFolders::openFolder() const { return lastFolder_.isEmpty() ? examplesFolder() : lastFolder_; }

QString DialogFolders::savePath(const QString& fileName) const {
    // The examples are no place for the user's own tunes.
    const QString folder = lastFolder_.isEmpty() ? QDir::homePath() : lastFolder_;
    return QDir(folder).filePath(fileName);
}

void DialogFolders::remember(const QString& pickedFile) {
    lastFolder_ = QFileInfo(pickedFile).absolutePath();
}
