#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace kelvane::testing {

// A note as the player sounds it, legato pieces of one pitch joined, in the source's terms.
struct SoundedNote {
    long onset = 0;      // sixteenths from the first note, from the player's own timing
    int midiPitch = 0;   // the equal-tempered pitch nearest to the player's frequency
    double centsOff = 0; // how far the frequency lies from that pitch
};

// A silence the player keeps between notes for written rests, rests that follow each other joined.
struct SoundedRest {
    long onset = 0; // sixteenths from the first note
    long length = 0;
    friend bool operator==(const SoundedRest&, const SoundedRest&) = default;
};

std::ostream& operator<<(std::ostream& out, const SoundedRest& rest);

struct SoundedTune {
    std::vector<SoundedNote> notes;
    std::vector<SoundedRest> rests;
};

// Encodes the notation and times it with the player's model at the given Play settings.
// Throws when the notation does not encode.
SoundedTune soundedTune(const std::string& notation, int key, int octave, int speed);
std::vector<SoundedNote> soundedNotes(const std::string& notation, int key, int octave, int speed);

} // namespace kelvane::testing
