/*
 * Reads one part of a partwise score into notes, bars, tempo marks and a key. The measures are
 * gathered first with their repeat marks, an order of play is settled, and then a single walk
 * reads the children of each measure in that order. Position, divisions, transposition and open
 * ties carry over from one measure to the next, so the walk depends on reading elements in
 * sequence. Time is kept in quarter notes while walking and turned into sixteenths when results
 * are stored. The first error ends the walk and is returned in place of the part.
 */
#include "MusicXmlPart.h"

#include "PlayOrder.h"
#include "kelvane/import/KeyEstimate.h"
#include "kelvane/import/MusicXmlScore.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <string_view>

namespace kelvane {
namespace {

constexpr int MaxAlter = 2;
// Durations are divided by the divisions, so the lower limit must stay above zero. At the extremes
// a single duration is 1e10 / 1e-6 = 1e16 quarters, or 4e16 sixteenths, which std::llround can
// still return.
constexpr double MinDivisions = 1e-6;
constexpr double MaxDivisions = 1e7;
constexpr double MaxDuration = MaxDivisions * 1e3;
// A transposing instrument sounds at most a few octaves from its written notes.
constexpr int MaxTransposeSemitones = 48;
// Checked apart from the semitones, so both limits and a doubling together can raise a pitch by 48
// + 48 + 12 = 108 semitones.
constexpr int MaxTransposeOctaves = 4;
constexpr std::size_t MaxBarLabelBytes = 12;

// A number in an element's text, or nothing when it is not a finite number in [first, last].
std::optional<double> numberIn(const char* text, double first, double last) {
    std::string_view view(text);
    // std::from_chars does not skip leading space, and the cast is needed because std::isspace is
    // undefined for negative char values.
    while (!view.empty() && std::isspace(static_cast<unsigned char>(view.front())))
        view.remove_prefix(1);
    while (!view.empty() && std::isspace(static_cast<unsigned char>(view.back())))
        view.remove_suffix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    // The whole text must be used up, so "4x" is refused rather than read as 4. std::from_chars
    // also accepts "inf" and "nan"; a NaN would pass both range comparisons, hence the finite
    // test.
    if (view.empty() || error != std::errc() || end != view.data() + view.size() || !std::isfinite(value) ||
        value < first || value > last)
        return std::nullopt;
    return value;
}

// The place of the step letter in "CDEFGAB" picks its semitones in the major scale: F with an
// alter of 1 is 5 + 1 = 6 semitones above the octave's C. Lower-case or longer steps and
// fractional octaves give nothing.
std::optional<int> midiPitchIn(const pugi::xml_node& pitch) {
    static constexpr std::string_view Steps = "CDEFGAB";
    const std::string_view step = pitch.child_value("step");
    const std::size_t index = step.size() == 1 ? Steps.find(step[0]) : std::string_view::npos;
    const std::optional<double> octave = numberIn(pitch.child_value("octave"), 0, MaxSourceOctave);
    // A missing alter means 0, but one that is present and unreadable refuses the pitch.
    // Fractional alters are rounded below, halves away from zero, so 0.5 counts as a full sharp.
    const std::optional<double> alter =
        pitch.child("alter") ? numberIn(pitch.child_value("alter"), -MaxAlter, MaxAlter) : 0.0;
    if (index == std::string_view::npos || !octave || !alter || *octave != std::floor(*octave))
        return std::nullopt;
    return midiPitchOf(static_cast<int>(*octave),
                       MajorScaleSemitones[index] + static_cast<int>(std::lround(*alter)));
}

bool hasTie(const pugi::xml_node& note, std::string_view type) {
    // A note in the middle of a tied chain carries both a stop and a start, so all its ties are
    // searched for the wanted type.
    for (const pugi::xml_node& tie : note.children("tie"))
        if (type == tie.attribute("type").value())
            return true;
    return false;
}

// The number a measure shows, when it is short and plain enough to repeat in a report; else its place.
std::string barLabelOf(const pugi::xml_node& measure, std::size_t index) {
    const std::string_view number = measure.attribute("number").value();
    const bool plain =
        !number.empty() && number.size() <= MaxBarLabelBytes &&
        std::all_of(number.begin(), number.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
        });
    // The index counts from zero: the third measure, when its number is missing or unfit, is
    // labelled "3".
    return plain ? std::string(number) : std::to_string(index + 1);
}

// Quarter notes a minute of a <direction>: its sound's tempo, else its metronome mark.
std::optional<double> tempoOf(const pugi::xml_node& direction) {
    // A tempo attribute settles the matter even when its value cannot be read; the metronome mark
    // is not tried then.
    if (const pugi::xml_attribute tempo = direction.child("sound").attribute("tempo"))
        return numberIn(tempo.value(), 0, 1e7);
    for (const pugi::xml_node& type : direction.children("direction-type")) {
        const pugi::xml_node metronome = type.child("metronome");
        static const std::map<std::string_view, double> unitQuarters{
            {"breve", 8},    {"whole", 4},   {"half", 2},    {"quarter", 1},
            {"eighth", 0.5}, {"16th", 0.25}, {"32nd", 0.125}};
        const auto unit = unitQuarters.find(metronome.child_value("beat-unit"));
        const std::optional<double> perMinute = numberIn(metronome.child_value("per-minute"), 0, 1e7);
        // A dotted quarter at 80 a minute gives 80 * 1 * 1.5 = 120 quarters. A direction type
        // without a metronome, or with a unit outside the table, leaves the search to the next
        // one.
        if (unit != unitQuarters.end() && perMinute)
            return *perMinute * unit->second * (metronome.child("beat-unit-dot") ? 1.5 : 1);
    }
    return std::nullopt;
}

// The elements of a measure, itself included: what reading it once may cost.
std::size_t elementsIn(const pugi::xml_node& node) {
    std::size_t count = 1;
    for (const pugi::xml_node& child : node.children())
        if (child.type() == pugi::node_element)
            count += elementsIn(child);
    return count;
}

// Refuses an order of play that reads more elements than a part may hold, before any is read.
std::optional<ImportError> checkPlayedElements(const std::vector<pugi::xml_node>& measures,
                                               const std::vector<std::size_t>& order) {
    // Each measure is counted once, however often the order names it; the loop below then only
    // adds up numbers.
    std::vector<std::size_t> elements(measures.size());
    for (std::size_t i = 0; i < measures.size(); ++i)
        elements[i] = elementsIn(measures[i]);
    std::size_t played = 0;
    for (const std::size_t index : order)
        if ((played += elements[index]) > MusicXmlScore::MaxPlayedElements)
            return ImportError(ImportReason::ScoreRepeatsTooMuch,
                               {static_cast<std::int64_t>(MusicXmlScore::MaxPlayedElements)});
    return std::nullopt;
}

// One pass over a part's measures in the order they are played.
class Walk {
public:
    // The list of meters is never empty, which addBar relies on when it looks at the last one.
    Walk() { result_.meters = {MeterChange{}}; }

    ParseResult<MusicXmlPart> run(const pugi::xml_node& part, RepeatReading reading) {
        std::vector<pugi::xml_node> measures;
        std::vector<MeasureMarks> marks;
        for (const pugi::xml_node& measure : part.children("measure")) {
            measures.push_back(measure);
            marks.push_back(readMeasureMarks(measure));
            result_.repeats.marked = result_.repeats.marked || marks.back().any();
        }
        // The order as written, kept unless repeats are both asked for and marked in the part.
        std::vector<std::size_t> order(measures.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        if (reading == RepeatReading::Played && result_.repeats.marked) {
            ParseResult<std::vector<std::size_t>> played = playOrder(marks);
            if (const ImportError* error = std::get_if<ImportError>(&played))
                return *error;
            order = std::move(std::get<std::vector<std::size_t>>(played));
            if (std::optional<ImportError> tooMuch = checkPlayedElements(measures, order))
                return *tooMuch;
            result_.repeats.followed = true;
        }

        // Tells a measure's first reading from its repeats, so that sourceNotes counts the notes
        // as written and not as played.
        std::vector<bool> read(measures.size());
        for (std::size_t k = 0; k < order.size(); ++k) {
            const std::size_t index = order[k];
            firstReading_ = !read[index];
            read[index] = true;
            // A measure starts where the one before it ended, and is empty until something in it
            // moves the end on.
            measureStart_ = measureEnd_ = position_;
            for (const pugi::xml_node& child : measures[index].children())
                if (std::optional<ImportError> failure = readChild(child))
                    return *failure;
            addBar(barLabelOf(measures[index], index));
            // The last voice may stop short or follow a backup, so the next measure starts from
            // the furthest point reached, not from where reading stopped.
            position_ = measureEnd_;
            // A run is a stretch of measures played in written order. Playing indexes 0, 1, 2, 1,
            // 2, 3 opens a second run at the jump from 2 back to 1; with plain numbering the runs
            // are 1 to 3 and 2 to 4.
            if (k == 0 || order[k - 1] + 1 != index)
                result_.repeats.runs.push_back({result_.barNumbers.back().label, ""});
            result_.repeats.runs.back().second = result_.barNumbers.back().label;
        }
        // Must come before the result is handed over, or notes whose tie never finds its stop
        // would be missing from it.
        closeOpenTies();
        result_.end = sixteenths(position_);
        // Moves the result out, so a Walk is good for one run.
        return std::move(result_);
    }

private:
    // Rounds to the nearest sixteenth: a triplet eighth, a third of a quarter, is 1.33 sixteenths
    // and becomes 1.
    static Sixteenths sixteenths(double quarters) { return std::llround(quarters * 4); }

    static ImportError damaged(const pugi::xml_node& node, ImportReason reason) {
        return ImportError(reason).withDetail(node.name()).at(static_cast<std::size_t>(node.offset_debug()));
    }

    // The refusal of a number outside [first, last], which says whether it is a number at all.
    static ImportError badNumber(const pugi::xml_node& node, const char* text, ImportReason notANumber,
                                 ImportReason outOfRange, double last) {
        ImportError error = damaged(node, notANumber);
        error.quoting(text);
        // Reading the text again over the whole range of a double tells the two refusals apart:
        // for a duration "abc" is no number, while "-1" and "1e12" are numbers out of range. Only
        // the upper limit is reported.
        if (numberIn(text, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max())) {
            error.reason = outOfRange;
            error.numbers = {static_cast<std::int64_t>(last)};
        }
        return error;
    }

    // In quarter notes: divisions are the parts a quarter note is split into.
    ParseResult<double> durationOf(const pugi::xml_node& node) const {
        // An element without a duration takes no time and is not an error.
        if (!node.child("duration"))
            return 0.0;
        const char* text = node.child_value("duration");
        const std::optional<double> divisions = numberIn(text, 0, MaxDuration);
        if (!divisions)
            return badNumber(node, text, ImportReason::ScoreDurationNotANumber,
                             ImportReason::ScoreDurationOutOfRange, MaxDuration);
        // Uses the divisions in force at this point of the walk: with 4 to a quarter, a duration
        // of 6 is 1.5 quarters.
        return *divisions / divisions_;
    }

    // Refuses a time past the longest song, before anything is kept that reaches there.
    static std::optional<ImportError> checkLength(const pugi::xml_node& node, double quarters) {
        if (sixteenths(quarters) > MaxSongLength)
            return damaged(node, ImportReason::ScoreTooLong);
        return std::nullopt;
    }

    std::optional<ImportError> advance(const pugi::xml_node& node, double by) {
        position_ += by;
        // Kept as a maximum because a backup moves the position back, and a shorter second voice
        // must not shorten the measure.
        measureEnd_ = std::max(measureEnd_, position_);
        return checkLength(node, position_);
    }

    std::optional<ImportError> readChild(const pugi::xml_node& child) {
        const std::string_view name = child.name();
        if (name == "attributes") {
            if (child.child("divisions")) {
                const char* text = child.child_value("divisions");
                const std::optional<double> divisions = numberIn(text, MinDivisions, MaxDivisions);
                if (!divisions)
                    return badNumber(child, text, ImportReason::ScoreDivisionsNotANumber,
                                     ImportReason::ScoreDivisionsOutOfRange, MaxDivisions);
                divisions_ = *divisions;
            }
            // Read before the key of the same element, which needs the new shift to find its
            // sounding tonic.
            if (const pugi::xml_node transpose = child.child("transpose"))
                if (std::optional<ImportError> failure = readTranspose(transpose))
                    return failure;
            // The first key that can be read wins. An unreadable one is passed over without an
            // error, leaving the place to a later one.
            if (const pugi::xml_node key = child.child("key"); key && !result_.keyTonic) {
                const std::optional<double> fifths =
                    numberIn(key.child_value("fifths"), -MaxKeySignatureFifths, MaxKeySignatureFifths);
                const std::optional<int> written = fifths && *fifths == std::floor(*fifths)
                                                       ? majorTonicOfFifths(static_cast<int>(*fifths))
                                                       : std::nullopt;
                // Shifts the written tonic to the sounding one. A written C on an instrument two
                // semitones lower gives -2; the remainder keeps that sign in C++, so 12 is added
                // to reach 10. Octaves do not matter to a tonic, hence keyShift_ and not
                // pitchShift_.
                if (written)
                    result_.keyTonic = ((*written + keyShift_) % 12 + 12) % 12;
            }
        } else if (name == "note") {
            return readNote(child);
        } else if (name == "backup" || name == "forward") {
            const ParseResult<double> duration = durationOf(child);
            if (const ImportError* error = std::get_if<ImportError>(&duration))
                return *error;
            // A backup stops at the start of the measure, however long it claims to be, and leaves
            // measureEnd_ alone. A forward can lengthen the measure just as a note does.
            if (name == "backup")
                position_ = std::max(measureStart_, position_ - std::get<double>(duration));
            else
                return advance(child, std::get<double>(duration));
        } else if (name == "direction" || name == "sound") {
            // The mark takes the position reached so far. After a backup that can lie before marks
            // already stored, so the list is in reading order rather than strictly in time order.
            const std::optional<double> tempo =
                name == "sound" ? numberIn(child.attribute("tempo").value(), 0, 1e7) : tempoOf(child);
            if (tempo)
                result_.tempos.push_back({sixteenths(position_), *tempo});
        }
        return std::nullopt;
    }

    // Written notes sound chromatic semitones and octave-change octaves away; doubled above, the top
    // line sounds an octave higher still.
    std::optional<ImportError> readTranspose(const pugi::xml_node& transpose) {
        // The chromatic element is required: when it is missing its text is empty and the
        // transposition is refused. A missing octave-change counts as 0.
        const std::optional<double> chromatic =
            numberIn(transpose.child_value("chromatic"), -MaxTransposeSemitones, MaxTransposeSemitones);
        const std::optional<double> octaves =
            transpose.child("octave-change")
                ? numberIn(transpose.child_value("octave-change"), -MaxTransposeOctaves, MaxTransposeOctaves)
                : 0.0;
        if (!chromatic || !octaves || *chromatic != std::floor(*chromatic) ||
            *octaves != std::floor(*octaves))
            return damaged(transpose, ImportReason::ScoreBadTransposition);
        const pugi::xml_node doubled = transpose.child("double");
        const bool doubledAbove = doubled && std::string_view(doubled.attribute("above").value()) == "yes";
        // With a chromatic of -2 and an octave-change of -1 the key moves by -2 and the pitches by
        // -14.
        keyShift_ = static_cast<int>(*chromatic);
        pitchShift_ = keyShift_ + 12 * static_cast<int>(*octaves) + (doubledAbove ? 12 : 0);
        // Only the first transposition is reported; later ones still shift the notes that follow
        // them.
        if (!transposed_)
            result_.transposition = pitchShift_;
        transposed_ = true;
        return std::nullopt;
    }

    // Moves time on for every voice but keeps the notes of the first one only. The order matters:
    // position first, then the voice, then the pitch, then the ties.
    std::optional<ImportError> readNote(const pugi::xml_node& note) {
        if (note.child("grace") || note.child("cue"))
            return std::nullopt; // ornaments and cues take no time of their own
        const ParseResult<double> read = durationOf(note);
        if (const ImportError* error = std::get_if<ImportError>(&read))
            return *error;
        const double duration = std::get<double>(read);
        const bool chord = note.child("chord");
        // The chord's first note has already moved the position past itself, so the others take
        // the onset remembered from it.
        const double onset = chord ? chordOnset_ : position_;
        // A chord's note does not move the position on, but it may sound for longer than the song may last.
        if (std::optional<ImportError> failure =
                chord ? checkLength(note, onset + duration) : advance(note, duration))
            return failure;
        if (!chord)
            chordOnset_ = onset;
        const std::string voice = note.child("voice") ? note.child_value("voice") : "1";
        // Settled before rests are dropped, so a part that opens with a rest in voice 2 is read as
        // voice 2 throughout.
        if (!firstVoice_)
            firstVoice_ = voice;

        const pugi::xml_node pitch = note.child("pitch");
        if (!pitch)
            return std::nullopt; // a rest, or an unpitched percussion note
        // Pitches are checked in all voices, so a bad one refuses the part even where the note
        // itself would not be kept.
        const std::optional<int> midiPitch = midiPitchIn(pitch);
        if (!midiPitch)
            return damaged(note, ImportReason::ScoreBadPitch);
        // Counted before the other voices are dropped, because sourceNotes covers them too. A note
        // that continues a tie was counted at its start.
        const bool continues = hasTie(note, "stop");
        if (!continues && firstReading_)
            ++result_.sourceNotes;
        if (voice != *firstVoice_)
            return std::nullopt;
        result_.lyrics = result_.lyrics || note.child("lyric");
        const int sounding = *midiPitch + pitchShift_;

        // Ties are matched by sounding pitch, and the earlier note must end where this one begins.
        // The times are compared in sixteenths because sums of fractions such as thirds may differ
        // in their last digits.
        const auto open = openTies_.find(sounding);
        const bool joined =
            continues && open != openTies_.end() && sixteenths(open->second.end) == sixteenths(onset);
        if (joined) {
            open->second.end = onset + duration;
            // Copied first, since erasing the entry invalidates the iterator. A note from 2 to 4
            // quarters tied to one from 4 to 5 becomes a single note from 2 to 5, put back as open
            // if the chain goes on.
            TiedNote tied = open->second;
            openTies_.erase(open);
            if (hasTie(note, "start"))
                openTies_[sounding] = tied;
            else
                addNote(sounding, tied.onset, tied.end);
        } else {
            // A note still open at this pitch cannot be continued any more, so it is written with
            // the end it has before the new one takes its place.
            if (open != openTies_.end()) {
                addNote(sounding, open->second.onset, open->second.end);
                openTies_.erase(open);
            }
            // A tied note enters the list only when its chain ends, so result_.notes is not
            // strictly in order of onset.
            if (hasTie(note, "start"))
                openTies_[sounding] = {onset, onset + duration};
            else
                addNote(sounding, onset, onset + duration);
        }
        return std::nullopt;
    }

    void addNote(int midiPitch, double onset, double end) {
        // Not rounded, unlike bars and tempo marks: a triplet note from 1/3 to 2/3 of a quarter is
        // stored as 1.33 to 2.67 sixteenths.
        result_.notes.push_back({midiPitch, 4 * onset, 4 * end});
    }

    // A measure is a bar as long as its content; a new meter starts where that length changes.
    void addBar(std::string label) {
        // The length is the difference of two rounded times, so bars join without gaps even where
        // a measure is no whole number of sixteenths.
        const Sixteenths start = sixteenths(measureStart_), length = sixteenths(measureEnd_) - start;
        result_.barNumbers.push_back({start, std::move(label)});
        // An empty measure keeps its bar number but sets no meter; a length of zero would also
        // divide by zero in the remainder below.
        if (length <= 0)
            return;
        MeterChange& current = result_.meters.back();
        // Nothing changes when the bar falls on the meter's own bar lines: with bars of 16 from 0,
        // a measure of 16 at 32 fits. A pickup of 4 followed by a measure of 16 starts a new meter
        // at 4.
        if (current.barLength == length && (start - current.start) % length == 0)
            return;
        // Two meters never share a start here: the length of the one already there is replaced.
        if (current.start == start)
            current.barLength = length;
        else
            result_.meters.push_back({start, length});
    }

    // Ties left open at the end of the part end where they are.
    void closeOpenTies() {
        for (const auto& [pitch, tied] : openTies_)
            addNote(pitch, tied.onset, tied.end);
        openTies_.clear();
    }

    struct TiedNote {
        double onset, end;
    };

    MusicXmlPart result_;
    // A quarter is one division until the part says otherwise.
    double divisions_ = 1;
    // All in quarter notes from the start of the part as played, so repeated measures take up new
    // time.
    double position_ = 0, measureStart_ = 0, measureEnd_ = 0, chordOnset_ = 0;
    bool firstReading_ = true; // of the measure: a repeat plays it again, but its notes count once
    // keyShift_ holds the chromatic semitones alone; pitchShift_ adds the octaves and the
    // doubling.
    int keyShift_ = 0, pitchShift_ = 0;
    bool transposed_ = false;
    std::optional<std::string> firstVoice_;
    // By sounding pitch, so at most one note is open at each pitch.
    std::map<int, TiedNote> openTies_;
};

} // namespace

// Each call walks with fresh state; no divisions, transposition or ties pass from one part to
// another.
ParseResult<MusicXmlPart> readMusicXmlPart(const pugi::xml_node& part, RepeatReading repeats) {
    return Walk().run(part, repeats);
}

} // namespace kelvane
