// The application object: creates and owns the windows, runs the event loop, and shows an
// exception that escapes any event handler in the standard error box, then goes on. Shift+F10 opens
// the menu of the control with the focus (MenuKey).
#pragma once

#include <QApplication>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace toolkit {

class TApplication : public QApplication {
    Q_OBJECT

public:
    // The character height of the dialogs' and tooltips' face: the main window's.
    static constexpr int DialogFontPixels = 12;

    TApplication(int& argc, char** argv);
    ~TApplication() override;

    // Constructs a window owned by the application and stores it in the given variable. The first
    // window created is the main window: closing it ends the program.
    template <typename Form> void CreateForm(Form*& variable) {
        auto form = std::make_unique<Form>();
        variable = form.get();
        adopt(std::move(form));
    }

    // Shows the main window and dispatches events until the application ends.
    void Run();

    // Runs the start-up steps; an exception that escapes them is shown and the program goes on to
    // its end. Always 0, the process's exit code.
    int runGuarded(const std::function<void()>& steps);

    QWidget* mainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }

    // Captions the message boxes and the error box; from the program's file name until it is set.
    QString Title;

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void adopt(std::unique_ptr<QWidget> form);

    std::vector<std::unique_ptr<QWidget>> forms_;
};

// Shows what escaped: the message of a standard exception, nothing for anything else.
void showEscapedException(std::exception_ptr escaped);

} // namespace toolkit
