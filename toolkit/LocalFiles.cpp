#include "LocalFiles.h"

#include <QMimeData>
#include <QUrl>

namespace toolkit {

QStringList localFiles(const QMimeData* dragged) {
    QStringList paths;
    if (!dragged || !dragged->hasUrls())
        return paths;
    for (const QUrl& url : dragged->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    return paths;
}

} // namespace toolkit
