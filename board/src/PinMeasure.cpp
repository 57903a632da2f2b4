/*
 * Measures the notes heard on a pin, given as timed edges, against the notes a list of calls
 * should play. measureCalls takes the calls in order and moves one cursor through the edges: it
 * ties each call to its first fall, looks for the begin of each sounding note, then gets pitch and
 * end from the edges up to the next begin. Deviations it cannot measure become fault texts.
 * Worst::add takes one measured note at a time and keeps the largest errors together with where
 * they occurred.
 */
#include "kelvane/board/PinMeasure.h"

#include <algorithm>
#include <cmath>

namespace kelvane::board {
namespace {

// Rests count in the note number, which starts at one.
std::string describe(const NamedCall& named, std::size_t index) {
    return named.name + " (key " + std::to_string(named.call.key) + ", octave " +
           std::to_string(named.call.octave) + ", speed " + std::to_string(named.call.speed) + ") note " +
           std::to_string(index + 1);
}

} // namespace

Measurement measureCalls(const std::vector<PinEdge>& edges, const std::vector<NamedCall>& calls,
                         const PlayerSettings& settings, double guardSeconds) {
    Measurement result;
    std::size_t cursor = 0;
    for (std::size_t callIndex = 0; callIndex < calls.size(); ++callIndex) {
        const NamedCall& named = calls[callIndex];
        const std::vector<ExpectedNote> expected = expectedNotes(named.call, settings);
        // A call of rests alone leaves no edge to find it by; rests before the first sound are timed
        // back from that sound.
        double leadingRests = 0;
        std::size_t firstSound = 0;
        while (firstSound < expected.size() && expected[firstSound].frequencyHz == 0)
            leadingRests += expected[firstSound++].valueSeconds();
        if (firstSound == expected.size())
            continue;
        while (cursor < edges.size() && edges[cursor].level)
            ++cursor;
        // Without a fall left, no later call can be found either, so the notes measured so far are
        // returned.
        if (cursor == edges.size()) {
            result.faults.push_back(named.name + ": nothing was played");
            return result;
        }
        // Each sounding note's begin: the last fall near its due time; after a legato note, whose
        // sound may leave the pin low, the last edge.
        std::vector<std::optional<std::size_t>> begins(expected.size());
        // With 0.5 s of leading rests and the first fall at 2.0 s, the call starts at 1.5 s.
        const double callStart = edges[cursor].seconds - leadingRests;
        double due = callStart;
        // Due times add up the nominal values from the call's start, so a wrong tempo builds up
        // over the call; a note that strays further than guardSeconds is not found.
        for (std::size_t k = 0; k < expected.size(); due += expected[k++].valueSeconds()) {
            if (expected[k].frequencyHz == 0)
                continue;
            const bool afterLegato =
                k > 0 && expected[k - 1].frequencyHz != 0 && expected[k - 1].silenceSeconds == 0;
            // Each later match overwrites the one before. guardSeconds therefore has to be shorter
            // than a period of the tone, or half a period after a legato note, or a later toggle
            // of the same note would pass for its begin.
            for (std::size_t e = cursor; e < edges.size() && edges[e].seconds <= due + guardSeconds; ++e)
                if ((afterLegato || !edges[e].level) && edges[e].seconds >= due - guardSeconds)
                    begins[k] = e;
            if (!begins[k])
                result.faults.push_back(describe(named, k) + ": no sound began at " + std::to_string(due) +
                                        " s");
        }
        const double callEnd = due;
        // Edges up to guardSeconds past the nominal end still belong to this call; the search for
        // the next one starts after them.
        std::size_t callEdgesEnd = cursor;
        while (callEdgesEnd < edges.size() && edges[callEdgesEnd].seconds <= callEnd + guardSeconds)
            ++callEdgesEnd;

        std::optional<std::size_t> lastSounding;
        double noteDue = callStart;
        for (std::size_t k = 0; k < expected.size(); noteDue += expected[k++].valueSeconds()) {
            if (!begins[k]) {
                // A rest, or a note that never began, lengthens the silence due after the last
                // measured note: 0.1 s of its own and a rest of 0.5 s make 0.6 s.
                if (lastSounding)
                    result.notes[*lastSounding].expectedGap += expected[k].valueSeconds();
                continue;
            }
            std::optional<std::size_t> nextBegin;
            for (std::size_t j = k + 1; j < expected.size() && !nextBegin; ++j)
                nextBegin = begins[j];
            const std::size_t first = *begins[k], last = nextBegin ? *nextBegin : callEdgesEnd;
            const std::vector<PinEdge> window(edges.begin() + static_cast<std::ptrdiff_t>(first),
                                              edges.begin() + static_cast<std::ptrdiff_t>(last));
            MeasuredNote note{
                describe(named, k),     callIndex, k,           expected[k], expected[k].silenceSeconds, 0,
                window.front().seconds, {0, 0},    std::nullopt};
            // Four edges are the least that give a half period: the begin and the last edge are
            // left out, and the two between them span one.
            if (window.size() < 4) {
                result.faults.push_back(note.where + ": " + std::to_string(window.size()) + " edges");
                continue;
            }
            // The tone toggles the pin every half period from the begin on; the sound ends with a rise
            // of its own, or while the pin is high, within the next half period (and at the latest
            // when the next note begins).
            const double firstToggle = window[1].seconds;
            // The last edge stays out because it may be the closing rise instead of a toggle. With
            // 10 edges, window[1] to window[8] span 7 half periods; if they take 3.5 ms, half is
            // 0.5 ms and the pitch 1000 Hz.
            const double half = (window[window.size() - 2].seconds - firstToggle) / double(window.size() - 3);
            note.frequencyHz = 1 / (2 * half);
            const double lastEdge = window.back().seconds;
            const double halves = (lastEdge - firstToggle) / half;
            // A rise off the grid of half periods marks the end exactly. After an edge on the
            // grid, or a fall, the sound may have ended at any time within the next half period,
            // so the end is kept as a span.
            const bool lastIsToggle = std::abs(halves - std::round(halves)) < 0.1 || !window.back().level;
            double endHigh = lastIsToggle ? lastEdge + half : lastEdge;
            if (nextBegin && expected[k].silenceSeconds == 0 && k + 1 < expected.size() && begins[k + 1])
                endHigh = edges[*nextBegin].seconds; // legato into the next note
            note.end = Span{lastEdge, std::max(lastEdge, endHigh)};
            if (lastEdge > noteDue + expected[k].soundingSeconds + guardSeconds + half)
                result.faults.push_back(note.where + ": the pin moved during a silence or rest");
            if (lastSounding)
                result.notes[*lastSounding].next = note.begin;
            result.notes.push_back(note);
            lastSounding = result.notes.size() - 1;
        }
        cursor = callEdgesEnd;
    }
    result.edgesAfterLastCall = edges.size() - cursor;
    return result;
}

// frequencyHz is divided by and must not be zero. The targets come from the caller; the note's own
// expectation only supplies the value that timing is measured against.
void Worst::add(const MeasuredNote& note, double frequencyHz, double soundingSeconds, double gapSeconds) {
    const double pitchError = std::abs(note.frequencyHz - frequencyHz) / frequencyHz;
    if (pitchError > pitch) {
        pitch = pitchError;
        pitchWhere =
            note.where + ": " + std::to_string(note.frequencyHz) + " Hz for " + std::to_string(frequencyHz);
    }
    const double value = note.expected.valueSeconds();
    const auto track = [&](const Span& measured, double expected, const char* part) {
        const double ofValue = measured.error(expected, value);
        // The error is also taken as a share of the part itself; a part due to last 0 s cannot
        // serve as that base, so the note's value stands in.
        timingOfPart = std::max(timingOfPart, expected > 0 ? measured.error(expected, expected) : ofValue);
        if (ofValue > timing) {
            timing = ofValue;
            timingWhere = note.where + ": " + part + " " + std::to_string(measured.low) + " s to " +
                          std::to_string(measured.high) + " s for " + std::to_string(expected);
        }
    };
    track(Span{note.end.low - note.begin, note.end.high - note.begin}, soundingSeconds, "sounded");
    // The bounds swap: a sound ending between 1.00 s and 1.02 s before a begin at 1.10 s leaves
    // 0.08 s to 0.10 s of silence.
    if (note.next)
        track(Span{*note.next - note.end.high, *note.next - note.end.low}, gapSeconds, "silent");
}

} // namespace kelvane::board
