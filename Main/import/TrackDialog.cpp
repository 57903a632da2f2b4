/*
 * Lists the parts of a song in a table and hands back the number of the one the user picks.
 * choose() is the whole path: it builds the dialog, runs it and reads chosenNumber() once the
 * dialog was accepted. A part's number travels as user data in column 0 of its row, so the visible
 * text is never parsed back. At least one part is needed, since the row height and the chosen
 * number are both taken from a row.
 */
#include "TrackDialog.h"

#include "ImportMessages.h"

#include "Desktop.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The list is as high as this many parts, within these bounds; a song with more scrolls.
constexpr int FewestRows = 4;
constexpr int MostRows = 8;

// A kind other than the two tested falls through to the word for a track, so a new kind needs its
// own branch here.
QString kindName(const std::string& kind) {
    if (kind == "channel")
        return QStringLiteral("通道");
    if (kind == "part")
        return QStringLiteral("声部");
    return QStringLiteral("音轨");
}

QString partName(const kelvane::SongPart& part) {
    QString name = part.name.empty() ? QStringLiteral("（无名称）") : QString::fromStdString(part.name);
    if (part.percussion)
        name += QStringLiteral("（打击乐）");
    return name;
}

} // namespace

TrackDialog::TrackDialog(const QString& songName, const std::vector<kelvane::SongPart>& parts,
                         QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("选择要导入的旋律"));
    toolkit::putInFront(*this);
    auto* question =
        new QLabel(QStringLiteral("“%1”中有几个含音符的部分。要导入哪一个的旋律？").arg(songName), this);
    question->setWordWrap(true);

    Tracks = new QTreeWidget(this);
    Tracks->setHeaderLabels({QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("音符数")});
    Tracks->setRootIsDecorated(false);
    Tracks->setAllColumnsShowFocus(true);
    for (const kelvane::SongPart& part : parts) {
        // Constructing the row with the tree as parent appends it and gives the tree ownership.
        auto* row = new QTreeWidgetItem(Tracks, {kindName(part.kind) + QStringLiteral(" %1").arg(part.number),
                                                 partName(part), QString::number(part.notes)});
        row->setData(0, Qt::UserRole, part.number);
        row->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        // The first row is chosen because nothing is yet, and a default further down takes over:
        // of parts 1, 2 and 3 with 2 the default, the choice goes to 1, then 2, and stays there.
        if (part.isDefault || !Tracks->currentItem())
            Tracks->setCurrentItem(row);
    }
    Tracks->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    Tracks->header()->setStretchLastSection(false);
    // This sets every column, so the stretch of the name column has to follow it.
    Tracks->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    Tracks->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    // 2 parts still get the height of 4 rows, 6 get 6, and 20 get 8 and scroll.
    const int rows = std::clamp(static_cast<int>(parts.size()), FewestRows, MostRows);
    // The style can change fonts and margins, so it is applied before the header and a row are
    // measured.
    Tracks->ensurePolished();
    Tracks->setFixedHeight(Tracks->header()->sizeHint().height() + rows * Tracks->sizeHintForRow(0) +
                           2 * Tracks->frameWidth());
    connect(Tracks, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);

    // As kelvane-import --list gives it, so that the user knows what the choice was made on.
    DefaultReason = new QLabel(this);
    DefaultReason->setWordWrap(true);
    for (const kelvane::SongPart& part : parts)
        if (part.isDefault && !part.defaultReason.empty())
            DefaultReason->setText(QStringLiteral("默认选中%1 %2，理由：%3")
                                       .arg(kindName(part.kind))
                                       .arg(part.number)
                                       .arg(ImportMessages::defaultReason(part.defaultReason)));
    // A hidden label takes no room in the layout, so no gap is left when there is no reason.
    DefaultReason->setVisible(!DefaultReason->text().isEmpty());

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    buttons->addButton(QStringLiteral("导入"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(question);
    layout->addWidget(Tracks, 1);
    layout->addWidget(DefaultReason);
    layout->addWidget(buttons);
    // Wide enough for the question on one line and long names beside their number and count.
    setMinimumWidth(question->fontMetrics().horizontalAdvance(question->text()) +
                    2 * layout->contentsMargins().left());
    Tracks->setFocus();
}

// Relies on a current row, which the constructor sets as long as it was given a part.
int TrackDialog::chosenNumber() const { return Tracks->currentItem()->data(0, Qt::UserRole).toInt(); }

std::optional<int> TrackDialog::choose(const QString& songName, const std::vector<kelvane::SongPart>& parts,
                                       QWidget* parent) {
    TrackDialog dialog(songName, parts, parent);
    // Escape and the window's close button reject the dialog too, so they count as cancelling.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosenNumber();
}
