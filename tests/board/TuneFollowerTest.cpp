// The proof's follower on pin recordings made here, note by note as a board at 12 MHz sounds them:
// every A (440 Hz and its octaves, whose whole-cycle periods are equal temperament's) for its value at
// 120 quarter notes a minute, where a whole note is exactly 2,000,000 machine cycles. A faithful
// recording of any length passes; each planted fault is named for what it is and nothing else.
#include "kelvane/board/TuneFollower.h"
#include "kelvane/encoding/NotationEncoder.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>

namespace kelvane::board {
namespace {

constexpr int Crystal = 12'000'000;
constexpr double CycleSeconds = 1e-6;
constexpr std::int64_t Whole = 2'000'000; // 4 quarters of 0.5 s
constexpr std::int64_t StartUp = 2259;    // the reset and Play's set-up before the first note

// A note as the music asks it, in machine cycles.
struct Written {
    std::int64_t period; // 0 for a rest
    std::int64_t sounding;
    std::int64_t value;
};

std::int64_t periodOf(double hz) { return std::llround(1 / (hz * CycleSeconds)); }

// The notes of a tune of As: "a4" 440 Hz, "a5" 880 Hz, "r" a rest; values in fractions of a whole,
// articulation by the notation's marks.
std::vector<Written> written(std::initializer_list<std::tuple<double, double, char>> notes) {
    std::vector<Written> tune;
    for (const auto& [hz, wholes, articulation] : notes) {
        const auto value = std::llround(Whole * wholes);
        const std::int64_t sounding = articulation == '~'   ? value
                                      : articulation == '0' ? value / 2
                                                            : value * 7 / 8;
        tune.push_back(hz == 0 ? Written{0, 0, value} : Written{periodOf(hz), sounding, value});
    }
    return tune;
}

// How a recording departs from the faithful one.
struct Plant {
    double tempo = 1;                    // every value and sounding part scaled
    double pitch = 1;                    // every frequency scaled
    bool noSilence = false;              // ordinary and staccato notes sound their whole value
    std::int64_t jitter = 0;             // every edge moved by up to this many cycles, either way
    std::int64_t toneInterrupt = 0;      // a toggle closer than this before a begin holds it up so long
    std::optional<std::size_t> silent{}; // a note that makes no sound
    std::optional<std::size_t> blip{};   // a note whose silence has a blip in it
};

// The pin's changes, as (cycle, sounding), where each sounding note began, and where the last value
// ends: the program's end.
struct Recording {
    std::vector<std::pair<std::int64_t, bool>> edges;
    std::vector<std::int64_t> begins;
    std::int64_t end = 0;
};

// As the player sounds a tune: each sound begins with one edge, away from the level the pin is at
// (after a legato note, that may be back to the idle level), and toggles the pin every half period
// from there, the long half first; a silence brings the pin to its idle level.
Recording record(const std::vector<Written>& tune, const Plant& plant) {
    Recording recording;
    bool sounding = false;
    std::uint32_t wobble = 12345;
    const auto jitter = [&] {
        wobble = wobble * 1103515245 + 12345;
        return plant.jitter ? static_cast<std::int64_t>(wobble >> 16) % (2 * plant.jitter + 1) - plant.jitter
                            : 0;
    };
    const auto toggle = [&](std::int64_t at) { recording.edges.emplace_back(at, sounding = !sounding); };
    // The tone now sounding: its halves, and when it toggles next.
    std::optional<std::array<std::int64_t, 2>> tone;
    std::int64_t nextToggle = 0, lastToggle = 0;
    int half = 0;
    const auto toneUntil = [&](std::int64_t end) {
        for (; tone; nextToggle += (*tone)[half++ % 2]) {
            const std::int64_t at = nextToggle + jitter();
            if (at >= end)
                break;
            toggle(lastToggle = at);
        }
    };
    const auto silence = [&](std::int64_t at) {
        toneUntil(at);
        tone.reset();
        if (sounding)
            toggle(at);
    };
    std::int64_t begin = StartUp;
    for (std::size_t i = 0; i < tune.size(); ++i) {
        const Written& note = tune[i];
        const auto value = std::llround(note.value * plant.tempo);
        const auto soundingPart = plant.noSilence ? value : std::llround(note.sounding * plant.tempo);
        if (note.period == 0 || plant.silent == i) {
            silence(begin + jitter());
        } else {
            std::int64_t start = begin + jitter();
            toneUntil(start);
            if (tone && start - lastToggle < plant.toneInterrupt)
                start = lastToggle + plant.toneInterrupt;
            toggle(start);
            recording.begins.push_back(start);
            const auto period = std::llround(note.period / plant.pitch);
            tone = {(period + 1) / 2, period / 2};
            nextToggle = start + (*tone)[0];
            half = 1;
            if (i + 1 == tune.size() || soundingPart < value)
                silence(begin + soundingPart + jitter());
            if (plant.blip == i) {
                toggle(begin + soundingPart + (value - soundingPart) / 2);
                toggle(begin + soundingPart + (value - soundingPart) / 2 + 50);
            }
        }
        begin += value;
    }
    recording.end = begin;
    return recording;
}

std::vector<NamedCall> callOf(std::string_view notation) {
    const std::optional<NoteCodeBuffer> tune = EncodeNotation(notation);
    return {{"tune.txt", {{tune->used().begin(), tune->used().end()}, 0, 2, 120}}};
}

TuneFollower follow(std::string_view notation, const Recording& recording) {
    TuneFollower follower(callOf(notation), Crystal, PlayerSettings{7});
    for (const auto& [at, sounding] : recording.edges)
        follower.edge(at * CycleSeconds, sounding);
    follower.finish(recording.end * CycleSeconds, true);
    return follower;
}

TuneFollower follow(std::string_view notation, const std::vector<Written>& tune, const Plant& plant) {
    return follow(notation, record(tune, plant));
}

// The tune: As in three octaves, ordinary, legato and staccato, dotted, with rests; as notation and as
// the music asks it. Its legato notes hand over to another pitch and to the same; the low A's tone
// toggles 25 cycles before the next note begins, and leaves the pin at its sounding level.
constexpr std::string_view Notation =
    " 6, 6_, .6_, 6, ~, .6__, 0, r__, 6, (.), r, .6, 6_, ~, 6_, 6._, ~, 6_,";
const std::vector<Written> Tune = written({{440, 0.25, ' '},
                                           {440, 0.125, ' '},
                                           {880, 0.125, ' '},
                                           {440, 0.25, '~'},
                                           {880, 0.0625, '0'},
                                           {0, 0.0625, ' '},
                                           {440, 0.375, ' '},
                                           {0, 0.25, ' '},
                                           {880, 0.25, ' '},
                                           {440, 0.125, '~'},
                                           {440, 0.125, ' '},
                                           {220, 0.125, '~'},
                                           {440, 0.125, ' '}});
constexpr double RoundSeconds = 4.5; // its values add up to two wholes and a quarter

std::string linesOf(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    return all;
}

TEST(TuneFollower, ProvesAFaithfulRecordingOfAnyLengthNoteByNote) {
    const struct {
        const char* what;
        Plant plant;
    } recordings[] = {
        {"exact", {}},
        {"jittered", {.jitter = 3}},
        {"begins held up by the tone's interrupt", {.jitter = 3, .toneInterrupt = 30}},
    };
    for (const int rounds : {1, 40}) {
        SCOPED_TRACE(rounds);
        std::string notation;
        std::vector<Written> tune;
        for (int round = 0; round < rounds; ++round) {
            notation += Notation;
            tune.insert(tune.end(), Tune.begin(), Tune.end());
        }
        for (const auto& [what, plant] : recordings) {
            SCOPED_TRACE(what);
            const Recording recording = record(tune, plant);
            const TuneFollower follower = follow(notation, recording);
            EXPECT_EQ(follower.faults(), std::vector<std::string>{});
            EXPECT_EQ(follower.notesFollowed(), tune.size());
            ASSERT_EQ(follower.notes().size(), 11u * rounds);
            for (std::size_t k = 0; k < follower.notes().size(); ++k)
                ASSERT_NEAR(follower.notes()[k].begin, recording.begins[k] * CycleSeconds, CycleSeconds / 2)
                    << "note " << k + 1 << " begins at its first edge";
            EXPECT_NEAR(follower.notes()[1].frequencyHz, 440, 440 * 0.001);
            EXPECT_NEAR(follower.notes()[2].frequencyHz, 880, 880 * 0.002);
            EXPECT_NEAR(follower.notes()[9].frequencyHz, 220, 220 * 0.001);
            EXPECT_NEAR(follower.notes().back().begin - follower.notes().front().begin,
                        rounds * RoundSeconds - 0.25, 50e-6)
                << "the last note starts an eighth before the tune's end";
            EXPECT_LT(follower.worst().pitch, 0.001);
            EXPECT_LT(follower.worst().timing, 0.0002);
            EXPECT_LT(std::abs(follower.drift().seconds), 50e-6);
        }
    }
}

// Each planted fault names its kind, and no other kind is named.
TEST(TuneFollower, NamesEachPlantedFaultForWhatItIs) {
    const struct {
        const char* what;
        Plant plant;
        const char* named;
    } cases[] = {
        {"tempo 0.8% slow", {.tempo = 1.008}, "tempo: tune.txt plays 0.80% slow"},
        {"tempo 0.8% fast", {.tempo = 1 / 1.008}, "tempo: tune.txt plays 0.79% fast"},
        {"pitch 0.6% sharp", {.pitch = 1.006}, "pitch: 11 notes off the player's period by up to 0.6"},
        {"pitch 0.6% flat", {.pitch = 0.994}, "pitch: 11 notes off the player's period by up to 0.6"},
        {"no silence", {.noSilence = true}, "silence missing: 8 notes sound on into the next"},
        {"a blip in a rest", {.blip = 6}, "the pin moved during a silence or rest: 1 note"},
        {"a note unsounded", {.silent = 6}, "tune.txt (key 0, octave 2, speed 120) note 7: no sound began"},
    };
    const char* kinds[] = {
        "tempo:", "pitch:", "silence missing:", "lengths:", "timing:", "the pin moved", "tune.txt"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TuneFollower follower = follow(Notation, Tune, c.plant);
        const std::vector<std::string> faults = follower.faults();
        ASSERT_FALSE(faults.empty());
        EXPECT_TRUE(faults.front().starts_with(c.named)) << linesOf(faults);
        for (const char* kind : kinds) {
            if (std::string_view(c.named).starts_with(kind))
                continue;
            for (const std::string& fault : faults)
                EXPECT_FALSE(fault.starts_with(kind)) << fault;
        }
    }
}

// A missing note cannot be followed past: the follower says so and stops.
TEST(TuneFollower, StopsFollowingWhereANoteNeverBegins) {
    const TuneFollower follower = follow(Notation, Tune, {.silent = 6});
    EXPECT_TRUE(follower.lost());
    EXPECT_EQ(follower.notes().size(), 4u) << "the notes before it are measured";
    EXPECT_LT(follower.notesFollowed(), Tune.size());
}

} // namespace
} // namespace kelvane::board
