/*
 * Puts spin boxes for key, octave and speed into a menu and reports a change as one PlayOptions
 * value. The boxes themselves hold the state: options() reads them and setOptions() writes them.
 * The submenu and the number prompt set the speed through SpeedBox, so its valueChanged signal
 * both moves the tick and announces the change. Each box signals for itself, so one setOptions()
 * call can emit optionsChanged up to three times.
 */
#include "PreviewSettingsMenu.h"

#include "Desktop.h"

#include <QFormLayout>
#include <QWidgetAction>

using kelvane::preview::PlayOptions;

namespace {

// Tempos that tunes are commonly played at, in quarter notes a minute.
constexpr int CommonSpeeds[] = {60, 80, 90, 100, 120, 144, 160, 200, 240};

QSpinBox* settingBox(int minimum, int maximum, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setRange(minimum, maximum);
    box->setAccelerated(true);
    return box;
}

} // namespace

PreviewSettingsMenu::PreviewSettingsMenu(QWidget* parent) : QMenu(parent) {
    auto* form = new QWidget(this);
    KeyBox = settingBox(0, PlayOptions::MaxKey, form);
    OctaveBox = settingBox(PlayOptions::MinOctave, PlayOptions::MaxOctave, form);
    SpeedBox = settingBox(1, PlayOptions::MaxSpeed, form);
    auto* layout = new QFormLayout(form);
    layout->addRow(QStringLiteral("调 K（升高的半音数）"), KeyBox);
    layout->addRow(QStringLiteral("八度 O（1 降、2 原调、3 升）"), OctaveBox);
    layout->addRow(QStringLiteral("速度 S（每分钟四分音符数）"), SpeedBox);
    auto* action = new QWidgetAction(this);
    // A menu holds actions, not widgets, so the form goes in through this one, which takes
    // ownership of it.
    action->setDefaultWidget(form);
    addAction(action);
    createSpeedChoices();

    // Runs after the speed entries are connected, so their ticks follow the value, and before
    // optionsChanged is, so the defaults are not announced as a change.
    setOptions(PlayOptions{});
    for (QSpinBox* box : {KeyBox, OctaveBox, SpeedBox})
        connect(box, &QSpinBox::valueChanged, this, [this] { emit optionsChanged(options()); });
}

void PreviewSettingsMenu::createSpeedChoices() {
    SpeedChoices = addMenu(QStringLiteral("常用速度"));
    commonSpeeds_ = new QActionGroup(this);
    // A speed between the common ones ticks none of them.
    commonSpeeds_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const int speed : CommonSpeeds) {
        QAction* choice = SpeedChoices->addAction(QString::number(speed));
        choice->setCheckable(true);
        choice->setData(speed);
        commonSpeeds_->addAction(choice);
        connect(choice, &QAction::triggered, this, [this, speed] { SpeedBox->setValue(speed); });
    }
    SpeedChoices->addSeparator();
    SpeedChoices->addAction(QStringLiteral("其他…"), this, &PreviewSettingsMenu::askForSpeed);
    connect(SpeedBox, &QSpinBox::valueChanged, this, [this](int speed) {
        // setChecked() does not emit triggered, so ticking an entry here cannot set the speed
        // again.
        for (QAction* choice : commonSpeeds_->actions())
            choice->setChecked(choice->data().toInt() == speed);
    });
}

void PreviewSettingsMenu::askForSpeed() {
    const std::optional<int> speed =
        toolkit::AskNumber(QStringLiteral("试听速度"),
                           QStringLiteral("速度 S（每分钟四分音符数，1–%1）：").arg(PlayOptions::MaxSpeed),
                           SpeedBox->value(), 1, PlayOptions::MaxSpeed);
    // Without a number the speed stays as it was.
    if (speed)
        SpeedBox->setValue(*speed);
}

PlayOptions PreviewSettingsMenu::options() const {
    return PlayOptions{KeyBox->value(), OctaveBox->value(), SpeedBox->value()};
}

void PreviewSettingsMenu::setOptions(const PlayOptions& options) {
    // A box clamps a value outside its range, so options() can afterwards differ from what was
    // passed in.
    KeyBox->setValue(options.key);
    OctaveBox->setValue(options.octave);
    SpeedBox->setValue(options.speed);
}

QString PreviewSettingsMenu::playCall(const PlayOptions& options) {
    return QStringLiteral("Play(Music_Code, %1, %2, %3)")
        .arg(options.key)
        .arg(options.octave)
        .arg(options.speed);
}
