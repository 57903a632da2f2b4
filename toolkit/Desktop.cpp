#include "Desktop.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QMessageBox>
#include <QUrl>

namespace toolkit {
namespace {

DesktopStandIn* standIn = nullptr;

QString applicationTitle() { return QGuiApplication::applicationDisplayName(); }

} // namespace

void setDesktopStandIn(DesktopStandIn* replacement) { standIn = replacement; }

void ShowMessage(const QString& text) {
    if (standIn)
        return standIn->messageBox(applicationTitle(), text);
    QMessageBox box(QMessageBox::NoIcon, applicationTitle(), text, QMessageBox::Ok);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

void ShowException(const QString& message) {
    if (standIn)
        return standIn->errorBox(applicationTitle(), message);
    QMessageBox box(QMessageBox::Critical, applicationTitle(), message, QMessageBox::Ok);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

void ShellOpen(QWidget* owner, const QString& verb, const QString& target) {
    if (standIn)
        return standIn->shellOpen(owner, verb, target);
    // The desktop picks the program for the scheme; its answer is not examined.
    QDesktopServices::openUrl(QUrl(target, QUrl::StrictMode));
}

} // namespace toolkit
