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
    thread_ = std::thread([this, cancellable] {
        result_ = buildFirmware(*program_, Toolchain::find(), cancellable);
        // Dropped by Qt when the runner is gone by then.
        QMetaObject::invokeMethod(
            this,
            [this] {
                thread_.join();
                emit finished();
            },
            Qt::QueuedConnection);
    });
}
