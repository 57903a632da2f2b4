#pragma once

#include "Desktop.h"

#include <QList>
#include <QString>

// Records what the windows ask of the desktop, for as long as it lives.
class RecordingDesktop : public toolkit::DesktopStandIn {
public:
    struct Request {
        QString kind; // "message", "error" or "open"
        QString caption;
        QString text;
        QString verb;
        QWidget* owner = nullptr;
    };

    RecordingDesktop() { toolkit::setDesktopStandIn(this); }
    ~RecordingDesktop() override { toolkit::setDesktopStandIn(nullptr); }

    void messageBox(const QString& caption, const QString& text) override {
        requests.append({"message", caption, text, {}, nullptr});
    }
    void errorBox(const QString& caption, const QString& text) override {
        requests.append({"error", caption, text, {}, nullptr});
    }
    void shellOpen(QWidget* owner, const QString& verb, const QString& target) override {
        requests.append({"open", {}, target, verb, owner});
    }

    QList<Request> requests;
};
