#include "WindowSettings.h"

#include "TMainForm.h"

#include <QFileInfo>

namespace {

const QString Key = QStringLiteral("preview/key");
const QString Octave = QStringLiteral("preview/octave");
const QString Speed = QStringLiteral("preview/speed");
const QString StayOnTop = QStringLiteral("window/stayOnTop");
const QString FollowEnd = QStringLiteral("editor/followEnd");
const QString LastFolder = QStringLiteral("files/lastFolder");
const QString Recent = QStringLiteral("files/recent");
const QString Board = QStringLiteral("firmware/board");

// A number that was kept, or the fallback when there is none, it is no number or it is out of range: a
// value edited by hand stays where the user put it only when it means what the user meant.
int number(const QSettings& settings, const QString& key, int minimum, int maximum, int fallback) {
    bool ok = false;
    const int value = settings.value(key).toInt(&ok);
    return ok && minimum <= value && value <= maximum ? value : fallback;
}

} // namespace

WindowSettings::WindowSettings(TMainForm* window)
    : QObject(window), window_(window), settings_(QSettings::NativeFormat, QSettings::UserScope,
                                                  QStringLiteral("kelvane"), QStringLiteral("kelvane")) {
    restore();
    connect(window_->PreviewSettings, &PreviewSettingsMenu::optionsChanged, this,
            &WindowSettings::keepPreview);
    connect(window_->StayOnTopAction, &QAction::toggled, this,
            [this](bool onTop) { settings_.setValue(StayOnTop, onTop); });
    connect(window_->FollowEndAction, &QAction::toggled, this,
            [this](bool follow) { settings_.setValue(FollowEnd, follow); });
    connect(window_->Files, &FileCommands::remembered, this, &WindowSettings::keepFiles);
    connect(window_->Firmware, &FirmwareDialog::lastBoardChanged, this,
            [this](const QString& id) { settings_.setValue(Board, id); });
}

void WindowSettings::restore() {
    using kelvane::preview::PlayOptions;
    const PlayOptions designed = window_->PreviewSettings->options();
    window_->PreviewSettings->setOptions(
        {number(settings_, Key, 0, PlayOptions::MaxKey, designed.key),
         number(settings_, Octave, PlayOptions::MinOctave, PlayOptions::MaxOctave, designed.octave),
         number(settings_, Speed, 1, PlayOptions::MaxSpeed, designed.speed)});
    window_->StayOnTopAction->setChecked(settings_.value(StayOnTop, true).toBool());
    window_->FollowEndAction->setChecked(settings_.value(FollowEnd, true).toBool());
    // A folder that has gone since leaves the dialogs where they start on a first run.
    if (const QString folder = settings_.value(LastFolder).toString(); QFileInfo(folder).isDir())
        window_->Files->folders().setLastFolder(folder);
    window_->Files->recentFiles()->setFiles(settings_.value(Recent).toStringList());
    // A board the boards file no longer has is simply not found in the dialog's list.
    window_->Firmware->setLastBoard(settings_.value(Board).toString());
}

void WindowSettings::keepPreview() {
    const kelvane::preview::PlayOptions options = window_->PreviewSettings->options();
    settings_.setValue(Key, options.key);
    settings_.setValue(Octave, options.octave);
    settings_.setValue(Speed, options.speed);
}

void WindowSettings::keepFiles() {
    settings_.setValue(LastFolder, window_->Files->folders().lastFolder());
    settings_.setValue(Recent, window_->Files->recentFiles()->files());
}
