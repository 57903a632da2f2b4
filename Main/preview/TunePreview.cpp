#include "TunePreview.h"

#include "kelvane/preview/TonbrekModel.h"
#include "kelvane/preview/ToneRenderer.h"

TunePreview::TunePreview(QObject* parent) : QObject(parent) {
    connect(&audio_, &toolkit::TAudioOut::stopped, this, &TunePreview::stopped);
    connect(&audio_, &toolkit::TAudioOut::unavailable, this, &TunePreview::noOutput);
}

void TunePreview::play(const kelvane::NoteCodeBuffer& tune) {
    kelvane::preview::ToneRenderer renderer(kelvane::preview::modelTune(tune, options_));
    sampleRate_ = renderer.sampleRate();
    // Rendered as the output asks for it, so even a tune of hours costs only the piece in hand.
    audio_.start([renderer = std::move(renderer)](
                     std::span<std::int16_t> out) mutable { return renderer.render(out); },
                 sampleRate_);
}

double TunePreview::heardSeconds() const {
    return sampleRate_ == 0 ? 0 : static_cast<double>(audio_.heardSamples()) / sampleRate_;
}
