#include "Desktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

namespace toolkit {
namespace {

DesktopStandIn* standIn = nullptr;

QString applicationTitle() { return QGuiApplication::applicationDisplayName(); }

void showBox(QMessageBox::Icon icon, const QString& text) {
    QWidget* window = QApplication::activeWindow();
    QMessageBox box(icon, applicationTitle(), text, QMessageBox::Ok, window);
    // A window's font does not pass to the windows it opens; the box speaks in the window's own.
    if (window)
        box.setFont(window->font());
    // In front of the main window, which stays on top.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

} // namespace

void setDesktopStandIn(DesktopStandIn* replacement) { standIn = replacement; }

void ShowMessage(const QString& text) {
    if (standIn)
        return standIn->messageBox(applicationTitle(), text);
    showBox(QMessageBox::NoIcon, text);
}

void ShowException(const QString& message) {
    if (standIn)
        return standIn->errorBox(applicationTitle(), message);
    showBox(QMessageBox::Critical, message);
}

void ShellOpen(QWidget* owner, const QString& verb, const QString& target) {
    if (standIn)
        return standIn->shellOpen(owner, verb, target);
    // The desktop picks the program for the scheme; its answer is not examined.
    QDesktopServices::openUrl(QUrl(target, QUrl::StrictMode));
}

} // namespace toolkit
