#pragma once

#include <QStringList>

class QMimeData;

namespace toolkit {

// The local files among what is being dragged or dropped; empty for text and for remote links.
QStringList localFiles(const QMimeData* dragged);

} // namespace toolkit
