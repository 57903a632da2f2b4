#include "kelvane/preview/TonbrekModel.h"
#include "kelvane/encoding/NotationEncoder.h"
#include "kelvane/preview/ToneRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvane::preview {
namespace {

NoteCodeBuffer tuneOf(std::string_view notation) { return *EncodeNotation(notation); }

double equalTempered(int semitonesFromMiddleC) {
    return 261.6255653 * std::pow(2.0, semitonesFromMiddleC / 12.0);
}

TEST(PlayOptions, OutOfRangeValuesAreRefusedWithTheRange) {
    const std::pair<PlayOptions, std::string> refused[] = {
        {{-1, 2, 120}, "the key must be a whole number from 0 to 11"},
        {{12, 2, 120}, "the key must be a whole number from 0 to 11"},
        {{0, 0, 120}, "the octave must be 1 (down), 2 or 3 (up)"},
        {{0, 4, 120}, "the octave must be 1 (down), 2 or 3 (up)"},
        {{0, 2, 0}, "the speed must be a whole number from 1 to 1200"},
        {{0, 2, 1201}, "the speed must be a whole number from 1 to 1200"},
        {{0, 2, 120, 5999999}, "the crystal must be a whole number of hertz from 6000000 to 24000000"},
        {{0, 2, 120, 24000001}, "the crystal must be a whole number of hertz from 6000000 to 24000000"},
    };
    for (const auto& [options, message] : refused) {
        EXPECT_EQ(playOptionsError(options), message);
        EXPECT_THROW(modelTune(tuneOf("1,"), options), std::invalid_argument);
    }
    for (const PlayOptions& accepted : {PlayOptions{0, 1, 1}, PlayOptions{11, 3, 1200, 11059200},
                                        PlayOptions{0, 2, 120, 24000000}, PlayOptions{}})
        EXPECT_EQ(playOptionsError(accepted), std::nullopt);
}

struct PitchCase {
    std::string notation;
    PlayOptions options;
    int semitonesFromMiddleC;
};

TEST(TonbrekModel, PitchesAreThoseOfThePlayersTimerWithinOnePercentOfEqualTemperament) {
    const PitchCase cases[] = {
        {"1,", {}, 0},
        {"6,", {}, 9},
        {"1.,", {}, -12},
        {".7,", {}, 23},
        {"4,#,", {}, 6},
        {"7,#,", {}, 12},
        {"1,", {5, 2, 120}, 5},
        {"7,", {11, 2, 120}, 22},
        {"1.,", {0, 1, 120}, -24},
        {".7,#,", {11, 3, 120}, 47},
    };
    for (const PitchCase& c : cases) {
        const std::vector<ModelNote> notes = modelTune(tuneOf(c.notation), c.options);
        ASSERT_EQ(notes.size(), 1u);
        const double intended = equalTempered(c.semitonesFromMiddleC);
        EXPECT_NEAR(notes[0].frequencyHz, intended, intended * 0.01) << c.notation;
        // The timer counts whole machine cycles: the pitch is one of crystal / 24 / n.
        const double halfPeriodCycles = 12e6 / 12 / (2 * notes[0].frequencyHz);
        EXPECT_NEAR(halfPeriodCycles, std::round(halfPeriodCycles), 1e-6) << c.notation;
    }
}

TEST(TonbrekModel, LengthsAreTheNoteValuesInMachineCycles) {
    // At 120 quarter notes a minute a whole note is 2 s; an ordinary note sounds 7/8 of its value.
    const std::vector<ModelNote> notes = modelTune(tuneOf("5,-,-, 5, 5_,~, 5__,0, 5,(.), 5,#,(.),0,"), {});
    const std::pair<double, double> expected[] = {
        {1.75, 0.25}, {0.4375, 0.0625}, {0.25, 0}, {0.0625, 0.0625}, {0.65625, 0.09375}, {0.375, 0.375},
    };
    ASSERT_EQ(notes.size(), std::size(expected));
    for (std::size_t i = 0; i < notes.size(); ++i) {
        EXPECT_DOUBLE_EQ(notes[i].soundingSeconds, expected[i].first) << i;
        EXPECT_DOUBLE_EQ(notes[i].silenceSeconds, expected[i].second) << i;
    }
    // Whole machine cycles of 12 crystal periods: a sixteenth at 1200 on 11.0592 MHz is 11520
    // cycles, of which 1440 are silent.
    EXPECT_DOUBLE_EQ(machineCycleSeconds(11059200), 12.0 / 11059200);
    const std::vector<ModelNote> fast = modelTune(tuneOf("5__,"), {0, 2, 1200, 11059200});
    EXPECT_DOUBLE_EQ(fast[0].soundingSeconds, 10080 * 12.0 / 11059200);
    EXPECT_DOUBLE_EQ(fast[0].silenceSeconds, 1440 * 12.0 / 11059200);
}

TEST(TonbrekModel, PitchesStayInTuneOnAnotherCrystal) {
    for (int crystal : {11059200, 6000000, 24000000})
        for (const auto& [notation, semitones] :
             {std::pair{"6,", 9}, std::pair{".7,#,", 24}, std::pair{"1.,", -12}}) {
            const std::vector<ModelNote> notes = modelTune(tuneOf(notation), {0, 3, 120, crystal});
            const double intended = equalTempered(semitones + 12);
            EXPECT_NEAR(notes[0].frequencyHz, intended, intended * (crystal < 11000000 ? 0.01 : 0.005))
                << notation << " at " << crystal;
        }
}

TEST(TonbrekModel, ARestIsSilentForItsWholeValue) {
    NoteCodeBuffer tune;
    for (std::uint8_t byte : {24, 2, 20, 3, 0, 0})
        tune.bytes[tune.count++] = byte;
    const std::vector<ModelNote> notes = modelTune(tune, {});
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[1].frequencyHz, 0);
    EXPECT_DOUBLE_EQ(notes[1].soundingSeconds + notes[1].silenceSeconds, 0.25);
}

struct WrittenRest {
    std::string notation;
    double seconds; // its value at 120 quarter notes a minute
};

TEST(TonbrekModel, WrittenRestsAreSilentForTheirValueAndTheNextNoteComesOnTime) {
    const WrittenRest rests[] = {
        {"r,", 0.5},          {"r_,", 0.25},     {"r__,", 0.125},     {"r,-,", 1.0},
        {"r_,-,-,", 1.0},     {"r,-,-,", 2.0},   {"r,(.),", 0.75},    {"r_,(.),", 0.375},
        {"r__,(.),", 0.1875}, {"r,-,(.),", 1.5}, {"r,-,-,(.),", 3.0},
    };
    for (const WrittenRest& rest : rests) {
        // A quarter A5 before the rest (sounding 7/8 of its value), an A5 after it.
        const std::vector<ModelNote> notes = modelTune(tuneOf(".6, " + rest.notation + " .6,"), {});
        ASSERT_EQ(notes.size(), 3u) << rest.notation;
        EXPECT_EQ(notes[1].frequencyHz, 0) << rest.notation;
        EXPECT_NEAR(notes[1].soundingSeconds + notes[1].silenceSeconds, rest.seconds, 1e-9) << rest.notation;

        ToneRenderer renderer(notes);
        std::vector<std::int16_t> pcm(renderer.totalSamples());
        renderer.render(pcm);
        const auto soundEnd = static_cast<std::size_t>(std::llround(0.4375 * 44100));
        const auto nextOnset = static_cast<std::size_t>(std::llround((0.5 + rest.seconds) * 44100));
        ASSERT_LT(nextOnset, pcm.size()) << rest.notation;
        EXPECT_NE(pcm[soundEnd - 1], 0) << rest.notation << ": the note before sounds up to its end";
        for (std::size_t i = soundEnd; i < nextOnset; ++i)
            ASSERT_EQ(pcm[i], 0) << rest.notation << ": sound at " << double(i) / 44100 << " s";
        EXPECT_LT(pcm[nextOnset], 0) << rest.notation << ": the next note begins on time";
    }
}

// Sign changes of the rendered wave: the pin's edges as the preview draws them.
std::vector<std::uint64_t> edgesOf(const std::vector<std::int16_t>& pcm) {
    std::vector<std::uint64_t> edges;
    for (std::size_t i = 1; i < pcm.size(); ++i)
        if ((pcm[i] > 0) != (pcm[i - 1] > 0) || (pcm[i] == 0) != (pcm[i - 1] == 0))
            edges.push_back(i);
    return edges;
}

TEST(ToneRenderer, TheWaveHasTheModelsPitchAndTiming) {
    const std::vector<ModelNote> notes = modelTune(tuneOf(".1, 5_,~, .6__,0,"), {});
    ToneRenderer renderer(notes);
    std::vector<std::int16_t> pcm(renderer.totalSamples());
    ASSERT_EQ(renderer.render(pcm), pcm.size());
    EXPECT_EQ(renderer.render(pcm), 0u);

    double start = 0;
    for (const ModelNote& note : notes) {
        const auto first = static_cast<std::size_t>(std::llround(start * 44100));
        const auto soundEnd = static_cast<std::size_t>(std::llround((start + note.soundingSeconds) * 44100));
        const auto end = static_cast<std::size_t>(
            std::llround((start + note.soundingSeconds + note.silenceSeconds) * 44100));
        const std::vector<std::int16_t> sounding(pcm.begin() + first, pcm.begin() + soundEnd);
        const std::vector<std::uint64_t> edges = edgesOf(sounding);
        ASSERT_GT(edges.size(), 10u);
        const double half = double(edges.back() - edges.front()) / double(edges.size() - 1) / 44100;
        EXPECT_NEAR(1 / (2 * half), note.frequencyHz, note.frequencyHz * 0.01);
        EXPECT_LT(sounding.front(), 0) << "the pin is low from the start of a note";
        for (std::size_t i = soundEnd; i < end; ++i)
            ASSERT_EQ(pcm[i], 0) << "silent after the sound";
        start += note.soundingSeconds + note.silenceSeconds;
    }
    EXPECT_EQ(pcm.size(), static_cast<std::size_t>(std::llround(start * 44100)));
}

TEST(ToneRenderer, RendersInPiecesExactlyAsInOne) {
    const std::vector<ModelNote> notes = modelTune(tuneOf(" 1, 2_, 3__, .4, 5., -, #,"), {3, 3, 300});
    ToneRenderer whole(notes), pieces(notes);
    std::vector<std::int16_t> once(whole.totalSamples());
    whole.render(once);
    std::vector<std::int16_t> joined, piece(997);
    while (const std::size_t count = pieces.render(piece))
        joined.insert(joined.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(count));
    EXPECT_EQ(joined, once);
}

} // namespace
} // namespace kelvane::preview
