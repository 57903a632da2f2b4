/*
 * The setter, add, remove and the menu's clear entry all go through update, which makes the paths
 * absolute, drops repeats and cuts the list. When the result equals files_ it stops there, so
 * neither the menu nor a listener of changed is disturbed. Otherwise fillMenu throws the old
 * entries away and builds new ones from files_. Choosing an entry does not open the file here: it
 * emits picked with the path.
 */
#include "RecentFiles.h"

#include <QDir>
#include <QFileInfo>

namespace {

// In a menu text a single & marks the accelerator key, so "R&B.txt" has to be passed as
// "R&&B.txt".
QString withoutAccelerators(QString text) { return text.replace(u'&', QStringLiteral("&&")); }

// "~/tunes" for a folder in the home folder, as the user knows it.
QString shownFolder(const QString& path) {
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    const QString home = QDir::toNativeSeparators(QDir::homePath());
    // The separator keeps a neighbour out: with the home /home/ann, the folder /home/anna stays as
    // it is.
    if (folder == home || folder.startsWith(home + QDir::separator()))
        return u'~' + folder.mid(home.size());
    return folder;
}

} // namespace

RecentFiles::RecentFiles(QObject* parent) : QObject(parent), menu_(new QMenu(QStringLiteral("最近的文件"))) {
    menu_->setToolTipsVisible(true);
    fillMenu();
}

// The menu was made without a parent, so nothing else here deletes it.
RecentFiles::~RecentFiles() { delete menu_; }

void RecentFiles::setFiles(const QStringList& files) { update(files); }

void RecentFiles::add(const QString& path) {
    QStringList files = files_;
    files.prepend(path);
    update(files);
}

void RecentFiles::remove(const QString& path) {
    QStringList files = files_;
    files.removeAll(QFileInfo(path).absoluteFilePath());
    update(files);
}

void RecentFiles::update(const QStringList& files) {
    QStringList absolute;
    for (const QString& path : files)
        if (!path.isEmpty())
            absolute.append(QFileInfo(path).absoluteFilePath());
    // The first of equal paths stays, which is how add moves a known file to the top. Cutting
    // before this would let a repeat push out the oldest file.
    absolute.removeDuplicates();
    absolute = absolute.mid(0, MaxFiles);
    if (absolute == files_)
        return;
    files_ = absolute;
    fillMenu();
    emit changed();
}

void RecentFiles::fillMenu() {
    menu_->clear();
    for (qsizetype i = 0; i < files_.size(); ++i) {
        const QString& path = files_[i];
        const QString name = withoutAccelerators(QFileInfo(path).fileName());
        const QString folder = withoutAccelerators(shownFolder(path));
        // The first nine get their digit as the accelerator key, the tenth 0.
        QAction* entry = menu_->addAction(QStringLiteral("&%1 %2  (%3)").arg((i + 1) % 10).arg(name, folder));
        entry->setToolTip(QDir::toNativeSeparators(path));
        connect(entry, &QAction::triggered, this, [this, path] { emit picked(path); });
    }
    menu_->addSeparator();
    menu_->addAction(QStringLiteral("清除列表"), this, [this] { update({}); });
    menu_->setEnabled(!files_.isEmpty());
}
