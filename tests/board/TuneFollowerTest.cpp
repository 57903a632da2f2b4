// The proof's follower on pin recordings made here, note by note as a board at 12 MHz sounds them:
// every A (440 Hz and its octaves, whose whole-cycle periods are equal temperament's) for its value at
// 120 quarter notes a minute, where a whole note is exactly 2,000,000 machine cycles. A faithful
// recording of any length passes; each planted fault is named for what it is and nothing else.
#include "kelvane/board/TuneFollower.h"
#include "kelvane/encoding/NotationEncoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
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
    std::int64_t firstToggleLate = 22;   // the first half period is longer by this
    std::optional<std::size_t> silent{}; // a note that makes no sound
    std::optional<std::size_t> blip{};   // a note whose silence has a blip in it
};

// The pin's changes, as (cycle, sounding).
std::vector<std::pair<std::int64_t, bool>> record(const std::vector<Written>& tune, const Plant& plant) {
    std::vector<std::pair<std::int64_t, bool>> edges;
    bool sounding = false;
    std::uint32_t wobble = 12345;
    const auto jitter = [&] {
        wobble = wobble * 1103515245 + 12345;
        return plant.jitter ? static_cast<std::int64_t>(wobble >> 16) % (2 * plant.jitter + 1) - plant.jitter
                            : 0;
    };
    const auto put = [&](std::int64_t at, bool level) {
        if (level != sounding) {
            edges.emplace_back(at, level);
            sounding = level;
        }
    };
    std::int64_t begin = StartUp;
    for (std::size_t i = 0; i < tune.size(); ++i) {
        const Written& note = tune[i];
        const auto value = std::llround(note.value * plant.tempo);
        auto sounding_part = std::llround(note.sounding * plant.tempo);
        if (plant.noSilence)
            sounding_part = value;
        if (note.period != 0 && plant.silent != i) {
            const auto period = std::llround(note.period / plant.pitch);
            const std::int64_t halves[2] = {(period + 1) / 2, period / 2};
            const std::int64_t start = begin + jitter();
            put(start, false); // a legato hand-over: to rest for a cycle, then the new note
            put(start + 1, true);
            std::int64_t toggle = begin + halves[0] + plant.firstToggleLate;
            for (int half = 1; toggle < begin + sounding_part; toggle += halves[half++ % 2])
                put(toggle + jitter(), !sounding);
            if (i + 1 == tune.size() || sounding_part < value)
                put(begin + sounding_part + jitter(), false);
            if (plant.blip == i) {
                put(begin + sounding_part + (value - sounding_part) / 2, true);
                put(begin + sounding_part + (value - sounding_part) / 2 + 50, false);
            }
        }
        begin += value;
    }
    return edges;
}

std::vector<NamedCall> callOf(std::string_view notation) {
    const std::optional<NoteCodeBuffer> tune = EncodeNotation(notation);
    return {{"tune.txt", {{tune->used().begin(), tune->used().end()}, 0, 2, 120}}};
}

TuneFollower follow(std::string_view notation, const std::vector<Written>& tune, const Plant& plant) {
    TuneFollower follower(callOf(notation), Crystal, PlayerSettings{7});
    std::int64_t last = 0;
    for (const auto& [at, sounding] : record(tune, plant)) {
        follower.edge(at * CycleSeconds, sounding);
        last = at;
    }
    follower.finish((last + Whole) * CycleSeconds, true);
    return follower;
}

// The tune: As in two octaves, ordinary, legato and staccato, dotted, with rests; as notation and as
// the music asks it.
constexpr std::string_view Notation = " 6, 6_, .6_, 6, ~, .6__, 0, r__, 6, (.), r, .6, 6_, ~, 6_,";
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
                                           {440, 0.125, ' '}});

std::string linesOf(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    return all;
}

TEST(TuneFollower, ProvesAFaithfulRecordingOfAnyLengthNoteByNote) {
    for (const int rounds : {1, 40}) {
        SCOPED_TRACE(rounds);
        std::string notation;
        std::vector<Written> tune;
        for (int round = 0; round < rounds; ++round) {
            notation += Notation;
            tune.insert(tune.end(), Tune.begin(), Tune.end());
        }
        for (const std::int64_t jitter : {0, 3}) {
            const TuneFollower follower = follow(notation, tune, {.jitter = jitter});
            EXPECT_EQ(follower.faults(), std::vector<std::string>{}) << "jitter " << jitter;
            EXPECT_EQ(follower.notesFollowed(), tune.size());
            ASSERT_EQ(follower.notes().size(), 9u * rounds);
            EXPECT_NEAR(follower.notes()[1].frequencyHz, 440, 440 * 0.001);
            EXPECT_NEAR(follower.notes()[2].frequencyHz, 880, 880 * 0.002);
            EXPECT_NEAR(follower.notes().back().begin - follower.notes().front().begin, rounds * 4.0 - 0.25,
                        50e-6)
                << "each round is two wholes of 2 s; the last note starts an eighth before its end";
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
        {"pitch 0.6% sharp", {.pitch = 1.006}, "pitch: 9 notes off the player's period by up to 0.6"},
        {"pitch 0.6% flat", {.pitch = 0.994}, "pitch: 9 notes off the player's period by up to 0.6"},
        {"no silence", {.noSilence = true}, "silence missing: 7 notes sound on into the next"},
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
