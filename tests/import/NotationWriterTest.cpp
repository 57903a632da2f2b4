#include "MidiKeys.h"
#include "SoundedTune.h"

#include "kelvane/import/NotationWriter.h"

#include <gtest/gtest.h>

#include <random>

using namespace kelvane;
using kelvane::testing::SoundedRest;
using kelvane::testing::SoundedTune;
using kelvane::testing::soundedTune;

namespace {

using namespace kelvane::testing::keys;

Melody melodyOf(std::vector<MelodyNote> notes, Sixteenths end, Sixteenths barLength = 16) {
    Melody melody;
    melody.notes = std::move(notes);
    melody.end = end;
    melody.meters = {{0, barLength}};
    melody.keyTonic = 0;
    return melody;
}

TEST(NotationWriter, QuarterNotesOfOneBarInCMajor) {
    const WrittenNotation written =
        writeNotation(melodyOf({{C4, 0, 4}, {D4, 4, 4}, {E4, 8, 4}, {F4, 12, 4}}, 16));
    EXPECT_EQ(written.text, " 1, 2, 3, 4,|\n");
    EXPECT_EQ(written.key, 0);
    EXPECT_EQ(written.octave, 2);
    EXPECT_EQ(written.speed, 120);
}

TEST(NotationWriter, ANoteAcrossABarLineIsTiedLegatoAtTheBarLine) {
    // A dotted half, a half from the fourth beat, a dotted half: 4/4, two bars.
    const WrittenNotation written = writeNotation(melodyOf({{C4, 0, 12}, {D4, 12, 8}, {E4, 20, 12}}, 32));
    EXPECT_EQ(written.text, " 1, -, (.), 2, ~,| 2, 3, -, (.),|\n");
}

TEST(NotationWriter, OffScaleNotesAreTheDegreeBelowRaised) {
    // In D major: D# is 1 raised, G# is 4 raised, C natural is 6 raised (no flats in the notation).
    Melody melody = melodyOf({{63, 0, 4}, {68, 4, 4}, {72, 8, 4}, {62, 12, 4}}, 16);
    melody.keyTonic = 2;
    const WrittenNotation written = writeNotation(melody);
    EXPECT_EQ(written.text, " 1, #, 4, #, 6, #, 1,|\n");
    EXPECT_EQ(written.key, 2);
}

// A silence of a sixteenth or more is a rest; a shorter one, or the release of a note played short
// (ending off the grid), belongs to the note, with the articulation whose sound comes closest.
TEST(NotationWriter, SilenceAfterANoteIsARestOrPartOfTheNote) {
    const struct {
        const char* what;
        double sounding; // of C4 from 0; D4 follows to the end of the bar
        Sixteenths next;
        const char* text;
        int inexactRests;
    } cases[] = {
        {"a quarter's rest", 4, 8, " 1, r, 2, -,|\n", 0},
        {"a sixteenth's rest", 3, 4, " 1_, (.), r__, 2, -, (.),|\n", 0},
        {"less than a sixteenth: the ordinary 7/8 sounds half a sixteenth more", 3.4, 4, " 1, 2, -, (.),|\n",
         1},
        {"an eighth sounding a little over half: staccato", 1.3, 2, " 1_, 0, 2, -, (.), ~, 2_,|\n", 0},
        {"a dotted half played nine tenths of its value", 10.8, 12, " 1, -, (.), 2,|\n", 1},
        {"a dotted half sounding a half, on the grid", 8, 12, " 1, -, r, 2,|\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const WrittenNotation written =
            writeNotation(melodyOf({{C4, 0, c.sounding}, {D4, c.next, 16.0 - c.next}}, 16));
        EXPECT_EQ(written.text, c.text);
        EXPECT_EQ(written.inexactRests, c.inexactRests);
        // Each inexact one sounds half a sixteenth longer than the source, at 120 a minute.
        EXPECT_DOUBLE_EQ(written.worstRestErrorSeconds, c.inexactRests * 0.5 * 60.0 / 120 / 4);
    }
}

TEST(NotationWriter, ARepeatedNoteIsNeverLegatoIntoItself) {
    // 12/8: a dotted whole sounding 23.4 of its 24 sixteenths is closest as legato (24) ...
    const WrittenNotation other = writeNotation(melodyOf({{C4, 0, 23.4}, {D4, 24, 24}}, 48, 24));
    EXPECT_EQ(other.text, " 1, -, -, (.), ~,| 2, -, -, (.),|\n");
    // ... but not when the next note has the same pitch: it must be heard again.
    const WrittenNotation same = writeNotation(melodyOf({{C4, 0, 23.4}, {C4, 24, 24}}, 48, 24));
    EXPECT_EQ(same.text, " 1, -, -, (.),| 1, -, -, (.),|\n");
}

TEST(NotationWriter, RestBeforeTheFirstNoteIsDroppedAndAPickupBarIsNotCounted) {
    std::vector<MelodyNote> notes{{C4, 12, 4}};
    for (Sixteenths bar = 0; bar < 5; ++bar)
        notes.push_back({E4, 16 + 16 * bar, 16});
    const WrittenNotation written = writeNotation(melodyOf(notes, 96));
    EXPECT_EQ(written.text, " 1,| 3, -, -,| 3, -, -,| 3, -, -,| 3, -, -,|\n 3, -, -,|\n");
}

TEST(NotationWriter, NotesBeyondThreeRegistersAreMovedByOctavesAndCounted) {
    // Four octaves of C: one of them cannot fit any octave shift.
    const WrittenNotation written =
        writeNotation(melodyOf({{36, 0, 4}, {48, 4, 4}, {60, 8, 4}, {72, 12, 4}}, 16));
    EXPECT_EQ(written.movedNotes, 1);
}

TEST(NotationWriter, TheSpeedIsTheFirstTempoWithinThePlayersRange) {
    Melody melody = melodyOf({{C4, 0, 4}}, 4);
    melody.tempoQpm = 20000;
    const WrittenNotation written = writeNotation(melody);
    EXPECT_EQ(written.speed, 1200); // the top speed the player header documents
    EXPECT_TRUE(written.speedLimited);
}

// Random melodies on the sixteenth grid, with rests, in several meters and keys, written, encoded
// and timed by the player's model: every onset, every pitch and every rest of the source comes back.
TEST(NotationWriter, RoundTripKeepsEveryOnsetPitchAndRest) {
    std::mt19937 random(20261215);
    const auto between = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    // Speeds at which the player's tick count of a sixteenth is whole, so its timing is exact.
    const int speeds[] = {60, 75, 100, 120, 125, 150, 200, 240, 250, 300};
    const Sixteenths bars[] = {16, 12, 6, 20, 24, 4};

    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE("melody " + std::to_string(round));
        Melody melody;
        melody.meters = {{0, bars[between(0, 5)]}};
        if (between(0, 3) == 0)
            melody.meters.push_back({between(1, 80), bars[between(0, 5)]});
        if (between(0, 1) == 0)
            melody.keyTonic = between(0, 11);
        melody.tempoQpm = speeds[between(0, 9)];
        const int lowest = between(48, 62);
        Sixteenths at = between(0, 20);
        for (int i = between(1, 60); i > 0; --i) {
            const Sixteenths length = between(1, 30);
            melody.notes.push_back({between(lowest, lowest + 24), at, static_cast<double>(length)});
            at += length + (between(0, 1) ? between(0, 12) : 0);
        }
        melody.end = at + between(0, 8);

        const WrittenNotation written = writeNotation(melody);
        EXPECT_EQ(written.movedNotes, 0);
        const SoundedTune sounded = soundedTune(written.text, written.key, written.octave, written.speed);
        const Sixteenths start = melody.notes.front().onset;
        ASSERT_EQ(sounded.notes.size(), melody.notes.size()) << written.text;
        std::vector<SoundedRest> rests;
        for (std::size_t i = 0; i < sounded.notes.size(); ++i) {
            const MelodyNote& note = melody.notes[i];
            EXPECT_EQ(sounded.notes[i].onset, note.onset - start) << "note " << i;
            EXPECT_EQ(sounded.notes[i].midiPitch, note.midiPitch) << "note " << i;
            EXPECT_LT(std::abs(sounded.notes[i].centsOff), 17) << "note " << i; // 1% in frequency
            const auto end = note.onset + static_cast<Sixteenths>(note.length);
            if (i + 1 < melody.notes.size() && end < melody.notes[i + 1].onset)
                rests.push_back({end - start, melody.notes[i + 1].onset - end});
        }
        EXPECT_EQ(sounded.rests, rests) << written.text;
    }
}

} // namespace
