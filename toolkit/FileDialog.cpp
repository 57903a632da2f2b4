#include "FileDialog.h"

#include "Desktop.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTreeView>

#include <algorithm>

namespace toolkit {
namespace {

// The columns of the dialog's detailed view.
enum Column { NameColumn, SizeColumn, TypeColumn, DateColumn };

// Qt's file model writes sizes and dates in the formats of the system's locale, which need not be the
// language the windows speak, and names a folder's type in a phrase Qt's translations lack; these are
// written in the formats of Qt's default locale, and in the file dialog's word for a folder.
class LocaleFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files || role != Qt::DisplayRole || index.column() == NameColumn)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex file = mapToSource(index);
        const bool folder = files->isDir(file);
        switch (index.column()) {
        case SizeColumn:
            return folder ? QString() : sizeText(files->size(file));
        case TypeColumn:
            return folder ? QCoreApplication::translate("QFileDialog", "Folder") : files->type(file);
        default:
            return QLocale().toString(files->lastModified(file), QLocale::ShortFormat);
        }
    }

    static QString sizeText(qint64 bytes) {
        return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
    }
};

// "Name (*.txt *.text)" gives "txt"; a filter of all files gives none.
QString firstSuffix(const QString& filter) {
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([^ );]+)"));
    return pattern.match(filter).captured(1);
}

} // namespace

FileDialog::FileDialog(QWidget* owner, const QString& caption, const QString& start, const QString& filter,
                       AcceptMode mode)
    : QFileDialog(owner, caption, QString(), filter) {
    setOption(QFileDialog::DontUseNativeDialog);
    putInFront(*this);
    setAcceptMode(mode);
    setFileMode(mode == AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    setProxyModel(new LocaleFileColumns(this));
    const QFileInfo startAt(start);
    if (startAt.isDir()) {
        setDirectory(start);
    } else {
        setDirectory(startAt.absolutePath());
        selectFile(startAt.fileName());
    }
    if (mode == AcceptSave) {
        connect(this, &QFileDialog::filterSelected, this, &FileDialog::followFileType);
        followFileType(selectedNameFilter());
    }
}

QString FileDialog::ask() {
    if (exec() != QDialog::Accepted)
        return {};
    return selectedFiles().value(0);
}

void FileDialog::followFileType(const QString& filter) { setDefaultSuffix(firstSuffix(filter)); }

void FileDialog::showEvent(QShowEvent* event) {
    QFileDialog::showEvent(event);
    fitColumns();
}

// Qt sizes the columns for English samples, too narrow for Chinese types and dates; each is made as
// wide as the longest text it may hold, and the dialog as wide as all of them.
void FileDialog::fitColumns() {
    auto* view = findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view)
        return;
    QHeaderView* header = view->header();
    const QFontMetrics metrics(view->font());
    const int padding = 3 * metrics.averageCharWidth();
    const QString samples[] = {
        QString(),
        LocaleFileColumns::sizeText(qint64{1023} << 20),
        QString(8, QChar(0x6587)), // a file type of eight Chinese characters
        QLocale().toString(QDateTime(QDate(2000, 12, 28), QTime(23, 58)), QLocale::ShortFormat),
    };
    for (const int column : {SizeColumn, TypeColumn, DateColumn}) {
        const QString title = header->model()->headerData(column, Qt::Horizontal).toString();
        const int wanted =
            std::max(metrics.horizontalAdvance(samples[column]), metrics.horizontalAdvance(title)) + padding;
        if (header->sectionSize(column) < wanted)
            header->resizeSection(column, wanted);
    }
    const int shortfall = header->length() - view->viewport()->width();
    if (shortfall > 0)
        resize(width() + shortfall + view->verticalScrollBar()->sizeHint().width(), height());
}

} // namespace toolkit
