#include "PreviewSettingsMenu.h"

#include <QFormLayout>
#include <QWidgetAction>

using kelvane::preview::PlayOptions;

namespace {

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
    action->setDefaultWidget(form);
    addAction(action);

    setOptions(PlayOptions{});
    for (QSpinBox* box : {KeyBox, OctaveBox, SpeedBox})
        connect(box, &QSpinBox::valueChanged, this, [this] { emit optionsChanged(options()); });
}

PlayOptions PreviewSettingsMenu::options() const {
    return PlayOptions{KeyBox->value(), OctaveBox->value(), SpeedBox->value()};
}

void PreviewSettingsMenu::setOptions(const PlayOptions& options) {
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
