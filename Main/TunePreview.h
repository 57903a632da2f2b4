#pragma once

#include "PcmSource.h"
#include "TAudioOut.h"

#include "kelvane/encoding/NoteCodeBuffer.h"

#include <memory>

// Plays a tune as the beeper will: the player's model, rendered as it is heard, on the audio output.
class TunePreview : public QObject {
    Q_OBJECT

public:
    explicit TunePreview(QObject* parent = nullptr);

    // Starts playing in the key and octave as written at the sample tunes' speed; false when the
    // machine has no audio output.
    bool play(const kelvane::NoteCodeBuffer& tune);
    void stop() { audio_.stop(); }
    bool isPlaying() const { return audio_.isPlaying(); }

signals:
    void stopped();

private:
    toolkit::TAudioOut audio_;
    std::unique_ptr<PcmSource> source_;
};
