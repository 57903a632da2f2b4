#include "TApplication.h"

#include "Desktop.h"
#include "Fonts.h"
#include "MenuKey.h"

#include <QToolTip>

#include <exception>

namespace toolkit {

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv), Title(QGuiApplication::applicationDisplayName()) {
    registerFontSubstitutes();
    // What the windows do not dress in fonts of their own (file dialogs, tooltips) speaks in the face
    // of their captions, not in the desktop's fallback for Chinese, a thin Kai face.
    setFont(captionFont(DialogFontPixels));
    QToolTip::setFont(captionFont(DialogFontPixels));
    new MenuKey(this);
}

TApplication::~TApplication() {
    // Windows go before the application object, the last created first.
    while (!forms_.empty())
        forms_.pop_back();
}

void TApplication::adopt(std::unique_ptr<QWidget> form) {
    form->setAttribute(Qt::WA_QuitOnClose, forms_.empty());
    forms_.push_back(std::move(form));
}

void TApplication::Run() {
    if (QWidget* main = mainForm())
        main->show();
    exec();
}

int TApplication::runGuarded(const std::function<void()>& steps) {
    try {
        steps();
    } catch (...) {
        showEscapedException(std::current_exception());
    }
    return 0;
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showEscapedException(std::current_exception());
    }
    return false;
}

void showEscapedException(std::exception_ptr escaped) {
    try {
        std::rethrow_exception(escaped);
    } catch (const std::exception& standard) {
        ShowException(QString::fromUtf8(standard.what()));
    } catch (...) {
        ShowException(QString());
    }
}

} // namespace toolkit
