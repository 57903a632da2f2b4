#pragma once

#include "Desktop.h"

#include <QList>
#include <QString>
#include <QStringList>

// Records what the windows ask of the desktop, for as long as it lives, and gives the answers a
// test has lined up: file names for the file dialogs (none, as if cancelled, when the list is
// empty), the answer to every question whether to save, and the number typed into a number box.
class RecordingDesktop : public toolkit::DesktopStandIn {
public:
    struct Request {
        QString kind; // "message", "question", "number", "error", "open file", "save file" or "open"
        QString caption;
        QString text; // the text shown or asked, the starting folder or path, or the target opened
        QString verb; // for a link: the verb; for a dialog: its filter
        QWidget* owner = nullptr;
    };

    RecordingDesktop() { toolkit::setDesktopStandIn(this); }
    ~RecordingDesktop() override { toolkit::setDesktopStandIn(nullptr); }

    void messageBox(const QString& caption, const QString& text) override {
        requests.append({"message", caption, text, {}, nullptr});
    }
    toolkit::SaveChoice saveQuestionBox(const QString& caption, const QString& text) override {
        requests.append({"question", caption, text, {}, nullptr});
        return saveAnswer;
    }
    std::optional<int> numberBox(const QString& caption, const QString& label, int, int, int) override {
        requests.append({"number", caption, label, {}, nullptr});
        return number;
    }
    void errorBox(const QString& caption, const QString& text) override {
        requests.append({"error", caption, text, {}, nullptr});
    }
    QString openFileName(const QString& caption, const QString& folder, const QString& filter) override {
        requests.append({"open file", caption, folder, filter, nullptr});
        return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
    }
    QString saveFileName(const QString& caption, const QString& path, const QString& filter) override {
        requests.append({"save file", caption, path, filter, nullptr});
        return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
    }
    void shellOpen(QWidget* owner, const QString& verb, const QString& target) override {
        requests.append({"open", {}, target, verb, owner});
    }

    QList<Request> requestsOf(const QString& kind) const {
        QList<Request> found;
        for (const Request& request : requests)
            if (request.kind == kind)
                found.append(request);
        return found;
    }

    QList<Request> requests;
    QStringList fileNames;
    toolkit::SaveChoice saveAnswer = toolkit::SaveChoice::Discard;
    std::optional<int> number; // none: the number box is cancelled
};
