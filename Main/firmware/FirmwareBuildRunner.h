// Builds a board's image on a thread of its own, so that the window answers while SDCC and the
// simulator work; the build can be called off.
#pragma once

#include "kelvane/board/FirmwareBuild.h"

#include <QObject>

#include <atomic>
#include <optional>
#include <thread>

class FirmwareBuildRunner : public QObject {
    Q_OBJECT

public:
    explicit FirmwareBuildRunner(QObject* parent = nullptr);
    // Calls off a build that is running and waits for it.
    ~FirmwareBuildRunner() override;

    // Starts the build; finished() follows on this object's thread.
    void start(kelvane::board::FirmwareProgram program, const kelvane::board::BuildSettings& settings);
    void cancel() { cancelled_ = true; }
    bool isRunning() const { return thread_.joinable(); }
    // The last build's result, once finished() has come.
    const kelvane::board::BuildResult& result() const { return result_; }

signals:
    void finished();
    // The proof has followed so many of all the notes and rests.
    void progressed(int followed, int all);

private:
    std::thread thread_;
    std::atomic<bool> cancelled_{false};
    std::optional<kelvane::board::FirmwareProgram> program_;
    kelvane::board::BuildResult result_;
};
