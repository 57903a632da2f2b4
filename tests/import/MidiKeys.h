// MIDI's key numbers by name, as MIDI counts them: middle C (C4) is 60, and each semitone is one more.
#pragma once

namespace kelvane::testing::keys {

constexpr int key(int semitonesAboveC, int octave) { return 12 * (octave + 1) + semitonesAboveC; }

constexpr int C3 = key(0, 3), F3 = key(5, 3), G3 = key(7, 3), Ab3 = key(8, 3), Bb3 = key(10, 3);
constexpr int C4 = key(0, 4), Db4 = key(1, 4), D4 = key(2, 4), Eb4 = key(3, 4), E4 = key(4, 4),
              F4 = key(5, 4), G4 = key(7, 4), A4 = key(9, 4), Bb4 = key(10, 4), B4 = key(11, 4);
constexpr int C5 = key(0, 5), D5 = key(2, 5), E5 = key(4, 5), F5 = key(5, 5), G5 = key(7, 5), A5 = key(9, 5);
constexpr int C6 = key(0, 6), D6 = key(2, 6), E6 = key(4, 6), F6 = key(5, 6), G6 = key(7, 6);

} // namespace kelvane::testing::keys
