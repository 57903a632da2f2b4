#include "Desktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace toolkit {
namespace {

DesktopStandIn* standIn = nullptr;

QString applicationTitle() { return QGuiApplication::applicationDisplayName(); }

// A box in front of the active window, which may stay on top, speaking in that window's font: a
// window's font does not pass to the windows it opens by itself.
class WindowMessageBox : public QMessageBox {
public:
    WindowMessageBox(QMessageBox::Icon icon, const QString& text)
        : QMessageBox(icon, applicationTitle(), text, QMessageBox::NoButton, QApplication::activeWindow()) {
        setWindowFlag(Qt::WindowStaysOnTopHint);
        if (parentWidget())
            setFont(parentWidget()->font());
    }
};

void showBox(QMessageBox::Icon icon, const QString& text) {
    WindowMessageBox box(icon, text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

} // namespace

void setDesktopStandIn(DesktopStandIn* replacement) { standIn = replacement; }

void ShowMessage(const QString& text) {
    if (standIn)
        return standIn->messageBox(applicationTitle(), text);
    showBox(QMessageBox::NoIcon, text);
}

bool AskQuestion(const QString& text, const QString& yes) {
    if (standIn)
        return standIn->questionBox(applicationTitle(), text, yes);
    WindowMessageBox box(QMessageBox::Question, text);
    QPushButton* yesButton = box.addButton(yes, QMessageBox::AcceptRole);
    box.setDefaultButton(box.addButton(QMessageBox::Cancel));
    box.exec();
    return box.clickedButton() == yesButton;
}

void ShowException(const QString& message) {
    if (standIn)
        return standIn->errorBox(applicationTitle(), message);
    showBox(QMessageBox::Critical, message);
}

QString OpenFileName(QWidget* owner, const QString& caption, const QString& folder, const QString& filter) {
    if (standIn)
        return standIn->openFileName(caption, folder, filter);
    return QFileDialog::getOpenFileName(owner, caption, folder, filter);
}

QString SaveFileName(QWidget* owner, const QString& caption, const QString& path, const QString& filter) {
    if (standIn)
        return standIn->saveFileName(caption, path, filter);
    return QFileDialog::getSaveFileName(owner, caption, path, filter);
}

void ShellOpen(QWidget* owner, const QString& verb, const QString& target) {
    if (standIn)
        return standIn->shellOpen(owner, verb, target);
    // The desktop picks the program for the scheme; its answer is not examined.
    QDesktopServices::openUrl(QUrl(target, QUrl::StrictMode));
}

} // namespace toolkit
