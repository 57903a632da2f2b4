// The 试听 button's right-click menu: the key, octave shift and speed the preview plays with, the
// arguments that the player's Play call takes besides the tune. The array text does not carry them.
// The common speeds are a click away in a submenu, any other is typed into a box it offers.
#pragma once

#include "kelvane/preview/PlayOptions.h"

#include <QActionGroup>
#include <QMenu>
#include <QSpinBox>

class PreviewSettingsMenu : public QMenu {
    Q_OBJECT

public:
    explicit PreviewSettingsMenu(QWidget* parent = nullptr);

    kelvane::preview::PlayOptions options() const;
    void setOptions(const kelvane::preview::PlayOptions& options);

    // "Play(Music_Code, K, O, S)", the call that plays the tune on the beeper as the preview does.
    static QString playCall(const kelvane::preview::PlayOptions& options);

    QSpinBox* KeyBox;
    QSpinBox* OctaveBox;
    QSpinBox* SpeedBox;
    // "常用速度": a checkable entry per common speed, and "其他…".
    QMenu* SpeedChoices;

signals:
    void optionsChanged(const kelvane::preview::PlayOptions& options);

private:
    void createSpeedChoices();
    void askForSpeed();

    QActionGroup* commonSpeeds_;
};
