#pragma once

#include "TAudioOut.h"

#include "kelvane/encoding/NoteCodeBuffer.h"
#include "kelvane/preview/PlayOptions.h"

#include <vector>

// Plays a tune as the beeper will: the player's model, rendered as it is heard, on the audio output.
class TunePreview : public QObject {
    Q_OBJECT

public:
    explicit TunePreview(QObject* parent = nullptr);

    // Starts playing with the key, octave shift and speed set, as Play would with them. The output
    // opens in the background: noOutput() follows when the machine has none.
    void play(const kelvane::NoteCodeBuffer& tune);
    // The player's range holds them; the first play goes in the key and octave as written at the
    // sample tunes' speed.
    void setOptions(const kelvane::preview::PlayOptions& options) { options_ = options; }
    const kelvane::preview::PlayOptions& options() const { return options_; }
    void stop() { audio_.stop(); }
    bool isPlaying() const { return audio_.isPlaying(); }
    // How far into the tune the listener is, in seconds of the player's time.
    double heardSeconds() const;
    // The note the listener hears now, from 0 in the order of the tune; -1 while nothing plays.
    int soundingNote() const;

signals:
    void started();
    void stopped();
    void noOutput();

private:
    kelvane::preview::PlayOptions options_;
    // When each note begins, in seconds from the start, as the player times it.
    std::vector<double> noteStarts_;
    toolkit::TAudioOut audio_;
    int sampleRate_ = 0;
};
