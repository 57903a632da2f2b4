// What the windows ask of the desktop: modal message boxes, the error box for an exception, and
// handing a link to the user's mail program or browser. A test puts a stand-in in place to see
// each request without a person answering it.
#pragma once

#include <QString>

class QWidget;

namespace toolkit {

class DesktopStandIn {
public:
    virtual ~DesktopStandIn() = default;
    virtual void messageBox(const QString& caption, const QString& text) = 0;
    virtual void errorBox(const QString& caption, const QString& text) = 0;
    virtual void shellOpen(QWidget* owner, const QString& verb, const QString& target) = 0;
};

// A modal box with the text and an OK button, captioned with the application's title.
void ShowMessage(const QString& text);
// The standard error box for an exception: its message, captioned with the application's title.
void ShowException(const QString& message);
// Hands a mailto: link or a web address to the desktop; an empty verb means the target's default.
// The target is opened as a URL, never run as a command.
void ShellOpen(QWidget* owner, const QString& verb, const QString& target);

// Null puts the real desktop back.
void setDesktopStandIn(DesktopStandIn* standIn);

} // namespace toolkit
