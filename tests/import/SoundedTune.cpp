#include "SoundedTune.h"

#include "kelvane/encoding/NotationEncoder.h"
#include "kelvane/preview/TonbrekModel.h"

#include <cmath>
#include <stdexcept>

namespace kelvane::testing {

SoundedTune soundedTune(const std::string& notation, int key, int octave, int speed) {
    const std::optional<NoteCodeBuffer> tune = EncodeNotation(notation);
    if (!tune)
        throw std::runtime_error("the notation does not encode");
    const std::vector<preview::ModelNote> model = preview::modelTune(*tune, {key, octave, speed});
    const double sixteenthSeconds = 15.0 / speed;

    SoundedTune sounded;
    double at = 0;
    const preview::ModelNote* previous = nullptr;
    for (const preview::ModelNote& note : model) {
        const double length = note.soundingSeconds + note.silenceSeconds;
        if (note.frequencyHz == 0) {
            const bool continues = previous && previous->frequencyHz == 0;
            if (!continues)
                sounded.rests.push_back({std::lround(at / sixteenthSeconds), 0});
            sounded.rests.back().length =
                std::lround((at + length) / sixteenthSeconds) - sounded.rests.back().onset;
        } else {
            const bool continues =
                previous && previous->silenceSeconds == 0 && previous->frequencyHz == note.frequencyHz;
            if (!continues) {
                const double semitones = 12 * std::log2(note.frequencyHz / 440.0);
                const int pitch = 69 + static_cast<int>(std::lround(semitones));
                sounded.notes.push_back(
                    {std::lround(at / sixteenthSeconds), pitch, 100 * (semitones - (pitch - 69))});
            }
        }
        at += length;
        previous = &note;
    }
    return sounded;
}

std::ostream& operator<<(std::ostream& out, const SoundedRest& rest) {
    return out << "{rest at " << rest.onset << " for " << rest.length << "}";
}

std::vector<SoundedNote> soundedNotes(const std::string& notation, int key, int octave, int speed) {
    return soundedTune(notation, key, octave, speed).notes;
}

} // namespace kelvane::testing
