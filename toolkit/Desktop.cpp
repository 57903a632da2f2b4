#include "Desktop.h"

#include "FileDialog.h"
#include "TApplication.h"

#include <QApplication>
#include <QDesktopServices>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include <limits>

namespace toolkit {
namespace {

DesktopStandIn* standIn = nullptr;

QString applicationTitle() {
    const auto* application = qobject_cast<TApplication*>(qApp);
    return application ? application->Title : QGuiApplication::applicationDisplayName();
}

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

QString outOfRange(int value, int minimum, int maximum) {
    return QStringLiteral("%1 超出了范围：请输入 %2 到 %3 之间的整数。").arg(value).arg(minimum).arg(maximum);
}

// Takes any whole number typed, where a spin box would refuse the key that takes it out of range and
// leave a smaller number standing (1300 becoming 130); one out of range is told, and the box stays.
class NumberDialog : public QInputDialog {
public:
    NumberDialog(int minimum, int maximum)
        : QInputDialog(windowInFront()), minimum_(minimum), maximum_(maximum) {
        putInFront(*this);
        setInputMode(QInputDialog::IntInput);
        setIntRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    }

    void done(int result) override {
        if (result == QDialog::Accepted && (intValue() < minimum_ || intValue() > maximum_))
            return ShowMessage(outOfRange(intValue(), minimum_, maximum_));
        QInputDialog::done(result);
    }

private:
    int minimum_;
    int maximum_;
};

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
    if (standIn) {
        // The stand-in answers at once: a number out of range is told, and counts as no answer.
        const std::optional<int> typed = standIn->numberBox(caption, label, value, minimum, maximum);
        if (typed && (*typed < minimum || *typed > maximum)) {
            ShowMessage(outOfRange(*typed, minimum, maximum));
            return std::nullopt;
        }
        return typed;
    }
    NumberDialog dialog(minimum, maximum);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(label);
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
    return FileDialog(owner, caption, folder, filter, QFileDialog::AcceptOpen).ask();
}

QString SaveFileName(QWidget* owner, const QString& caption, const QString& path, const QString& filter) {
    if (standIn)
        return standIn->saveFileName(caption, path, filter);
    return FileDialog(owner, caption, path, filter, QFileDialog::AcceptSave).ask();
}

void ShellOpen(QWidget* owner, const QString& verb, const QString& target) {
    if (standIn)
        return standIn->shellOpen(owner, verb, target);
    // The desktop picks the program for the scheme; its answer is not examined.
    QDesktopServices::openUrl(QUrl(target, QUrl::StrictMode));
}

} // namespace toolkit
