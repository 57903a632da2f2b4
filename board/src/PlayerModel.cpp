/*
 * Works out the notes a call should sound, from the tune's bytes and a setting read out of the
 * player header's text. expectedNotes takes the bytes in pairs of pitch and length, and a
 * frequency of 0 from intendedFrequency makes the pair a rest.
 */
#include "kelvane/board/PlayerModel.h"

#include "kelvane/encoding/NoteCode.h"

#include <cmath>
#include <regex>
#include <stdexcept>

namespace kelvane::board {
namespace {

double definedNumber(const std::string& text, const std::string& name) {
    std::smatch match;
    if (!std::regex_search(text, match, std::regex("#define\\s+" + name + "\\s+([0-9]+)")))
        throw std::runtime_error("the player header does not define " + name);
    return std::stod(match[1]);
}

} // namespace

PlayerSettings PlayerSettings::fromHeader(const std::string& headerText) {
    return {static_cast<int>(definedNumber(headerText, "TONBREK_SOUNDING_EIGHTHS"))};
}

double intendedFrequency(std::uint8_t pitch, int key, int octave) {
    constexpr int degreeSemitones[] = {0, 2, 4, 5, 7, 9, 11};
    constexpr double middleC = 261.6255653;
    const int degree = degreeOf(pitch);
    if (degree < 1 || degree > 7)
        return 0;
    // Degree 6 without a sharp, in key 0, the middle register and octave 2, is 9 semitones above
    // middle C: about 440 Hz.
    const int semitones = degreeSemitones[degree - 1] + sharpOf(pitch) + key +
                          12 * (registerOf(pitch) - MiddleRegister) + 12 * (octave - 2);
    return middleC * std::pow(2.0, semitones / 12.0);
}

std::vector<ExpectedNote> expectedNotes(const PlayCall& call, const PlayerSettings& settings) {
    // A whole note has four beats: 2 s at speed 120. The speed must not be zero.
    const double wholeSeconds = 4 * 60.0 / call.speed;
    std::vector<ExpectedNote> notes;
    // A zero pitch byte ends the tune, and a last byte without a partner is left unread.
    for (std::size_t i = 0; i + 1 < call.tune.size() && call.tune[i] != 0; i += 2) {
        const std::uint8_t pitch = call.tune[i], length = call.tune[i + 1];
        double value = wholeSeconds / (1 << exponentOf(length));
        if (dottedOf(length) == 1)
            value *= 1.5;
        const double sounding = articulationOf(length) == Legato     ? value
                                : articulationOf(length) == Staccato ? value / 2
                                                                     : value * settings.soundingEighths / 8;
        const double frequency = intendedFrequency(pitch, call.key, call.octave);
        notes.push_back(frequency == 0 ? ExpectedNote{0, 0, value}
                                       : ExpectedNote{frequency, sounding, value - sounding});
    }
    return notes;
}

} // namespace kelvane::board
