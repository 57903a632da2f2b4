// Asks which track, channel or part of a song to import. They are listed as the importer lists
// them, by number, name and note count, with the one it imports by default chosen at first and the
// reason it is the default below them.
#pragma once

#include "kelvane/import/SongPart.h"

#include <QDialog>
#include <QLabel>
#include <QTreeWidget>

#include <optional>
#include <vector>

class TrackDialog : public QDialog {
    Q_OBJECT

public:
    // parts: those with notes, at least one.
    TrackDialog(const QString& songName, const std::vector<kelvane::SongPart>& parts, QWidget* parent);

    // The number of the chosen part.
    int chosenNumber() const;

    // The number of the part the user imports, or nothing when the user cancels.
    static std::optional<int> choose(const QString& songName, const std::vector<kelvane::SongPart>& parts,
                                     QWidget* parent);

    QTreeWidget* Tracks;
    // "默认选中音轨 3，理由：名称像旋律、一次只有一个音"; hidden when the importer gives no reason.
    QLabel* DefaultReason;
};
