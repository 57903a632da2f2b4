// What the Tonbrek player should play: each note's pitch and its sounding and silent time, as the
// note code format and the call's key, octave shift and speed demand.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelvane::board {

struct PlayerSettings {
    int soundingEighths = 0; // of an ordinary note

    // Read from the player header's own definitions.
    static PlayerSettings fromHeader(const std::string& headerText);
};

struct ExpectedNote {
    double frequencyHz; // 0 for a rest
    double soundingSeconds;
    double silenceSeconds;

    double valueSeconds() const { return soundingSeconds + silenceSeconds; }
};

struct PlayCall {
    std::vector<std::uint8_t> tune; // pairs, closed by 0, 0
    int key;
    int octave;
    int speed;
};

std::vector<ExpectedNote> expectedNotes(const PlayCall& call, const PlayerSettings& settings);

// Equal-tempered frequency of a pitch code played in a key and octave shift; 0 for a rest.
double intendedFrequency(std::uint8_t pitch, int key, int octave);

} // namespace kelvane::board
