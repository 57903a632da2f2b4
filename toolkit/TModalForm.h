// A dialog window shown modally, as the windows expect of one: Escape does not close it (it has no
// cancel button), Enter presses only the button that has the focus (it has no default button, so
// its push buttons must not be auto-default), closing it hides it with the cancel result, and each
// opening gives the focus back to the control that had it when it closed (the first control in the
// tab order the first time).
#pragma once

#include <QDialog>
#include <QPointer>

namespace toolkit {

class TModalForm : public QDialog {
    Q_OBJECT

public:
    explicit TModalForm(QWidget* owner = nullptr);

    // Shows the form in front of the active window and returns its result when it is closed.
    int ShowModal();

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPointer<QWidget> lastFocus_;
};

} // namespace toolkit
