/*
 * Runs a build on a worker thread and posts its progress and end to this object's thread, where
 * listeners are called.
 */
#include "FirmwareBuildRunner.h"

using namespace kelvane::board;

FirmwareBuildRunner::FirmwareBuildRunner(QObject* parent) : QObject(parent) {}

FirmwareBuildRunner::~FirmwareBuildRunner() {
    cancel();
    if (thread_.joinable())
        thread_.join();
}

void FirmwareBuildRunner::start(FirmwareProgram program, const BuildSettings& settings) {
    program_.emplace(std::move(program));
    cancelled_ = false;
    BuildSettings cancellable = settings;
    cancellable.cancel = &cancelled_;
    cancellable.progress = [this](std::size_t followed, std::size_t all) {
        QMetaObject::invokeMethod(
            this, [this, followed, all] { emit progressed(int(followed), int(all)); }, Qt::QueuedConnection);
    };
    // Must not be reached while isRunning(): assigning to a joinable std::thread ends the program.
    thread_ = std::thread([this, cancellable] {
        result_ = buildFirmware(*program_, Toolchain::find(), cancellable);
        // Dropped by Qt when the runner is gone by then.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Joined before the signal, so isRunning() is already false for a listener that
                // starts another build.
                thread_.join();
                emit finished();
            },
            Qt::QueuedConnection);
    });
}
