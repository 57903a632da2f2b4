#include "kelvane/board/TuneFollower.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace kelvane::board {
namespace {

using Cycles = TuneFollower::Cycles;

constexpr Cycles Never = std::numeric_limits<Cycles>::max();
// Whole periods kept apart for the median: a clean tone shows one or two.
constexpr std::size_t PeriodKinds = 32;
// A tone is measured from this many whole periods; shorter notes are held to their lengths alone.
constexpr std::size_t PeriodsToMeasure = 3;

std::string milliseconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f ms", seconds * 1000);
    return text;
}

std::string percent(double share) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%%", share * 100);
    return text;
}

std::string hertz(double frequency) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f Hz", frequency);
    return text;
}

// "1:08.2"
std::string minutes(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%d:%04.1f", static_cast<int>(seconds / 60),
                  seconds - 60 * static_cast<int>(seconds / 60));
    return text;
}

std::string describe(const NamedCall& named, std::size_t index) {
    return named.name + " (key " + std::to_string(named.call.key) + ", octave " +
           std::to_string(named.call.octave) + ", speed " + std::to_string(named.call.speed) + ") note " +
           std::to_string(index + 1);
}

NoteCodeBuffer bufferOf(const PlayCall& call) {
    NoteCodeBuffer buffer;
    for (std::uint8_t byte : call.tune)
        if (buffer.count < sizeof buffer.bytes)
            buffer.bytes[buffer.count++] = byte;
    return buffer;
}

std::string times(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

} // namespace

void TuneFollower::Tally::add(double size, const std::string& description) {
    if (count++ == 0)
        first = description;
    worst = std::max(worst, size);
}

TuneFollower::TuneFollower(std::vector<NamedCall> calls, int crystalHz, const PlayerSettings& settings)
    : calls_(std::move(calls)), crystalHz_(crystalHz), spans_(calls_.size()) {
    plan(calls_, settings);
}

void TuneFollower::plan(const std::vector<NamedCall>& calls, const PlayerSettings& settings) {
    Cycles sinceLast = 0; // since the last sounding note's start, or the reset
    int setups = 0;
    double expectedEdges = 0;
    for (std::size_t c = 0; c < calls.size(); ++c) {
        const PlayCall& call = calls[c].call;
        const std::vector<preview::PlayerNote> model =
            preview::playerNotes(bufferOf(call), {call.key, call.octave, call.speed, crystalHz_});
        const std::vector<ExpectedNote> music = expectedNotes(call, settings);
        ++setups;
        std::optional<std::size_t> previous; // the call's last sounding note so far
        Cycles fromPrevious = 0;
        double musicFromPrevious = 0;
        for (std::size_t k = 0; k < model.size(); ++k) {
            const preview::PlayerNote& note = model[k];
            if (note.periodCycles != 0) {
                Planned planned;
                planned.call = c;
                planned.index = k;
                planned.where = describe(calls[c], k);
                planned.model = note;
                planned.music = music[k];
                planned.musicGap = music[k].silenceSeconds;
                planned.notesBefore = noteCount_;
                if (previous) {
                    planned_[*previous].toNext = fromPrevious;
                    planned_[*previous].musicToNext = musicFromPrevious;
                } else {
                    planned.lead = sinceLast;
                    planned.setups = setups;
                    setups = 0;
                }
                previous = planned_.size();
                fromPrevious = 0;
                musicFromPrevious = 0;
                planned_.push_back(std::move(planned));
                expectedEdges +=
                    4 + static_cast<double>(note.soundingCycles) / std::max(1U, note.shortHalf());
            } else if (previous) {
                planned_[*previous].musicGap += music[k].valueSeconds();
            } else {
                sinceLast += note.valueCycles();
            }
            fromPrevious += note.valueCycles();
            musicFromPrevious += music[k].valueSeconds();
            ++noteCount_;
        }
        if (previous) {
            planned_[*previous].toCallEnd = fromPrevious;
            sinceLast = fromPrevious;
        }
    }
    edgeCeiling_ = static_cast<std::size_t>(std::min(2 * expectedEdges + 10'000, 1e15));
}

TuneFollower::Cycles TuneFollower::cycles(double seconds) const {
    return std::llround(seconds * crystalHz_ / 12);
}

double TuneFollower::seconds(Cycles cycles) const { return static_cast<double>(cycles) * 12 / crystalHz_; }

// From the previous sounding note's start as the pin shows it: the player times every part from the
// overflow that began the one before, so a start is due when the values since the last have passed.
TuneFollower::Cycles TuneFollower::expectedStart(std::size_t next) const {
    const Planned& planned = planned_[next];
    if (next == 0)
        return planned.lead;
    const Planned& previous = planned_[next - 1];
    return sound_.begin + (previous.call == planned.call ? previous.toNext : planned.lead);
}

// A note is looked for within a share of the time since the note before it, so that a tune off tempo
// is measured as such rather than lost.
TuneFollower::Cycles TuneFollower::searchFor(std::size_t next) const {
    return std::max(EdgeSlack, static_cast<Cycles>(SearchShare * double(expectedStart(next) - sound_.begin)));
}

// Where the tune's own tempo so far puts the next start in its call: the player's time, unless the tune
// has drifted from it by more than the latency of its edges explains.
TuneFollower::Cycles TuneFollower::dueStart(std::size_t next) const {
    const Cycles expected = expectedStart(next);
    const CallSpan& span = spans_[planned_[next].call];
    const Cycles drift = span.last - span.first - span.modelSpan;
    if (planned_[*current_].call != planned_[next].call || span.modelSpan == 0 ||
        std::abs(drift) <= 2 * EdgeSlack)
        return expected;
    return expected + std::llround(double(drift) * double(expected - sound_.begin) / double(span.modelSpan));
}

TuneFollower::Cycles TuneFollower::deadline(std::size_t next) const {
    if (next == 0)
        return Never; // the program's own start-up comes first, as long as it takes
    return expectedStart(next) + searchFor(next) + planned_[next].setups * SetupCycles;
}

bool TuneFollower::inStride(Cycles at) const {
    return sound_.edges >= 3 &&
           std::abs(at - (sound_.recent[0] + sound_.recent[1] - sound_.recent[2])) <= EdgeSlack;
}

// The edges after a begin at `at` fall where the coming note's tone toggles, the long half first, as
// far as they reach before its sound may end. A tone a little off pitch still fits.
bool TuneFollower::startsTone(Cycles at, std::span<const Edge> ahead) const {
    const preview::PlayerNote& coming = planned_[next_].model;
    Cycles toggle = at;
    for (std::size_t k = 0; k < ahead.size(); ++k) {
        toggle += k % 2 == 0 ? coming.longHalf() : coming.shortHalf();
        if (toggle > at + Cycles(coming.soundingCycles) - ToneSlack)
            return true;
        if (std::abs(ahead[k].at - toggle) > ToneSlack + (toggle - at) / 64)
            return false;
    }
    return true;
}

bool TuneFollower::startsNote(const Edge& edge, std::span<const Edge> ahead) const {
    if (next_ >= planned_.size())
        return false;
    const Cycles at = edge.at, expected = expectedStart(next_);
    if (next_ == 0)
        return edge.sounding && at >= expected - EdgeSlack;
    if (at < expected - searchFor(next_) || at > deadline(next_))
        return false;
    // No tone toggles after the pin has rested longer than a half period: a sound begins, away from
    // the idle level.
    const preview::PlayerNote& now = planned_[*current_].model;
    if (sound_.resting || (!sounding_ && at - lastEdge_ > Cycles(now.longHalf()) + 2 * EdgeSlack))
        return edge.sounding;
    // Another tune begins only after the one before has stopped and Play has set the next one up.
    if (planned_[*current_].call != planned_[next_].call)
        return edge.sounding && at > expected + EdgeSlack && !inStride(at) && startsTone(at, ahead);
    // A legato note hands over with one edge of either kind. The tone's toggle may come just before
    // it, its interrupt holding the begin up: then the begin is the later edge, which the tone follows.
    const Cycles due = dueStart(next_);
    if (std::abs(at - due) <= EdgeSlack)
        return ahead.empty() || std::abs(ahead.front().at - due) > EdgeSlack || startsTone(at, ahead);
    // Off its time: where the tone breaks off its stride and the next one starts.
    return !inStride(at) && startsTone(at, ahead);
}

void TuneFollower::edge(double atSeconds, bool sounding) {
    if (lost_ || done_)
        return;
    if (++edges_ > edgeCeiling_) {
        lose("the beeper pin changed " + std::to_string(edges_) +
             " times, more than twice what the tunes ask");
        return;
    }
    waiting_.push_back({cycles(atSeconds), sounding});
    if (waiting_.size() > Lookahead) {
        follow(waiting_.front(), std::span(waiting_).subspan(1));
        waiting_.erase(waiting_.begin());
    }
}

void TuneFollower::follow(const Edge& edge, std::span<const Edge> ahead) {
    if (next_ < planned_.size() && edge.at > deadline(next_)) {
        lose(planned_[next_].where + ": no sound began within " +
             milliseconds(seconds(deadline(next_) - expectedStart(next_))) + " of its time");
        return;
    }
    if (startsNote(edge, ahead))
        begin(edge.at);
    else
        record(edge.at, edge.sounding);
    sounding_ = edge.sounding;
    lastEdge_ = edge.at;
}

void TuneFollower::begin(Cycles at) {
    const Planned& planned = planned_[next_];
    if (current_) {
        const Planned& previous = planned_[*current_];
        const Cycles expected = expectedStart(next_);
        const Cycles previousBegin = sound_.begin;
        close(previous.call == planned.call ? std::optional<Cycles>(at) : std::nullopt);
        CallSpan& span = spans_[planned.call];
        if (previous.call == planned.call) {
            if (std::abs(at - expected) > EdgeSlack)
                span.starts.add(std::abs(seconds(at - expected)),
                                planned.where + ": began " + milliseconds(std::abs(seconds(at - expected))) +
                                    (at > expected ? " late" : " early"));
            span.modelSpan += previous.toNext;
            span.musicSpan += previous.musicToNext;
            ratio_ = double(at - previousBegin) / double(previous.toNext);
        } else {
            closeCall(previous.call);
            if (at < expected - EdgeSlack)
                early_.add(seconds(expected - at), planned.where + ": began " +
                                                       milliseconds(seconds(expected - at)) +
                                                       " before the tune before it had ended");
            ratio_ = 1;
        }
    }
    CallSpan& span = spans_[planned.call];
    if (span.first < 0)
        span.first = at;
    span.last = at;
    current_ = next_++;
    sound_ = Sound{};
    sound_.begin = at;
}

void TuneFollower::record(Cycles at, bool sounding) {
    if (!current_) {
        // Before the first note the pin only settles at its idle level.
        if (sounding)
            stray_.add(0, "the pin sounded " + milliseconds(seconds(at)) +
                              " after the reset, before the first note");
        return;
    }
    Sound& sound = sound_;
    const preview::PlayerNote& now = planned_[*current_].model;
    if (!sound.resting && !sounding_ && at - lastEdge_ > Cycles(now.longHalf()) + 2 * EdgeSlack)
        sound.resting = true;
    if (sound.resting) {
        if (sound.stray++ == 0)
            sound.firstStray = at;
        return;
    }
    ++sound.edges;
    if (sound.edges >= 3) {
        const Cycles period = at - sound.recent[1];
        auto kind = std::ranges::find(sound.periods, period, &std::pair<Cycles, std::size_t>::first);
        if (kind != sound.periods.end())
            ++kind->second;
        else if (sound.periods.size() < PeriodKinds)
            sound.periods.emplace_back(period, 1);
    }
    sound.recent[2] = sound.recent[1];
    sound.recent[1] = sound.recent[0];
    sound.recent[0] = at;
}

std::optional<TuneFollower::Cycles> TuneFollower::medianPeriod() const {
    std::vector<std::pair<Cycles, std::size_t>> periods = sound_.periods;
    std::size_t all = 0;
    for (const auto& [period, count] : periods)
        all += count;
    if (all < PeriodsToMeasure)
        return std::nullopt;
    std::ranges::sort(periods);
    std::size_t seen = 0;
    for (const auto& [period, count] : periods)
        if ((seen += count) * 2 > all)
            return period;
    return std::nullopt;
}

void TuneFollower::close(std::optional<Cycles> nextStart) {
    const Planned& planned = planned_[*current_];
    const Sound& sound = sound_;
    const preview::PlayerNote& model = planned.model;

    MeasuredNote note{planned.where,        planned.call, planned.index, planned.music, planned.musicGap, 0,
                      seconds(sound.begin), {0, 0},       std::nullopt};
    if (nextStart)
        note.next = seconds(*nextStart);

    if (const std::optional<Cycles> period = medianPeriod()) {
        note.frequencyHz = 1 / seconds(*period);
        const double modelHz = 1 / seconds(model.periodCycles);
        // A whole cycle either way is the tone's own alternation of halves.
        if (std::abs(*period - Cycles(model.periodCycles)) > 1)
            pitch_.add(std::abs(note.frequencyHz / modelHz - 1),
                       planned.where + ": " + hertz(note.frequencyHz) + ", the player's period gives " +
                           hertz(modelHz));
    }

    // Where the sound ended: when the pin still sounds, at the next note's start; at the last edge when
    // the stop brought the pin to rest; within the half period after it when a toggle did, or the
    // begin itself where a legato note left the pin at the sounding level.
    const Cycles last = sound.edges ? sound.recent[0] : sound.begin;
    Cycles low = last, high = last;
    if (sounding_ && !sound.resting) {
        low = high = nextStart.value_or(last);
    } else {
        const Cycles half = sound.edges % 2 == 1 ? model.longHalf() : model.shortHalf();
        const Cycles previous = sound.edges >= 2 ? sound.recent[1] : sound.begin;
        if (sound.edges == 0 || std::abs(last - previous - half) <= EdgeSlack)
            high = std::min(last + Cycles(model.longHalf()), nextStart.value_or(Never));
    }
    note.end = Span{seconds(low), seconds(high)};

    // The sounding part against the player's, at the tempo the pin shows for this note.
    const double ratio = nextStart ? double(*nextStart - sound.begin) / double(planned.toNext) : ratio_;
    const double expected = model.soundingCycles * ratio;
    const double shortBy = expected - double(high - sound.begin),
                 longBy = double(low - sound.begin) - expected;
    if (shortBy > EdgeSlack || longBy > EdgeSlack) {
        const std::string sounded = planned.where + ": sounded " + milliseconds(seconds(low - sound.begin)) +
                                    (high > low ? " to " + milliseconds(seconds(high - sound.begin)) : "") +
                                    " for " + milliseconds(seconds(Cycles(std::llround(expected))));
        // Sounding on to the end of its value: the silence is missing, whatever else it does.
        if (model.silenceCycles > 0 && longBy > EdgeSlack &&
            double(high - sound.begin) >= model.valueCycles() * ratio - EdgeSlack)
            silences_.add(seconds(model.silenceCycles), sounded);
        else
            lengths_.add(seconds(Cycles(std::llround(std::max(shortBy, longBy)))), sounded);
    }
    if (sound.stray) {
        const Cycles firstStray = sound.firstStray;
        const bool afterAll =
            *current_ + 1 == planned_.size() && firstStray >= sound.begin + planned.toCallEnd - EdgeSlack;
        (afterAll ? after_ : stray_)
            .add(0, planned.where + ": the pin moved " + milliseconds(seconds(firstStray - sound.begin)) +
                        " after its start, " + times(sound.stray, "time", "times"));
    }

    // A note too short for its tone to be measured adds no pitch to the figures.
    MeasuredNote figures = note;
    if (note.frequencyHz == 0)
        figures.frequencyHz = planned.music.frequencyHz;
    worst_.add(figures, planned.music.frequencyHz, planned.music.soundingSeconds, planned.musicGap);
    measured_.push_back(std::move(note));
    ratio_ = ratio;
}

void TuneFollower::closeCall(std::size_t call) {
    const CallSpan& span = spans_[call];
    if (span.first < 0 || span.last <= span.first)
        return;
    const Cycles measured = span.last - span.first, drift = measured - span.modelSpan;
    const std::string& name = calls_[call].name;
    if (std::abs(drift) > EdgeSlack) {
        const double share = double(measured) / double(span.modelSpan) - 1;
        lines_.push_back("tempo: " + name + " plays " + percent(std::abs(share)) +
                         (share > 0 ? " slow" : " fast") + ": its last note began " +
                         milliseconds(std::abs(seconds(drift))) + (drift > 0 ? " late, " : " early, ") +
                         minutes(seconds(measured)) + " after its first");
    } else if (span.starts.count) {
        lines_.push_back("timing: " + name + ": " + times(span.starts.count, "note", "notes") +
                         " began off their time by up to " + milliseconds(span.starts.worst) + " (" +
                         span.starts.first + ")");
    }
    const double measuredSeconds = seconds(measured);
    const double share = (measuredSeconds - span.musicSpan) / span.musicSpan;
    if (std::abs(share) >= std::abs(drift_.share))
        drift_ = {share, measuredSeconds - span.musicSpan, measuredSeconds, name};
}

void TuneFollower::lose(const std::string& why) {
    lost_ = true;
    lines_.push_back(why + "; the notes after it are not followed");
}

void TuneFollower::finish(double atSeconds, bool finished) {
    if (done_)
        return;
    for (std::size_t k = 0; k < waiting_.size() && !lost_; ++k)
        follow(waiting_[k], std::span(waiting_).subspan(k + 1));
    waiting_.clear();
    done_ = true;
    if (lost_)
        return;
    if (current_) {
        const Planned& planned = planned_[*current_];
        const Cycles begin = sound_.begin;
        close(std::nullopt);
        closeCall(planned.call);
        // The tune's end at the tempo the pin shows, so that a tune off tempo is named for that alone.
        const Cycles end = cycles(atSeconds),
                     tuneEnd = begin + std::llround(double(planned.toCallEnd) * ratio_);
        if (finished && next_ == planned_.size() && end < tuneEnd - EdgeSlack)
            lines_.push_back(planned.where + ": the program went on " + milliseconds(seconds(tuneEnd - end)) +
                             " before the tune's end");
    }
    if (finished && sounding_)
        lines_.emplace_back("the beeper pin is left at its sounding level, not at its idle level");
    if (finished && next_ < planned_.size())
        lines_.push_back(planned_[next_].where + ": never began; " +
                         times(planned_.size() - next_, "sounding note was", "sounding notes were") +
                         " not played");
}

std::size_t TuneFollower::notesFollowed() const {
    if (done_ && !lost_ && next_ == planned_.size())
        return noteCount_;
    return current_ ? planned_[*current_].notesBefore : 0;
}

std::vector<std::string> TuneFollower::faults() const {
    std::vector<std::string> faults;
    if (pitch_.count)
        faults.push_back("pitch: " + times(pitch_.count, "note", "notes") +
                         " off the player's period by up to " + percent(pitch_.worst) + " (" + pitch_.first +
                         ")");
    if (silences_.count)
        faults.push_back("silence missing: " + times(silences_.count, "note sounds", "notes sound") +
                         " on into the next, without the silence its value asks (" + silences_.first + ")");
    if (lengths_.count)
        faults.push_back("lengths: " + times(lengths_.count, "note sounds", "notes sound") +
                         " too long or too short, by up to " + milliseconds(lengths_.worst) + " (" +
                         lengths_.first + ")");
    if (early_.count)
        faults.push_back("timing: " + times(early_.count, "tune", "tunes") + " began too early (" +
                         early_.first + ")");
    if (stray_.count)
        faults.push_back("the pin moved during a silence or rest: " + times(stray_.count, "note", "notes") +
                         " (" + stray_.first + ")");
    if (after_.count)
        faults.emplace_back("the beeper pin moved after the last tune");
    faults.insert(faults.end(), lines_.begin(), lines_.end());
    return faults;
}

} // namespace kelvane::board
