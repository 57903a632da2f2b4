// A multi-line edit control that behaves as the windows expect of an editor: its whole text with
// CR LF between lines, one change notification per change, caret offsets that count CR LF as two
// characters, a line count, the caret line's start, and a scroll relative to the current view.
#pragma once

#include <QPlainTextEdit>

namespace toolkit {

class TMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TMemo(QWidget* parent = nullptr);

    // The editor's text exactly, lines separated by CR LF, no line break added at the end.
    QString Text() const;
    // Replaces the text, each lone CR or LF made a CR LF first. When that equals the current text
    // nothing happens; otherwise Change is emitted exactly once, after the new text is in place.
    // The replacement is one undo step of its own, never joined with typing before or after it.
    void SetText(const QString& text);

    // Types the text at the caret, in place of the selection, as one undo step of its own, and keeps
    // the caret after it in view. Change is emitted once.
    void InsertText(const QString& text);

    // The start of the selection (the caret when nothing is selected), in offsets of Text().
    int SelStart() const;
    // Puts the caret at the offset with an empty selection (at the end when past it); does not scroll.
    void SetSelStart(int offset);
    void SetFocus();
    // A hint of what to type, shown in grey, halfway between the text's colour and the ground's, while
    // the editor is empty; it is no text of the editor's.
    void SetHint(const QString& hint);

    // Lines of the text, where a last line that is empty is not counted.
    int LineCount() const;
    // Offset of the first character of the caret's line (line -1) or of the given line.
    int LineIndex(int line) const;
    // Scrolls the view by characters and lines relative to where it is. The last line can become the
    // top line but no further; horizontally it goes as far as the scroll range allows.
    void LineScroll(int characters, int lines);

    // A stretch of the text in document positions, from its first character to past its last.
    struct Span {
        int begin;
        int end;
    };
    // What the view shows of each line in it, partly shown characters included.
    QList<Span> spansInView() const;

    // Commands offered above the usual entries of the right-click menu.
    void addContextActions(const QList<QAction*>& actions) { contextActions_ += actions; }

signals:
    void Change();
    // Every LineScroll request as asked, before clamping.
    void scrollRequested(int characters, int lines);
    // Local files dropped on the editor, handed on instead of typed in as their names.
    void filesDropped(const QStringList& paths);

protected:
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void keepLongLinesShaped(int from, int removed, int added);
    int crLfOffsetOf(int position) const;
    int positionOf(int crLfOffset) const;
    void replacePlainText(const QString& plain);
    // Replaces the cursor's selection with the text as one undo step that later typing never joins.
    void editAsOneStep(QTextCursor& cursor, const QString& plain);

    bool settingText_ = false;
    QList<QAction*> contextActions_;
};

} // namespace toolkit
