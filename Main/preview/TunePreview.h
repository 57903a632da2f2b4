#pragma once

#include "PcmSource.h"
#include "TAudioOut.h"

#include "kelvane/encoding/NoteCodeBuffer.h"
#include "kelvane/preview/PlayOptions.h"

#include <QElapsedTimer>

#include <memory>
#include <vector>

// Plays a tune as the beeper will: the player's model, rendered as it is heard, on the audio output.
class TunePreview : public QObject {
    Q_OBJECT

public:
    explicit TunePreview(QObject* parent = nullptr);

    // Starts playing with the key, octave shift and speed set, as Play would with them; false when
    // the machine has no audio output.
    bool play(const kelvane::NoteCodeBuffer& tune);
    // The player's range holds them; the first play goes in the key and octave as written at the
    // sample tunes' speed.
    void setOptions(const kelvane::preview::PlayOptions& options) { options_ = options; }
    const kelvane::preview::PlayOptions& options() const { return options_; }
    void stop() { audio_.stop(); }
    bool isPlaying() const { return audio_.isPlaying(); }
    // The note sounding now, from 0 in the order of the tune, by the time since playing began; -1
    // while nothing plays.
    int soundingNote() const;

signals:
    void started();
    void stopped();

private:
    kelvane::preview::PlayOptions options_;
    // When each note begins, in seconds from the start, as the player times it.
    std::vector<double> noteStarts_;
    QElapsedTimer clock_;
    toolkit::TAudioOut audio_;
    std::unique_ptr<PcmSource> source_;
};
