#include "NotationMarker.h"

#include "DocumentPositions.h"
#include "NotationFaultText.h"

#include <QScrollBar>
#include <QTextCursor>
#include <QToolTip>

#include <algorithm>

namespace {

using Span = toolkit::TMemo::Span;

// The document positions of the faults and of the token after the last comma, in one pass, since they
// stand in the order of the text and do not overlap; the token after the last comma comes after every
// fault.
void findInDocument(const QByteArray& utf8, const kelvane::NotationCheck& check,
                    std::vector<Span>& stretches) {
    stretches.clear();
    DocumentPositions positions(utf8);
    for (const kelvane::NotationError& fault : check.faults) {
        const int begin = positions.positionOf(fault.offset);
        stretches.push_back({begin, positions.positionOf(fault.end)});
    }
    if (check.trailing) {
        const int begin = positions.positionOf(check.trailing->offset);
        stretches.push_back({begin, positions.positionOf(check.trailing->end)});
    }
}

// A red wave under the token. Qt keeps a wave within the font's descent, which at the editor's small
// size is a pale ripple, so a light red ground makes the token stand out as well.
QTextCharFormat faultFormat() {
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    format.setUnderlineColor(Qt::red);
    format.setBackground(QColor(255, 0, 0, 40));
    return format;
}

// A token that converts to nothing is no error: a dotted orange line on a pale yellow ground.
QTextCharFormat warningFormat() {
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::DotLine);
    format.setUnderlineColor(QColor(230, 120, 0));
    format.setBackground(QColor(255, 200, 0, 70));
    return format;
}

} // namespace

NotationMarker::NotationMarker(toolkit::TMemo* editor) : QObject(editor), editor_(editor) {
    pause_.setSingleShot(true);
    pause_.setInterval(PauseMilliseconds);
    connect(&pause_, &QTimer::timeout, this, &NotationMarker::checkNow);
    connect(editor_, &toolkit::TMemo::Change, this, &NotationMarker::textChanged);
    // The editor scrolls itself to keep the caret in view without a word from its vertical scroll bar,
    // but tells every scroll by lines in its update requests.
    connect(editor_, &QPlainTextEdit::updateRequest, this, [this](const QRect&, int scrolledBy) {
        if (scrolledBy != 0)
            showMarksInView();
    });
    connect(editor_->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &NotationMarker::showMarksInView);
    editor_->viewport()->installEventFilter(this);
}

void NotationMarker::textChanged() {
    changedSinceCheck_ = true;
    pause_.start();
}

void NotationMarker::checkNow() {
    pause_.stop();
    const QByteArray text = editor_->toPlainText().toUtf8();
    kelvane::CheckNotation({text.constData(), static_cast<std::size_t>(text.size())}, check_);
    findInDocument(text, check_, stretches_);
    changedSinceCheck_ = false;
    emit checked(check_);
    showMarksInView();
}

void NotationMarker::showMarksInView() {
    if (changedSinceCheck_)
        return;
    markedFaults_.clear();
    for (const Span& span : editor_->spansInView()) {
        // The first fault that ends after the span begins.
        auto stretch = std::ranges::upper_bound(stretches_, span.begin, {}, &Span::end);
        for (; stretch != stretches_.end() && stretch->begin < span.end; ++stretch) {
            const auto fault = static_cast<std::size_t>(stretch - stretches_.begin());
            if (markedFaults_.empty() || markedFaults_.back() < fault) // a token across lines is marked once
                markedFaults_.push_back(fault);
        }
    }

    // The marks in place have moved with the text and are mostly the ones wanted. They are kept rather
    // than placed anew: placing a cursor, and drawing a changed mark, walks its line up to it, which on
    // a long line takes long.
    static const QTextCharFormat fault = faultFormat(), warning = warningFormat();
    const QList<QTextEdit::ExtraSelection> shown = editor_->extraSelections();
    QList<QTextEdit::ExtraSelection> marks;
    bool changed = shown.size() != static_cast<qsizetype>(markedFaults_.size());
    qsizetype next = 0;
    for (const std::size_t marked : markedFaults_) {
        const Span& stretch = stretches_[marked];
        const QTextCharFormat& format = isTrailing(marked) ? warning : fault;
        while (next < shown.size() && shown[next].cursor.selectionStart() < stretch.begin)
            ++next;
        if (next < shown.size() && shown[next].cursor.selectionStart() == stretch.begin &&
            shown[next].cursor.selectionEnd() == stretch.end && shown[next].format == format) {
            marks.append(shown[next]);
            continue;
        }
        QTextCursor cursor(editor_->document());
        cursor.setPosition(stretch.begin);
        cursor.setPosition(stretch.end, QTextCursor::KeepAnchor);
        marks.append({cursor, format});
        changed = true;
    }
    if (changed)
        editor_->setExtraSelections(marks);
}

bool NotationMarker::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::ToolTip:
        showTip(*static_cast<QHelpEvent*>(event));
        return true;
    case QEvent::Resize:
        // Once the editor has laid itself out anew for the size.
        QMetaObject::invokeMethod(this, &NotationMarker::showMarksInView, Qt::QueuedConnection);
        return false;
    default:
        return false;
    }
}

void NotationMarker::showTip(const QHelpEvent& help) {
    const int position = characterAt(help.pos());
    const QList<QTextEdit::ExtraSelection> marks = editor_->extraSelections();
    for (qsizetype i = 0; i < marks.size() && i < static_cast<qsizetype>(markedFaults_.size()); ++i) {
        const QTextCursor& mark = marks[i].cursor;
        if (mark.selectionStart() <= position && position < mark.selectionEnd()) {
            const std::size_t marked = markedFaults_[i];
            QToolTip::showText(help.globalPos(),
                               isTrailing(marked) ? trailingTokenText(*check_.trailing)
                                                  : notationFaultText(check_.faults[marked]),
                               editor_->viewport());
            return;
        }
    }
    QToolTip::hideText();
}

int NotationMarker::characterAt(QPoint point) const {
    const QTextCursor cursor = editor_->cursorForPosition(point);
    const QRect caret = editor_->cursorRect(cursor);
    if (point.y() < caret.top() || point.y() > caret.bottom())
        return -1;
    if (point.x() < caret.x())
        return cursor.atBlockStart() ? -1 : cursor.position() - 1;
    return cursor.atBlockEnd() ? -1 : cursor.position();
}
