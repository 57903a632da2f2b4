#include "DraftKeeper.h"

#include "DraftFile.h"

#include "Desktop.h"
#include "TMemo.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QUuid>

namespace {

const QStringList DraftNames{QStringLiteral("draft-*.json")};

QString lockPath(const QString& draftPath) { return draftPath + QStringLiteral(".lock"); }

} // namespace

QString DraftKeeper::defaultFolder() {
    // A relative path is no state folder, by the XDG rules.
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/kelvane/drafts");
}

DraftKeeper::DraftKeeper(FileCommands* files, QWidget* window, const QString& folder)
    : QObject(window), files_(files), folder_(folder) {
    pause_.setSingleShot(true);
    pause_.setInterval(PauseMilliseconds);
    deadline_.setSingleShot(true);
    deadline_.setInterval(MostMillisecondsLost);
    connect(&pause_, &QTimer::timeout, this, &DraftKeeper::keepNow);
    connect(&deadline_, &QTimer::timeout, this, &DraftKeeper::keepNow);
    // After the document has compared the new text with the one it keeps.
    connect(files_->editor()->document(), &QTextDocument::contentsChanged, this, &DraftKeeper::textChanged);
    connect(files_->document(), &TuneDocument::titleChanged, this, &DraftKeeper::documentChanged);
    connect(files_, &FileCommands::changesLetGo, this, &DraftKeeper::letChangesGo);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &DraftKeeper::keepNow);
    window->installEventFilter(this);
}

// The lock goes with the keeper; the draft stays for the next start when there is something to lose.
DraftKeeper::~DraftKeeper() = default;

bool DraftKeeper::eventFilter(QObject*, QEvent* event) {
    // Before the window asks whether to save: a question answered 不保存 removes the draft again.
    if (event->type() == QEvent::Close)
        keepNow();
    return false;
}

void DraftKeeper::textChanged() {
    letGo_ = false;
    if (!files_->document()->isModified())
        return discard();
    pause_.start();
    if (!deadline_.isActive())
        deadline_.start();
}

void DraftKeeper::documentChanged() {
    if (!files_->document()->isModified())
        discard();
}

void DraftKeeper::letChangesGo() {
    letGo_ = true;
    discard();
}

void DraftKeeper::keepNow() {
    pause_.stop();
    deadline_.stop();
    if (letGo_ || !files_->document()->isModified())
        return discard();
    write();
}

void DraftKeeper::write() {
    std::optional<QString> failure;
    if (path_.isEmpty())
        failure = startDraft();
    if (!failure)
        failure = DraftFile::write(path_, files_->draft());
    if (!failure) {
        failureTold_ = false;
        return;
    }
    if (failureTold_)
        return;
    failureTold_ = true;
    toolkit::ShowMessage(
        QStringLiteral("无法为尚未保存的乐谱留存备份（%1）。窗口关闭后这些修改将会丢失，请先保存。")
            .arg(*failure));
}

// A draft of this window's own, in a folder only its user may enter: drafts hold what the user typed.
std::optional<QString> DraftKeeper::startDraft() {
    const QString folder = QDir::toNativeSeparators(folder_);
    if (!QDir().mkpath(folder_) ||
        !QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return QStringLiteral("无法建立文件夹“%1”").arg(folder);
    const QString name =
        QStringLiteral("draft-%1.json").arg(QUuid::createUuid().toString(QUuid::WithoutBraces));
    if (!claim(QDir(folder_).filePath(name)))
        return QStringLiteral("无法在文件夹“%1”中建立文件").arg(folder);
    return std::nullopt;
}

void DraftKeeper::discard() {
    pause_.stop();
    deadline_.stop();
    if (!path_.isEmpty())
        QFile::remove(path_);
    lock_.reset();
    path_.clear();
}

// A draft is this window's while it holds the draft's lock; the lock of a window that has ended, however
// it ended, is found stale and taken over.
bool DraftKeeper::claim(const QString& path) {
    auto lock = std::make_unique<QLockFile>(lockPath(path));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    lock_ = std::move(lock);
    path_ = path;
    return true;
}

bool DraftKeeper::restoreLeftOver() {
    const QFileInfoList drafts = QDir(folder_).entryInfoList(DraftNames, QDir::Files, QDir::Time);
    for (const QFileInfo& file : drafts) {
        if (!claim(file.absoluteFilePath()))
            continue;
        if (const std::optional<Draft> draft = DraftFile::read(path_)) {
            files_->restore(*draft);
            return true;
        }
        // Not a draft this program can read: left as it is, for the user to look at.
        lock_.reset();
        path_.clear();
    }
    return false;
}
