/*
 * Serves a renderer's 16-bit samples as a read-only byte stream; the renderer's position is the
 * progress that reading advances and bytesAvailable() and atEnd() consult.
 */
#include "PcmSource.h"

#include <cstring>
#include <vector>

PcmSource::PcmSource(kelvane::preview::ToneRenderer renderer, QObject* parent)
    : QIODevice(parent), renderer_(std::move(renderer)) {
    open(QIODevice::ReadOnly);
}

qint64 PcmSource::bytesAvailable() const {
    // The base class adds what its buffer holds unread: 100 samples left and 6 buffered bytes give
    // 206.
    return static_cast<qint64>(renderer_.totalSamples() - renderer_.position()) * 2 +
           QIODevice::bytesAvailable();
}

bool PcmSource::atEnd() const { return renderer_.position() == renderer_.totalSamples(); }

qint64 PcmSource::readData(char* data, qint64 maxSize) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(maxSize / 2));
    const std::size_t count = renderer_.render(samples);
    std::memcpy(data, samples.data(), count * sizeof(std::int16_t));
    return static_cast<qint64>(count * sizeof(std::int16_t));
}
