#pragma once

#include "kelvane/preview/ToneRenderer.h"

#include <QIODevice>

// The rendered tune as a device the audio output reads from: samples are made as they are asked for.
class PcmSource : public QIODevice {
    Q_OBJECT

public:
    PcmSource(kelvane::preview::ToneRenderer renderer, QObject* parent = nullptr);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    bool atEnd() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    kelvane::preview::ToneRenderer renderer_;
};
