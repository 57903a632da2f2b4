#include "kelvane/import/MelodyPicker.h"

#include <algorithm>

namespace kelvane {

void pickMelody(std::vector<MelodyNote> candidates, Melody& melody) {
    std::sort(candidates.begin(), candidates.end(), [](const MelodyNote& a, const MelodyNote& b) {
        return a.onset != b.onset ? a.onset < b.onset : a.midiPitch > b.midiPitch;
    });
    melody.notes.clear();
    melody.notes.reserve(candidates.size());
    for (const MelodyNote& note : candidates) {
        if (!melody.notes.empty()) {
            MelodyNote& current = melody.notes.back();
            const bool sameOnset = current.onset == note.onset;
            const bool higherStillSounding =
                current.onset + current.length > note.onset && current.midiPitch > note.midiPitch;
            if (sameOnset || higherStillSounding) {
                ++melody.droppedNotes;
                continue;
            }
            current.length = std::min(current.length, note.onset - current.onset);
        }
        melody.notes.push_back(note);
    }
}

} // namespace kelvane
