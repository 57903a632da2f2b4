#include "TunePreview.h"

#include "kelvane/preview/TonbrekModel.h"

TunePreview::TunePreview(QObject* parent) : QObject(parent) {
    connect(&audio_, &toolkit::TAudioOut::stopped, this, &TunePreview::stopped);
}

bool TunePreview::play(const kelvane::NoteCodeBuffer& tune) {
    audio_.stop();
    kelvane::preview::ToneRenderer renderer(kelvane::preview::modelTune(tune, options_));
    const int sampleRate = renderer.sampleRate();
    // The old source goes only after the output has let go of it.
    source_ = std::make_unique<PcmSource>(std::move(renderer));
    return audio_.start(source_.get(), sampleRate);
}
