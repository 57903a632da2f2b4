// What the windows ask of the desktop: modal message boxes, a yes-or-no question, the error box for
// an exception, choosing a file to open or a name to save under, and handing a link to the user's
// mail program or browser. A test puts a stand-in in place to see each request without a person
// answering it.
#pragma once

#include <QString>

class QWidget;

namespace toolkit {

class DesktopStandIn {
public:
    virtual ~DesktopStandIn() = default;
    virtual void messageBox(const QString& caption, const QString& text) = 0;
    virtual bool questionBox(const QString& caption, const QString& text, const QString& yes) = 0;
    virtual void errorBox(const QString& caption, const QString& text) = 0;
    virtual QString openFileName(const QString& caption, const QString& folder, const QString& filter) = 0;
    virtual QString saveFileName(const QString& caption, const QString& path, const QString& filter) = 0;
    virtual void shellOpen(QWidget* owner, const QString& verb, const QString& target) = 0;
};

// A modal box with the text and an OK button, captioned with the application's title.
void ShowMessage(const QString& text);
// A modal question captioned with the application's title; true when the user answers with the
// button captioned yes, false when the user cancels.
bool AskQuestion(const QString& text, const QString& yes);
// The standard error box for an exception: its message, captioned with the application's title.
void ShowException(const QString& message);
// The file the user picks to open, starting in folder; empty when the user cancels. filter as
// QFileDialog takes it ("Name (*.a *.b);;...").
QString OpenFileName(QWidget* owner, const QString& caption, const QString& folder, const QString& filter);
// The name the user picks to save under, starting at path; empty when the user cancels.
QString SaveFileName(QWidget* owner, const QString& caption, const QString& path, const QString& filter);
// Hands a mailto: link or a web address to the desktop; an empty verb means the target's default.
// The target is opened as a URL, never run as a command.
void ShellOpen(QWidget* owner, const QString& verb, const QString& target);

// Null puts the real desktop back.
void setDesktopStandIn(DesktopStandIn* standIn);

} // namespace toolkit
