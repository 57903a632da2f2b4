#include "Desktop.h"

#include "TApplication.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace toolkit {
namespace {

DesktopStandIn* standIn = nullptr;

QString applicationTitle() { return QGuiApplication::applicationDisplayName(); }

// The window a box belongs to: the one the user works in, else the program's main window (a file
// dropped from another program, or named on the command line, is opened while no window is active).
QWidget* windowInFront() {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    const auto* application = qobject_cast<TApplication*>(qApp);
    return application ? application->mainForm() : nullptr;
}

class WindowMessageBox : public QMessageBox {
public:
    WindowMessageBox(QMessageBox::Icon icon, const QString& text)
        : QMessageBox(icon, applicationTitle(), text, QMessageBox::NoButton, windowInFront()) {
        putInFront(*this);
    }
};

void showBox(QMessageBox::Icon icon, const QString& text) {
    WindowMessageBox box(icon, text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

} // namespace

// Qt centres a dialog on its parent. It must also stay above that window, which may stay on top, and
// speak in its font: a window's font does not pass to the windows it opens by itself.
void putInFront(QDialog& dialog) {
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    if (dialog.parentWidget())
        dialog.setFont(dialog.parentWidget()->window()->font());
}

void setDesktopStandIn(DesktopStandIn* replacement) { standIn = replacement; }

void ShowMessage(const QString& text) {
    if (standIn)
        return standIn->messageBox(applicationTitle(), text);
    showBox(QMessageBox::NoIcon, text);
}

SaveChoice AskToSave(const QString& text) {
    if (standIn)
        return standIn->saveQuestionBox(applicationTitle(), text);
    WindowMessageBox box(QMessageBox::Warning, text);
    QPushButton* save = box.addButton(QStringLiteral("保存"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("不保存"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save)
        return SaveChoice::Save;
    return box.clickedButton() == discard ? SaveChoice::Discard : SaveChoice::Cancel;
}

std::optional<int> AskNumber(const QString& caption, const QString& label, int value, int minimum,
                             int maximum) {
    if (standIn)
        return standIn->numberBox(caption, label, value, minimum, maximum);
    QInputDialog dialog(windowInFront());
    putInFront(dialog);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(label);
    dialog.setInputMode(QInputDialog::IntInput);
    dialog.setIntRange(minimum, maximum);
    dialog.setIntValue(value);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.intValue();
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
