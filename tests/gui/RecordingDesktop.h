#pragma once

#include "Desktop.h"

#include <QList>
#include <QString>
#include <QStringList>

// Records what the windows ask of the desktop, for as long as it lives, and gives the answers a
// test has lined up: file names for the file dialogs (none, as if cancelled, when the list is
// empty) and the answer to every question.
class RecordingDesktop : public toolkit::DesktopStandIn {
public:
    struct Request {
        QString kind; // "message", "question", "error", "open file", "save file" or "open"
        QString caption;
        QString text; // the text shown, the starting folder or path, or the target opened
        QString verb; // for a link: the verb; for a question: the yes button; for a dialog: its filter
        QWidget* owner = nullptr;
    };

    RecordingDesktop() { toolkit::setDesktopStandIn(this); }
    ~RecordingDesktop() override { toolkit::setDesktopStandIn(nullptr); }

    void messageBox(const QString& caption, const QString& text) override {
        requests.append({"message", caption, text, {}, nullptr});
    }
    bool questionBox(const QString& caption, const QString& text, const QString& yes) override {
        requests.append({"question", caption, text, yes, nullptr});
        return answerYes;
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
    bool answerYes = true;
};
