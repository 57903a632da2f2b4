/*
 * Reads the editor's text into music and a layout, and translates between the caret and the notes.
 * text_, music_ and layout_ are replaced together in layOutNow(), so a note's offset is looked up
 * in the very text it was counted in. Typing only restarts a single-shot timer, while caret moves
 * are handled at once.
 */
#include "ScoreFollower.h"

#include "DocumentPositions.h"
#include "NotationMarker.h"

// settings_ is declared before layout_ and so is ready for this first layout of an empty tune,
// which keeps layout() from returning null.
ScoreFollower::ScoreFollower(toolkit::TMemo* editor, QObject* parent)
    : QObject(parent), editor_(editor),
      layout_(std::make_shared<kelvane::score::ScoreLayout>(kelvane::score::layoutScore({}, settings_))) {
    pause_.setSingleShot(true);
    pause_.setInterval(NotationMarker::PauseMilliseconds);
    connect(&pause_, &QTimer::timeout, this, &ScoreFollower::layOutNow);
    connect(editor_, &toolkit::TMemo::Change, this, &ScoreFollower::textChanged);
    connect(editor_, &QPlainTextEdit::cursorPositionChanged, this, &ScoreFollower::caretMoved);
}

void ScoreFollower::setActive(bool active) {
    // Set before laying out, because caretMoved(), called at the end of that, does nothing while
    // inactive.
    active_ = active;
    if (active_)
        layOutNow();
    else
        pause_.stop();
}

void ScoreFollower::setSettings(const kelvane::score::ScoreSettings& settings) {
    settings_ = settings;
    if (active_)
        layOutNow();
}

void ScoreFollower::textChanged() {
    if (active_)
        pause_.start();
}

void ScoreFollower::layOutNow() {
    pause_.stop();
    text_ = editor_->toPlainText().toUtf8();
    music_ = kelvane::score::readTuneMusic({text_.constData(), static_cast<std::size_t>(text_.size())});
    layout_ = std::make_shared<kelvane::score::ScoreLayout>(kelvane::score::layoutScore(music_, settings_));
    // Announced before the caret's note, so that a listener has the layout that the note number
    // belongs to.
    emit laidOut();
    caretMoved();
}

// Between layouts the caret is placed in the text the last layout read, which the typing since has
// moved only a little.
void ScoreFollower::caretMoved() {
    if (!active_)
        return;
    // The editor counts UTF-16 units and the music UTF-8 bytes: behind a leading "音" the caret is
    // at position 1 but at byte 3.
    DocumentPositions positions(text_);
    const int note =
        kelvane::score::noteAtOffset(music_, positions.byteOffsetOf(editor_->textCursor().position()));
    if (note == caretNote_)
        return;
    caretNote_ = note;
    emit caretNoteChanged(note);
}

void ScoreFollower::putCaretOn(const kelvane::score::SourceSpan& token) {
    DocumentPositions positions(text_);
    QTextCursor cursor = editor_->textCursor();
    cursor.setPosition(positions.positionOf(token.offset));
    editor_->setTextCursor(cursor);
    editor_->ensureCursorVisible();
    // Where the user goes on typing.
    editor_->window()->activateWindow();
    editor_->setFocus();
}
