// The files the user opened, imported or saved last, newest first, as a submenu that opens them again.
#pragma once

#include <QMenu>
#include <QStringList>

class RecentFiles : public QObject {
    Q_OBJECT

public:
    static constexpr int MaxFiles = 10;

    explicit RecentFiles(QObject* parent = nullptr);
    ~RecentFiles() override;

    const QStringList& files() const { return files_; }
    // Replaces the list, as remembered from an earlier run: the first MaxFiles absolute paths, once each.
    void setFiles(const QStringList& files);
    // Puts the file at the top, once.
    void add(const QString& path);
    void remove(const QString& path);

    // "最近的文件": an entry per file, numbered, and one that clears the list; disabled while it is empty.
    QMenu* menu() const { return menu_; }

signals:
    void picked(const QString& path);
    void changed();

private:
    void update(const QStringList& files);
    void fillMenu();

    QStringList files_;
    QMenu* menu_;
};
