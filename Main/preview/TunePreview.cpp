/*
 * Turns a tune into timed notes, plays them through the audio output and maps the samples heard so
 * far back to a note. play() sets noteStarts_ and sampleRate_, which soundingNote() and
 * heardSeconds() depend on.
 */
#include "TunePreview.h"

#include "kelvane/preview/TonbrekModel.h"
#include "kelvane/preview/ToneRenderer.h"

#include <algorithm>

TunePreview::TunePreview(QObject* parent) : QObject(parent) {
    connect(&audio_, &toolkit::TAudioOut::stopped, this, &TunePreview::stopped);
    connect(&audio_, &toolkit::TAudioOut::unavailable, this, &TunePreview::noOutput);
}

void TunePreview::play(const kelvane::NoteCodeBuffer& tune) {
    std::vector<kelvane::preview::ModelNote> notes = kelvane::preview::modelTune(tune, options_);
    noteStarts_.clear();
    double start = 0;
    for (const kelvane::preview::ModelNote& note : notes) {
        // Notes taking 0.5 and 0.25 seconds, silence included, start at 0 and 0.5.
        noteStarts_.push_back(start);
        start += note.soundingSeconds + note.silenceSeconds;
    }
    kelvane::preview::ToneRenderer renderer(std::move(notes));
    sampleRate_ = renderer.sampleRate();
    // Rendered as the output asks for it, so even a tune of hours costs only the piece in hand.
    audio_.start([renderer = std::move(renderer)](
                     std::span<std::int16_t> out) mutable { return renderer.render(out); },
                 sampleRate_);
    emit started();
}

double TunePreview::heardSeconds() const {
    // The rate is 0 until the first play, which would otherwise be a division by zero.
    return sampleRate_ == 0 ? 0 : static_cast<double>(audio_.heardSamples()) / sampleRate_;
}

int TunePreview::soundingNote() const {
    if (!isPlaying() || noteStarts_.empty())
        return -1;
    // One before the first start later than now: starts 0, 0.5 and 0.75 at 0.6 seconds give 2 - 1
    // = 1.
    return static_cast<int>(std::ranges::upper_bound(noteStarts_, heardSeconds()) - noteStarts_.begin()) - 1;
}
