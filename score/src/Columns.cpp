/*
 * Turns the notes, faulty tokens and bar lines of a tune into one row of columns with their
 * natural widths, in drawing order. ColumnBuilder walks the notes by index and by time together:
 * before a note come the bar lines due by its onset, then the faults and bar lines the text has
 * there, then the note's head and further beats. Bar lines between notes come either from the text
 * or from the meter, as BarPlan::fromText decides. separateGroups then widens the heads that end a
 * group of underlined notes.
 */
#include "Columns.h"

#include "Engraving.h"
#include "WrittenValue.h"

#include <algorithm>

namespace kelvane::score {
namespace {

using namespace engraving;

constexpr double em(double ems) { return ems * DigitSize; }

// About how wide a faulty token's text is, in ems of its size: a Chinese character takes a whole em.
double emsOf(const std::string& text) {
    // Only bytes that begin a character count: "A中" has four bytes but gives 0.6 + 1.0 = 1.6 ems.
    double ems = 0;
    for (const char c : text)
        if (!isUtf8Continuation(c))
            ems += static_cast<unsigned char>(c) < 0x80 ? FaultCharacterWidth : FaultWideCharacterWidth;
    return ems;
}

// Multiplying before dividing keeps the sum in double; ticks / TicksPerQuarter by itself would cut
// an eighth to 0. A quarter gets 26 points, an eighth 13.
double roomFor(Ticks ticks) { return em(BeatWidth) * ticks / TicksPerQuarter; }

class ColumnBuilder {
public:
    ColumnBuilder(const TuneMusic& music, const std::vector<Ticks>& onsets, const BarPlan& bars)
        : music_(music), onsets_(onsets), bars_(bars) {}

    std::vector<Column> build() {
        std::size_t fault = 0;
        std::size_t barLine = 0;
        // Takes one step more than there are notes, to pick up what the text has after the last
        // one; the time there is the end of the tune.
        for (std::size_t note = 0; note <= music_.notes.size(); ++note) {
            const Ticks time = onsets_[note];
            meterBarLinesBefore(time);
            // The faults and bar lines of the text before this note, in the order of the text.
            while (true) {
                // Both lists are read once from the front, so they must be ordered by notesBefore:
                // an entry that comes too late would hold back the rest of its list.
                const bool faultNext =
                    fault < music_.faults.size() && music_.faults[fault].notesBefore == note;
                const bool barNext =
                    barLine < music_.barLines.size() && music_.barLines[barLine].notesBefore == note;
                if (faultNext && (!barNext || music_.faults[fault].error.offset <
                                                  music_.barLines[barLine].source.offset)) {
                    add(Column::Kind::Fault, static_cast<int>(fault), faultWidth(music_.faults[fault]));
                    ++fault;
                } else if (barNext) {
                    textBarLine(static_cast<int>(barLine++), note);
                } else {
                    break;
                }
            }
            if (note < music_.notes.size())
                addNote(static_cast<int>(note), time);
        }
        finish();
        return std::move(columns_);
    }

private:
    void add(Column::Kind kind, int item, double width, int beat = 0) {
        columns_.push_back({.kind = kind, .item = item, .beat = beat, .width = width});
    }

    void meterBarLinesBefore(Ticks time) {
        if (bars_.fromText)
            return;
        // A bar that begins inside a note gets its line before the next note or further beat. The
        // first bar needs no line, and one beginning at the tune's end is left to the final bar
        // line.
        while (nextMeterBar_ < bars_.barStarts.size() && bars_.barStarts[nextMeterBar_] <= time) {
            if (nextMeterBar_ > 0 && time < onsets_.back())
                add(Column::Kind::BarLine, -1, em(BarLineSpace));
            ++nextMeterBar_;
        }
    }

    // One between notes; one before the first note draws nothing, one after the last is the final one.
    void textBarLine(int line, std::size_t notesBefore) {
        // A line after the last note is remembered even when the meter draws the bars, so that the
        // final bar line keeps its place in the text.
        if (!bars_.fromText || notesBefore == 0 || notesBefore == music_.notes.size()) {
            if (notesBefore == music_.notes.size())
                finalBarLine_ = line;
            return;
        }
        add(Column::Kind::BarLine, line, em(BarLineSpace));
    }

    void addNote(int index, Ticks time) {
        const MusicNote& note = music_.notes[static_cast<std::size_t>(index)];
        const WrittenValue written = writtenValue(note);
        const double ink = (note.sharp() ? em(SharpWidth) : 0) + em(DigitWidth) +
                           (written.augmentationDot ? em(AugmentationSpace) : 0);
        // A note with further beats takes one beat for its head, as they have columns of their
        // own. A plain sixteenth would get 6.5 points by its time, but its digit and gap need 0.86
        // em, so it gets 11.18.
        const Ticks slot = written.furtherBeats > 0 ? TicksPerQuarter : note.ticks();
        add(Column::Kind::Head, index, std::max(ink + em(GapAfterDigit), roomFor(slot)));
        columns_.back().beatStart = bars_.offsetInBar(time) % bars_.beamTicks == 0;
        for (int beat = 0; beat < written.furtherBeats; ++beat) {
            const Ticks beatTime = time + (beat + 1) * TicksPerQuarter;
            // A long note may reach over a bar line, which then stands between its further beats.
            meterBarLinesBefore(beatTime);
            add(Column::Kind::FurtherBeat, index, roomFor(TicksPerQuarter), beat);
        }
    }

    double faultWidth(const FaultyToken& fault) const {
        const std::string& token = fault.error.token;
        const double ems =
            token.empty() ? FaultCharacterWidth : emsOf(token) + (fault.error.tokenCut ? 1 : 0);
        return em(FaultSize * ems) + em(GapAfterFault);
    }

    void finish() {
        if (music_.notes.empty())
            return;
        if (!columns_.empty() && columns_.back().kind == Column::Kind::BarLine)
            columns_.pop_back();
        add(Column::Kind::FinalBarLine, finalBarLine_, em(FinalBarSpace));
    }

    const TuneMusic& music_;
    const std::vector<Ticks>& onsets_;
    const BarPlan& bars_;
    std::vector<Column> columns_;
    std::size_t nextMeterBar_ = 0;
    int finalBarLine_ = -1;
};

// More room after the last note of a group of underlined notes, so that its lines stand apart from the
// next group's.
void separateGroups(std::vector<Column>& columns, const std::vector<BeamGroup>& groups) {
    std::vector<bool> ends;
    for (const BeamGroup& group : groups) {
        if (ends.size() <= static_cast<std::size_t>(group.last))
            ends.resize(static_cast<std::size_t>(group.last) + 1);
        ends[static_cast<std::size_t>(group.last)] = true;
    }
    for (Column& column : columns)
        if (column.kind == Column::Kind::Head && static_cast<std::size_t>(column.item) < ends.size() &&
            ends[static_cast<std::size_t>(column.item)])
            column.width += em(GapAfterGroup);
}

} // namespace

std::vector<Column> buildColumns(const TuneMusic& music, const std::vector<Ticks>& onsets,
                                 const BarPlan& bars, const std::vector<BeamGroup>& groups) {
    std::vector<Column> columns = ColumnBuilder(music, onsets, bars).build();
    separateGroups(columns, groups);
    return columns;
}

double digitOffsetIn(const Column& column, const TuneMusic& music) {
    return music.notes[static_cast<std::size_t>(column.item)].sharp() ? em(SharpWidth) : 0;
}

} // namespace kelvane::score
