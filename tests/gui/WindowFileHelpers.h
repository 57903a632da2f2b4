// Files dropped on the window, and an importer standing in for the import library, as the window
// tests use them.
#pragma once

#include "SongImporter.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>

inline void drop(QWidget* target, const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &dropped);
    QVERIFY(dropped.isAccepted());
    QCoreApplication::processEvents();
}

// Answers with what the test sets; lists no tracks, so the default one is imported.
struct FakeImporter {
    std::variant<ImportedTune, ImportFailure> answer;
    QStringList asked;

    SongImporter importer() {
        SongImporter importer;
        importer.importTrack = [this](const QString& path, std::optional<int>) {
            asked.append(path);
            return answer;
        };
        return importer;
    }
};
