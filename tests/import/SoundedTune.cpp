#include "SoundedTune.h"

#include "kelvane/encoding/NotationEncoder.h"
#include "kelvane/preview/TonbrekModel.h"

#include <cmath>
#include <stdexcept>

namespace kelvane::testing {

std::vector<SoundedNote> soundedNotes(const std::string& notation, int key, int octave, int speed) {
    const std::optional<NoteCodeBuffer> tune = EncodeNotation(notation);
    if (!tune)
        throw std::runtime_error("the notation does not encode");
    const std::vector<preview::ModelNote> model = preview::modelTune(*tune, {key, octave, speed});
    const double sixteenthSeconds = 15.0 / speed;

    std::vector<SoundedNote> notes;
    double at = 0;
    const preview::ModelNote* previous = nullptr;
    for (const preview::ModelNote& note : model) {
        const bool continues =
            previous && previous->silenceSeconds == 0 && previous->frequencyHz == note.frequencyHz;
        if (!continues) {
            const double semitones = 12 * std::log2(note.frequencyHz / 440.0);
            const int pitch = 69 + static_cast<int>(std::lround(semitones));
            notes.push_back({std::lround(at / sixteenthSeconds), pitch, 100 * (semitones - (pitch - 69))});
        }
        at += note.soundingSeconds + note.silenceSeconds;
        previous = &note;
    }
    return notes;
}

} // namespace kelvane::testing
