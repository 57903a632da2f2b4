#include "TMemo.h"

#include "LineEnds.h"
#include "LocalFiles.h"

#include <QAbstractUndoItem>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QPalette>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace toolkit {
namespace {

// Marks the end of a whole-text replacement in the undo history. Qt joins text typed right after an
// edit block into that block's undo step; after this item it cannot, so each replacement stays an
// undo step of its own.
class UndoStepEnd : public QAbstractUndoItem {
public:
    void undo() override {}
    void redo() override {}
};

// Lines longer than this keep their shaped glyphs between layouts.
constexpr int LongLineLength = 1024;

} // namespace

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Lets the view scroll until the last line is the top line, as the edit control this mirrors does.
    setCenterOnScroll(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!settingText_)
            emit Change();
    });
    // Notation reads left to right; a fixed direction spares a scan of each line for its direction.
    QTextOption option = document()->defaultTextOption();
    option.setTextDirection(Qt::LeftToRight);
    document()->setDefaultTextOption(option);
    connect(document(), &QTextDocument::contentsChange, this, &TMemo::keepLongLinesShaped);
}

// Qt shapes a line to lay it out, drops the glyphs, then shapes the whole line again to place the
// caret and again to paint it. On a long line that is most of the time of every change, so long
// lines keep their glyphs. Called before the changed lines are laid out.
void TMemo::keepLongLinesShaped(int from, int, int added) {
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= from + added;
         block = block.next()) {
        if (block.length() > LongLineLength)
            block.layout()->setCacheEnabled(true);
    }
}

void TMemo::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() != QEvent::FontChange)
        return;
    // The editor's faces need no shaping for the notation; skipping it halves the layout of a line.
    QFont font = document()->defaultFont();
    if (font.styleStrategy() & QFont::PreferNoShaping)
        return;
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    document()->setDefaultFont(font);
}

void TMemo::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu(event->pos());
    // A menu is a window of its own: it speaks in the window's font, not in the editor's.
    menu->setFont(window()->font());
    if (!contextActions_.isEmpty()) {
        QAction* usual = menu->actions().value(0);
        menu->insertActions(usual, contextActions_);
        menu->insertSeparator(usual);
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TMemo::dragEnterEvent(QDragEnterEvent* event) {
    if (localFiles(event->mimeData()).isEmpty())
        return QPlainTextEdit::dragEnterEvent(event);
    event->acceptProposedAction();
}

void TMemo::dragMoveEvent(QDragMoveEvent* event) {
    if (localFiles(event->mimeData()).isEmpty())
        return QPlainTextEdit::dragMoveEvent(event);
    event->acceptProposedAction();
}

void TMemo::dropEvent(QDropEvent* event) {
    const QStringList files = localFiles(event->mimeData());
    if (files.isEmpty())
        return QPlainTextEdit::dropEvent(event);
    event->acceptProposedAction();
    emit filesDropped(files);
}

QString TMemo::Text() const { return toPlainText().replace(QChar(u'\n'), QStringLiteral("\r\n")); }

void TMemo::SetText(const QString& text) {
    const QString normalised = withCrLf(text);
    if (normalised == Text())
        return;
    QString plain = normalised;
    plain.remove(u'\r');
    replacePlainText(plain);
    emit Change();
}

// Only the part after the common beginning is rewritten: appending to a long text stays cheap.
void TMemo::replacePlainText(const QString& plain) {
    const QString current = toPlainText();
    qsizetype common = 0;
    const qsizetype shorter = std::min(current.size(), plain.size());
    while (common < shorter && current[common] == plain[common])
        ++common;

    const QScrollBar* vertical = verticalScrollBar();
    const QScrollBar* horizontal = horizontalScrollBar();
    const int top = vertical->value(), left = horizontal->value();
    settingText_ = true;
    QTextCursor cursor(document());
    cursor.setPosition(static_cast<int>(common));
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    editAsOneStep(cursor, plain.mid(common));
    settingText_ = false;
    verticalScrollBar()->setValue(top);
    horizontalScrollBar()->setValue(left);
}

void TMemo::editAsOneStep(QTextCursor& cursor, const QString& plain) {
    cursor.beginEditBlock();
    cursor.insertText(plain);
    document()->appendUndoItem(new UndoStepEnd);
    cursor.endEditBlock();
}

void TMemo::InsertText(const QString& text) {
    QString plain = withCrLf(text);
    plain.remove(u'\r');
    QTextCursor cursor = textCursor();
    editAsOneStep(cursor, plain);
    setTextCursor(cursor);
}

int TMemo::crLfOffsetOf(int position) const {
    return position + document()->findBlock(position).blockNumber();
}

int TMemo::positionOf(int crLfOffset) const {
    // The block whose Text() offset is the last one at or before crLfOffset.
    int low = 0, high = document()->blockCount() - 1;
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (document()->findBlockByNumber(middle).position() + middle <= crLfOffset)
            low = middle;
        else
            high = middle - 1;
    }
    const QTextBlock block = document()->findBlockByNumber(low);
    const int column = std::min(crLfOffset - (block.position() + low), block.length() - 1);
    return block.position() + column;
}

int TMemo::SelStart() const { return crLfOffsetOf(textCursor().selectionStart()); }

void TMemo::SetSelStart(int offset) {
    QTextCursor cursor = textCursor();
    cursor.setPosition(std::clamp(positionOf(std::max(offset, 0)), 0, document()->characterCount() - 1));
    const int top = verticalScrollBar()->value(), left = horizontalScrollBar()->value();
    setTextCursor(cursor);
    verticalScrollBar()->setValue(top);
    horizontalScrollBar()->setValue(left);
}

void TMemo::SetFocus() { setFocus(Qt::OtherFocusReason); }

int TMemo::LineCount() const {
    const int blocks = document()->blockCount();
    return document()->lastBlock().length() <= 1 ? blocks - 1 : blocks;
}

void TMemo::SetHint(const QString& hint) {
    setPlaceholderText(hint);
    QPalette colours = palette();
    const QColor text = colours.color(QPalette::Text), ground = colours.color(QPalette::Base);
    colours.setColor(QPalette::PlaceholderText,
                     QColor((text.red() + ground.red()) / 2, (text.green() + ground.green()) / 2,
                            (text.blue() + ground.blue()) / 2));
    setPalette(colours);
}

int TMemo::LineIndex(int line) const {
    const QTextBlock block =
        line < 0 ? textCursor().block()
                 : document()->findBlockByNumber(std::min(line, document()->blockCount() - 1));
    return block.position() + block.blockNumber();
}

QList<TMemo::Span> TMemo::spansInView() const {
    QList<Span> spans;
    const QRectF view = viewport()->rect();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF box = blockBoundingGeometry(block).translated(contentOffset());
        if (box.top() > view.bottom())
            break;
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const int first = line.xToCursor(view.left() - box.left(), QTextLine::CursorOnCharacter);
            const int last = line.xToCursor(view.right() - box.left(), QTextLine::CursorOnCharacter);
            spans.append({block.position() + first, block.position() + last + 1});
        }
    }
    return spans;
}

void TMemo::LineScroll(int characters, int lines) {
    emit scrollRequested(characters, lines);
    // Without wrapping, the vertical range counts lines; the horizontal one counts pixels.
    QScrollBar* vertical = verticalScrollBar();
    const int lastLineOnTop = std::max(0, document()->blockCount() - 1);
    vertical->setValue(std::min(vertical->value() + lines, std::min(lastLineOnTop, vertical->maximum())));
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setValue(horizontal->value() + characters * fontMetrics().horizontalAdvance(u'0'));
}

} // namespace toolkit
