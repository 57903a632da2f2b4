// What the windows ask of the desktop: modal message boxes, whether to save changes, a number, the
// error box for an exception, choosing a file to open or a name to save under, and handing a link to
// the user's mail program or browser. A test puts a stand-in in place to see each request without a
// person answering it. Boxes and dialogs open centred on the window in front, above it even when it
// stays on top, in its font.
#pragma once

#include <QString>

#include <optional>

class QDialog;
class QWidget;

namespace toolkit {

// The answer to whether changes are saved before they would be lost.
enum class SaveChoice { Save, Discard, Cancel };

class DesktopStandIn {
public:
    virtual ~DesktopStandIn() = default;
    virtual void messageBox(const QString& caption, const QString& text) = 0;
    virtual SaveChoice saveQuestionBox(const QString& caption, const QString& text) = 0;
    virtual std::optional<int> numberBox(const QString& caption, const QString& label, int value, int minimum,
                                         int maximum) = 0;
    virtual void errorBox(const QString& caption, const QString& text) = 0;
    virtual QString openFileName(const QString& caption, const QString& folder, const QString& filter) = 0;
    virtual QString saveFileName(const QString& caption, const QString& path, const QString& filter) = 0;
    virtual void shellOpen(QWidget* owner, const QString& verb, const QString& target) = 0;
};

// A modal box with the text and an OK button, captioned with the application's title (TApplication's
// Title).
void ShowMessage(const QString& text);
// A modal question captioned with the application's title, answered with 保存, 不保存 or 取消 (or
// Escape, or the close box, which cancel).
SaveChoice AskToSave(const QString& text);
// A whole number from minimum to maximum that the user types or steps to, starting at value;
// nothing when the user cancels. A number out of range is refused with a message, never cut to fit.
std::optional<int> AskNumber(const QString& caption, const QString& label, int value, int minimum,
                             int maximum);
// The standard error box for an exception: its message, captioned with the application's title.
void ShowException(const QString& message);
// The file the user picks to open, starting in folder; empty when the user cancels. filter as
// QFileDialog takes it ("Name (*.a *.b);;..."). The dialogs are FileDialog's.
QString OpenFileName(QWidget* owner, const QString& caption, const QString& folder, const QString& filter);
// The name the user picks to save under, starting at path, with the suffix of the chosen file type
// added to a name typed without one; empty when the user cancels.
QString SaveFileName(QWidget* owner, const QString& caption, const QString& path, const QString& filter);
// Hands a mailto: link or a web address to the desktop; an empty verb means the target's default.
// The target is opened as a URL, never run as a command.
void ShellOpen(QWidget* owner, const QString& verb, const QString& target);

// For a dialog that the windows make themselves, with the window it belongs to as its parent: keeps it
// above that window, which may stay on top, in its font. Qt centres it on the window.
void putInFront(QDialog& dialog);

// Null puts the real desktop back.
void setDesktopStandIn(DesktopStandIn* standIn);

} // namespace toolkit
