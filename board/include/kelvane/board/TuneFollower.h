// Follows a row of Play calls on the beeper pin, note by note, as the simulator records it.
//
// Each note is held against what the player makes of it in whole machine cycles (its period, its
// sounding part and silence), and its start against the previous note's start: a tune's first note
// begins wherever Play's set-up puts it, and every start after that is timed from the one before. A
// sound begins with one edge: away from the idle level after a silence or a rest, of either kind where
// a legato note hands over to the next. There the begin is the edge, near the time the player's whole
// cycles give, from which the pin follows the coming note's tone; a pair of notes of the same pitch
// shows nothing else.
// A fault is named for what it is: a note off pitch, a tune off tempo (its drift over the whole tune
// a figure of its own), a sound too long or too short, a silence missing, the pin moving while it
// should rest, a note that never began. The same notes are measured against the music (equal
// temperament, the note values) for the figures the proof states.
#pragma once

#include "kelvane/board/PinMeasure.h"
#include "kelvane/board/PlayerModel.h"
#include "kelvane/preview/TonbrekModel.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kelvane::board {

// How far the start of a tune's last note lies from where the music puts it, counted from its first.
struct TempoDrift {
    double share = 0;   // of the time between the two
    double seconds = 0; // positive: late, the tune plays slow
    double over = 0;    // seconds from the first note's start to the last's
    std::string where;
};

class TuneFollower {
public:
    using Cycles = std::int64_t;

    // An edge lies within this many machine cycles of its time: the interrupt latency and the
    // player's instructions between a timer's overflow and the pin.
    static constexpr Cycles EdgeSlack = 40;
    // A tone's toggle lies within this many cycles of its place, counted in whole half periods from
    // its begin: the interrupts that hold the player's other timer up.
    static constexpr Cycles ToneSlack = 24;
    // A note is looked for within this share of the time since the note before it, so that a tune
    // off tempo is measured as such rather than lost.
    static constexpr double SearchShare = 0.05;
    // Play's set-up before a tune's first note: the whole note divided by the speed, the first note
    // read, the timers taken.
    static constexpr Cycles SetupCycles = 10'000;

    TuneFollower(std::vector<NamedCall> calls, int crystalHz, const PlayerSettings& settings);

    // The pin left its idle level (sounding) or came back to it.
    void edge(double seconds, bool sounding);
    // The recording ends here. finished: the program ran until its tunes had played.
    void finish(double seconds, bool finished);

    // A note was not found where it should begin, or the pin moved far more often than the tunes
    // ask: nothing after that can be followed.
    bool lost() const { return lost_; }
    // Notes and rests followed so far, of noteCount().
    std::size_t notesFollowed() const;
    std::size_t noteCount() const { return noteCount_; }

    // The sounding notes, as the pin shows them.
    const std::vector<MeasuredNote>& notes() const { return measured_; }
    // What is wrong, a line for each kind of fault; empty when every note played as the player
    // plays it.
    std::vector<std::string> faults() const;
    // Against the music, over every sounding note.
    const Worst& worst() const { return worst_; }
    // The tune whose drift against the music is the largest share.
    const TempoDrift& drift() const { return drift_; }

private:
    // A sounding note as the player plays it and as the music asks.
    struct Planned {
        std::size_t call = 0;
        std::size_t index = 0; // in its call's tune
        std::string where;
        preview::PlayerNote model;
        ExpectedNote music;
        double musicGap = 0;    // its silence and the rests after it, in the music
        Cycles toNext = -1;     // from its start to the next sounding note's in its call; -1 for the last
        Cycles toCallEnd = 0;   // from its start to its call's end, for the last
        Cycles lead = 0;        // a call's first: from the previous sounding note's start (or the reset)
        int setups = 0;         // a call's first: the Play calls begun since that note
        double musicToNext = 0; // the music's time to the next sounding note in its call
        std::size_t notesBefore = 0; // notes and rests of all calls before it
    };

    // A kind of fault and how often it came, with its first and its worst.
    struct Tally {
        std::size_t count = 0;
        std::string first;
        double worst = 0;
        void add(double size, const std::string& description);
    };

    struct Edge {
        Cycles at = 0;
        bool sounding = false;
    };
    // Edges are followed this many behind the latest, so that a begin is told from the tone before it
    // by the toggles after it.
    static constexpr std::size_t Lookahead = 2;

    // What the pin did since the current note began.
    struct Sound {
        Cycles begin = 0;
        std::size_t edges = 0;        // after the begin, until the pin rested
        Cycles recent[3] = {0, 0, 0}; // the last edges, the latest first
        bool resting = false;         // the pin rested for longer than a half period
        std::size_t stray = 0;        // edges after that
        Cycles firstStray = 0;
        std::vector<std::pair<Cycles, std::size_t>> periods; // whole periods seen, and how often
    };

    // A call's first and last start, and what the player and the music put between them.
    struct CallSpan {
        Cycles first = -1, last = -1;
        Cycles modelSpan = 0;
        double musicSpan = 0;
        Tally starts; // notes that began off their time
    };

    void plan(const std::vector<NamedCall>& calls, const PlayerSettings& settings);
    Cycles cycles(double seconds) const;
    double seconds(Cycles cycles) const;
    Cycles expectedStart(std::size_t next) const;
    Cycles searchFor(std::size_t next) const;
    Cycles dueStart(std::size_t next) const;
    Cycles deadline(std::size_t next) const;
    void follow(const Edge& edge, std::span<const Edge> ahead);
    bool startsNote(const Edge& edge, std::span<const Edge> ahead) const;
    bool inStride(Cycles at) const;
    bool startsTone(Cycles at, std::span<const Edge> ahead) const;
    void begin(Cycles at);
    void record(Cycles at, bool sounding);
    void close(std::optional<Cycles> nextStart);
    void closeCall(std::size_t call);
    void lose(const std::string& why);
    std::optional<Cycles> medianPeriod() const;

    std::vector<NamedCall> calls_;
    int crystalHz_;
    std::vector<Planned> planned_;
    std::size_t noteCount_ = 0;
    std::size_t edgeCeiling_ = 0;

    std::optional<std::size_t> current_; // the note sounding or resting now
    std::size_t next_ = 0;               // the note whose start comes next
    std::vector<Edge> waiting_;          // the latest edges, not yet followed
    Sound sound_;
    bool sounding_ = false;
    Cycles lastEdge_ = 0;
    std::size_t edges_ = 0;
    double ratio_ = 1; // the current call's measured tempo against the player's, from its last note
    bool lost_ = false, done_ = false;
    std::vector<CallSpan> spans_;

    std::vector<MeasuredNote> measured_;
    Worst worst_;
    TempoDrift drift_;
    Tally pitch_, lengths_, silences_, stray_, after_, early_;
    std::vector<std::string> lines_; // faults that stand alone: a note lost, notes never played, tempo
};

} // namespace kelvane::board
