// Keeps the score of the editor's tune: laid out anew once the typing pauses, as the editor's marks are,
// and the note at the editor's caret; puts the caret on a token the score points at.
//
//   editor change ─► (pause in typing) ─► readTuneMusic ─► layoutScore ─► laidOut()
//   caret move ─► noteAtOffset ─► caretNoteChanged()          putCaretOn(token) ─► editor caret
#pragma once

#include "TMemo.h"

#include "kelvane/score/ScoreLayout.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <memory>

class ScoreFollower : public QObject {
    Q_OBJECT

public:
    explicit ScoreFollower(toolkit::TMemo* editor, QObject* parent = nullptr);

    // Follows the editor while active; an inactive follower costs the editor nothing.
    void setActive(bool active);
    // Lays the tune out again with these.
    void setSettings(const kelvane::score::ScoreSettings& settings);
    const kelvane::score::ScoreSettings& settings() const { return settings_; }
    // Lays out the editor's text now instead of after the pause.
    void layOutNow();

    std::shared_ptr<const kelvane::score::ScoreLayout> layout() const { return layout_; }
    // The note whose token or marks hold the caret, or the last before it; -1 before the first.
    int caretNote() const { return caretNote_; }
    // Puts the editor's caret at the token's start, brings it into the editor's view and the keyboard to
    // the editor.
    void putCaretOn(const kelvane::score::SourceSpan& token);

signals:
    void laidOut();
    void caretNoteChanged(int note);

private:
    void textChanged();
    void caretMoved();

    toolkit::TMemo* editor_;
    QTimer pause_;
    bool active_ = false;
    kelvane::score::ScoreSettings settings_;
    // The text the layout was made from, as the reader counted it.
    QByteArray text_;
    kelvane::score::TuneMusic music_;
    std::shared_ptr<const kelvane::score::ScoreLayout> layout_;
    int caretNote_ = -1;
};
