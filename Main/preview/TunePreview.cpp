#include "TunePreview.h"

#include "kelvane/preview/TonbrekModel.h"

#include <algorithm>

TunePreview::TunePreview(QObject* parent) : QObject(parent) {
    connect(&audio_, &toolkit::TAudioOut::stopped, this, &TunePreview::stopped);
}

bool TunePreview::play(const kelvane::NoteCodeBuffer& tune) {
    audio_.stop();
    std::vector<kelvane::preview::ModelNote> notes = kelvane::preview::modelTune(tune, options_);
    noteStarts_.clear();
    double start = 0;
    for (const kelvane::preview::ModelNote& note : notes) {
        noteStarts_.push_back(start);
        start += note.soundingSeconds + note.silenceSeconds;
    }
    kelvane::preview::ToneRenderer renderer(std::move(notes));
    const int sampleRate = renderer.sampleRate();
    // The old source goes only after the output has let go of it.
    source_ = std::make_unique<PcmSource>(std::move(renderer));
    if (!audio_.start(source_.get(), sampleRate))
        return false;
    clock_.start();
    emit started();
    return true;
}

int TunePreview::soundingNote() const {
    if (!isPlaying() || noteStarts_.empty())
        return -1;
    const double elapsed = static_cast<double>(clock_.nsecsElapsed()) / 1e9;
    return static_cast<int>(std::ranges::upper_bound(noteStarts_, elapsed) - noteStarts_.begin()) - 1;
}
