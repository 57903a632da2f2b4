// Marks the faults of the notation in the editor while the user types: a red wavy underline under every
// illegal token and every note past the player's limit, and a tooltip that says why. A token after the
// last comma, which is not converted, gets a warning's mark of its own.
//
//   editor change ─► (pause in typing) ─► CheckNotation ─► faults ─► underlines of the part in view
//                                                       └─► checked(): the tune's size for others
//
// The check runs once the typing pauses, never inside a keystroke. Only the marks in view are handed to
// the editor, so a text with thousands of faults costs no more to paint than one with a few; scrolling
// brings the others. Until the next check the marks in place move with the text they cover.
#pragma once

#include "TMemo.h"

#include "kelvane/encoding/NotationEncoder.h"

#include <QHelpEvent>
#include <QObject>
#include <QTimer>

#include <vector>

class NotationMarker : public QObject {
    Q_OBJECT

public:
    // How long the typing must pause before the text is checked again.
    static constexpr int PauseMilliseconds = 200;

    explicit NotationMarker(toolkit::TMemo* editor);

    // Checks the editor's text now instead of after the pause.
    void checkNow();

signals:
    // After every check of the editor's text.
    void checked(const kelvane::NotationCheck& check);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void textChanged();
    void showMarksInView();
    void showTip(const QHelpEvent& help);
    // The document position of the character under the point of the viewport, or -1.
    int characterAt(QPoint point) const;

    toolkit::TMemo* editor_;
    QTimer pause_;
    // The last check, kept whole so that its memory serves the next one.
    kelvane::NotationCheck check_;
    // Where its faults stand in the editor's text, in the same order, then its token after the last comma.
    std::vector<toolkit::TMemo::Span> stretches_;
    // The text changed since the last check: the stretches are out of date, the marks in place are not.
    bool changedSinceCheck_ = false;
    bool isTrailing(std::size_t stretch) const { return stretch == check_.faults.size(); }
    // The stretch each mark in the editor stands for.
    std::vector<std::size_t> markedFaults_;
};
