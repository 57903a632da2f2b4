#include "ScoreSong.h"

#include "MidiBytes.h"

#include <algorithm>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace kelvane::testing {
namespace {

constexpr int TicksPerSixteenth = 120;
constexpr int PercussionChannel = 9;
constexpr std::string_view Steps = "CDEFGAB";
constexpr int StepSemitones[] = {0, 2, 4, 5, 7, 9, 11};

int valueOf(char letter) {
    switch (letter) {
    case 'w':
        return 16;
    case 'h':
        return 8;
    case 'q':
        return 4;
    case 'e':
        return 2;
    case 's':
        return 1;
    default:
        throw std::invalid_argument(std::string("not a note value: ") + letter);
    }
}

struct Chord {
    int root = 0; // pitch class
    std::vector<int> intervals;

    bool has(int pitch) const {
        const int fromRoot = ((pitch - root) % 12 + 12) % 12;
        return std::find(intervals.begin(), intervals.end(), fromRoot) != intervals.end();
    }
    // The chord's notes from low to high, both included.
    std::vector<int> tones(int low, int high) const {
        std::vector<int> found;
        for (int pitch = low; pitch <= high; ++pitch)
            if (has(pitch))
                found.push_back(pitch);
        return found;
    }
    // Its root, third and fifth from the lowest root at or above low.
    std::vector<int> triadFrom(int low) const {
        int bass = low;
        while ((bass - root) % 12 != 0)
            ++bass;
        return {bass, bass + intervals[1], bass + intervals[2]};
    }
};

Chord chordOf(std::string_view symbol) {
    const std::size_t step = Steps.find(symbol.at(0));
    if (step == std::string_view::npos)
        throw std::invalid_argument("not a chord: " + std::string(symbol));
    Chord chord;
    chord.root = StepSemitones[step];
    std::size_t at = 1;
    if (at < symbol.size() && (symbol[at] == '#' || symbol[at] == 'b'))
        chord.root += symbol[at++] == '#' ? 1 : -1;
    chord.root = (chord.root + 12) % 12;
    const bool minor = at < symbol.size() && symbol[at] == 'm';
    at += minor ? 1 : 0;
    chord.intervals = {0, minor ? 3 : 4, 7};
    if (symbol.substr(at) == "7")
        chord.intervals.push_back(10);
    else if (at != symbol.size())
        throw std::invalid_argument("not a chord: " + std::string(symbol));
    return chord;
}

std::vector<std::string> wordsOf(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// Notes struck every step from start to end, each taking the pitches the pattern gives for its index.
template <typename Pattern>
void strike(std::vector<ScoreNote>& notes, int start, int end, int step, Pattern pattern) {
    for (int at = start, index = 0; at < end; at += step, ++index)
        for (int pitch : pattern(index))
            notes.push_back({pitch, at, std::min(step, end - at)});
}

void accompanyChord(std::vector<ScoreNote>& notes, const Chord& chord, Style style, int start, int end,
                    int barStart, int barLength, int beatLength) {
    switch (style) {
    case Style::Strum:
        strike(notes, start, end, 2, [&](int) { return chord.tones(55, 67); });
        break;
    case Style::BlockChords:
        strike(notes, start, end, beatLength, [&](int index) {
            std::vector<int> pitches = chord.tones(52, 64);
            if (start + index * beatLength == barStart)
                pitches.insert(pitches.begin(), chord.triadFrom(40)[0]);
            return pitches;
        });
        break;
    case Style::Alberti: {
        const std::vector<int> triad = chord.triadFrom(48);
        const int pattern[] = {triad[0], triad[2], triad[1], triad[2]};
        strike(notes, start, end, 1, [&](int index) { return std::vector<int>{pattern[index % 4]}; });
        break;
    }
    case Style::OomPah:
        strike(notes, start, end, beatLength, [&](int index) {
            const int beat = (start - barStart) / beatLength + index;
            return beat % 2 == 0 ? std::vector<int>{chord.triadFrom(36)[0]} : chord.tones(52, 64);
        });
        break;
    case Style::HighArpeggio: {
        std::vector<int> upAndDown = chord.tones(72, 88);
        for (std::size_t i = upAndDown.size() - 1; i-- > 1;)
            upAndDown.push_back(upAndDown[i]);
        strike(notes, start, end, 2,
               [&](int index) { return std::vector<int>{upAndDown[index % upAndDown.size()]}; });
        break;
    }
    case Style::WalkingBass: {
        const std::vector<int> triad = chord.triadFrom(36);
        const int second = triad[0] + 2, sixth = triad[2] + 2;
        const int pattern[] = {triad[0], second, triad[1], triad[2], sixth, triad[2], triad[1], second};
        strike(notes, start, end, 2, [&](int index) { return std::vector<int>{pattern[index % 8]}; });
        break;
    }
    case Style::Pad:
        strike(notes, start, end, std::max(barLength / 2, 1), [&](int) { return chord.tones(60, 77); });
        break;
    case Style::Countermelody: {
        std::vector<int> upAndDown = chord.tones(46, 60);
        for (std::size_t i = upAndDown.size() - 1; i-- > 1;)
            upAndDown.push_back(upAndDown[i]);
        strike(notes, start, end, 2,
               [&](int index) { return std::vector<int>{upAndDown[index % upAndDown.size()]}; });
        break;
    }
    }
}

struct Spelling {
    char step;
    int alter;
    int octave;
};

Spelling spell(int midiPitch, bool flats) {
    const int pitchClass = midiPitch % 12;
    for (int s = 0; s < 7; ++s)
        if (StepSemitones[s] == pitchClass)
            return {Steps[static_cast<std::size_t>(s)], 0, midiPitch / 12 - 1};
    const int neighbour = flats ? pitchClass + 1 : pitchClass - 1;
    const int octave = (midiPitch + (flats ? 1 : -1)) / 12 - 1;
    for (int s = 0; s < 7; ++s)
        if (StepSemitones[s] == (neighbour + 12) % 12)
            return {Steps[static_cast<std::size_t>(s)], flats ? -1 : 1, octave};
    throw std::logic_error("unspellable pitch");
}

// A note or rest as one measure of a score holds it.
struct Piece {
    std::vector<int> pitches; // empty for a rest
    int onset = 0, length = 0;
    bool tiedFromBefore = false, tiedOnward = false;
};

std::vector<std::vector<Piece>> measuresOf(const ScoreVoice& voice, const ScoreSong& song, int measureCount) {
    std::vector<int> starts{0};
    const int first = song.pickup > 0 ? song.pickup : song.barLength();
    for (int m = 1; m <= measureCount; ++m)
        starts.push_back(first + (m - 1) * song.barLength());

    std::map<int, std::vector<const ScoreNote*>> groups;
    for (const ScoreNote& note : voice.notes)
        groups[note.onset].push_back(&note);
    std::vector<std::vector<Piece>> measures(static_cast<std::size_t>(measureCount));
    std::size_t m = 0;
    int at = 0;
    const auto fillTo = [&](int to) {
        while (at < to) {
            while (at >= starts[m + 1])
                ++m;
            const int cut = std::min(to, starts[m + 1]);
            measures[m].push_back({{}, at, cut - at});
            at = cut;
        }
    };
    for (const auto& [onset, notes] : groups) {
        if (onset < at)
            throw std::logic_error("notes overlap in one voice of " + song.title);
        fillTo(onset);
        const int length = notes.front()->length;
        std::vector<int> pitches;
        for (const ScoreNote* note : notes) {
            if (note->length != length)
                throw std::logic_error("a chord of notes of different lengths in " + song.title);
            pitches.push_back(note->midiPitch);
        }
        for (bool tied = false; at < onset + length; tied = true) {
            while (at >= starts[m + 1])
                ++m;
            const int cut = std::min(onset + length, starts[m + 1]);
            measures[m].push_back({pitches, at, cut - at, tied, cut < onset + length});
            at = cut;
        }
    }
    fillTo(starts.back());
    return measures;
}

} // namespace

Tune readTune(std::string_view text, int barLength) {
    Tune tune;
    std::vector<int> bars{0};
    bool tieOpen = false;
    for (const std::string& word : wordsOf(text)) {
        if (word == "|") {
            bars.push_back(0);
            continue;
        }
        std::size_t at = 0;
        std::optional<int> pitch;
        if (word[0] != 'r') {
            const std::size_t step = Steps.find(word[0]);
            if (step == std::string_view::npos)
                throw std::invalid_argument("not a note: " + word);
            int semitone = StepSemitones[step];
            at = 1;
            if (word[at] == '#' || word[at] == 'b')
                semitone += word[at++] == '#' ? 1 : -1;
            pitch = 12 * (word[at++] - '0' + 1) + semitone;
        } else {
            at = 1;
        }
        int length = valueOf(word.at(at++));
        if (at < word.size() && word[at] == '.') {
            length = length * 3 / 2;
            ++at;
        }
        const bool tiesOn = at < word.size() && word[at] == '~';
        if (at + (tiesOn ? 1 : 0) != word.size())
            throw std::invalid_argument("not a note: " + word);
        if (tieOpen && pitch && tune.notes.back().midiPitch == *pitch)
            tune.notes.back().length += length;
        else if (pitch)
            tune.notes.push_back({*pitch, tune.length, length});
        tieOpen = tiesOn;
        tune.length += length;
        bars.back() += length;
    }
    if (bars.back() == 0)
        bars.pop_back();
    tune.pickup = bars.front() < barLength ? bars.front() : 0;
    for (std::size_t bar = 1; bar < bars.size(); ++bar)
        if (bars[bar] != barLength && !(bar + 1 == bars.size() && bars[bar] < barLength))
            throw std::invalid_argument("bar " + std::to_string(bar + 1) + " lasts " +
                                        std::to_string(bars[bar]) + " sixteenths: " + std::string(text));
    return tune;
}

std::vector<ScoreNote> accompaniment(std::string_view chords, Style style, int start, int barLength,
                                     int beatLength) {
    std::vector<ScoreNote> notes;
    std::string all(chords);
    std::replace(all.begin(), all.end(), '|', '\n');
    std::istringstream bars(all);
    int barStart = start;
    for (std::string bar; std::getline(bars, bar); barStart += barLength) {
        const std::vector<std::string> symbols = wordsOf(bar);
        const int share = barLength / static_cast<int>(symbols.size());
        for (std::size_t i = 0; i < symbols.size(); ++i) {
            const int from = barStart + static_cast<int>(i) * share;
            const int to = i + 1 == symbols.size() ? barStart + barLength : from + share;
            accompanyChord(notes, chordOf(symbols[i]), style, from, to, barStart, barLength, beatLength);
        }
    }
    return notes;
}

std::vector<ScoreNote> inThirds(const std::vector<ScoreNote>& tune, int fifths) {
    const int tonic = ((fifths * 7) % 12 + 12) % 12;
    const auto inScale = [&](int pitch) {
        const int degree = ((pitch - tonic) % 12 + 12) % 12;
        return std::find(std::begin(StepSemitones), std::end(StepSemitones), degree) !=
               std::end(StepSemitones);
    };
    std::vector<ScoreNote> notes;
    for (const ScoreNote& note : tune) {
        notes.push_back(note);
        int below = note.midiPitch - 3;
        if (inScale(note.midiPitch) && !inScale(below))
            --below;
        notes.push_back({below, note.onset, note.length});
    }
    return notes;
}

std::vector<ScoreNote> drums(int start, int bars, int barLength, int beatLength) {
    constexpr int BassDrum = 36, HiHat = 42;
    std::vector<ScoreNote> notes;
    for (int at = start; at < start + bars * barLength; at += 2)
        notes.push_back({(at - start) % beatLength == 0 ? BassDrum : HiHat, at, 2});
    return notes;
}

std::string midiOf(const ScoreSong& song) {
    const int shift = song.pickup > 0 ? song.barLength() - song.pickup : 0;
    int denominatorPower = 0;
    while ((1 << denominatorPower) < song.beatType)
        ++denominatorPower;
    MidiBytes midi;
    midi.header(1, static_cast<int>(song.voices.size()) + 1, 4 * TicksPerSixteenth).track();
    midi.tempo(0, static_cast<std::uint32_t>(60000000 / song.tempo))
        .event(0, {0xFF, 0x58, 4, song.beats, denominatorPower, 24, 8})
        .event(0, {0xFF, 0x59, 2, song.fifths & 0xFF, 0})
        .endTrack();
    for (const ScoreVoice& voice : song.voices) {
        midi.track();
        if (!voice.name.empty())
            midi.name(voice.name);
        struct Event {
            int tick;
            bool on;
            int pitch;
        };
        std::vector<Event> events;
        for (const ScoreNote& note : voice.notes) {
            events.push_back({(note.onset + shift) * TicksPerSixteenth, true, note.midiPitch});
            events.push_back({(note.onset + shift + note.length) * TicksPerSixteenth, false, note.midiPitch});
        }
        std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
            return a.tick != b.tick ? a.tick < b.tick : !a.on && b.on;
        });
        int tick = 0;
        for (const Event& event : events) {
            const auto delta = static_cast<std::uint32_t>(event.tick - tick);
            tick = event.tick;
            if (!event.on) {
                midi.noteOff(delta, voice.channel, event.pitch);
                continue;
            }
            if (voice.lyrics)
                midi.meta(delta, 0x05, "la").noteOn(0, voice.channel, event.pitch, voice.velocity);
            else
                midi.noteOn(delta, voice.channel, event.pitch, voice.velocity);
        }
        midi.endTrack();
    }
    return midi.bytes();
}

std::string musicXmlOf(const ScoreSong& song) {
    int end = 0;
    for (const ScoreVoice& voice : song.voices)
        for (const ScoreNote& note : voice.notes)
            end = std::max(end, note.onset + note.length);
    const int first = song.pickup > 0 ? song.pickup : song.barLength();
    const int measureCount = 1 + std::max(0, (end - first + song.barLength() - 1) / song.barLength());

    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<score-partwise version=\"4.0\">\n<part-list>\n";
    for (std::size_t v = 0; v < song.voices.size(); ++v)
        xml += "<score-part id=\"P" + std::to_string(v + 1) + "\"><part-name>" + song.voices[v].name +
               "</part-name></score-part>\n";
    xml += "</part-list>\n";
    for (std::size_t v = 0; v < song.voices.size(); ++v) {
        const ScoreVoice& voice = song.voices[v];
        const int writtenFifths = ((song.fifths - 7 * voice.transposeChromatic) % 12 + 18) % 12 - 6;
        xml += "<part id=\"P" + std::to_string(v + 1) + "\">\n";
        const std::vector<std::vector<Piece>> measures = measuresOf(voice, song, measureCount);
        for (std::size_t m = 0; m < measures.size(); ++m) {
            const int number = song.pickup > 0 ? static_cast<int>(m) : static_cast<int>(m + 1);
            xml += "<measure number=\"" + std::to_string(number) + "\"" +
                   (song.pickup > 0 && m == 0 ? " implicit=\"yes\"" : "") + ">\n";
            if (m == 0) {
                xml += "<attributes><divisions>4</divisions><key><fifths>" + std::to_string(writtenFifths) +
                       "</fifths></key><time><beats>" + std::to_string(song.beats) + "</beats><beat-type>" +
                       std::to_string(song.beatType) + "</beat-type></time>";
                if (voice.transposeChromatic != 0)
                    xml += "<transpose><chromatic>" + std::to_string(voice.transposeChromatic) +
                           "</chromatic></transpose>";
                xml += "</attributes>\n";
                if (v == 0)
                    xml +=
                        "<direction><direction-type><metronome><beat-unit>quarter</beat-unit><per-minute>" +
                        std::to_string(song.tempo) +
                        "</per-minute></metronome></direction-type><sound tempo=\"" +
                        std::to_string(song.tempo) + "\"/></direction>\n";
            }
            for (const Piece& piece : measures[m]) {
                const std::string duration = "<duration>" + std::to_string(piece.length) + "</duration>";
                if (piece.pitches.empty()) {
                    xml += "<note><rest/>" + duration + "<voice>1</voice></note>\n";
                    continue;
                }
                for (std::size_t p = 0; p < piece.pitches.size(); ++p) {
                    const Spelling written =
                        spell(piece.pitches[p] - voice.transposeChromatic, writtenFifths < 0);
                    const std::string step(1, written.step), octave = std::to_string(written.octave);
                    const std::string alter =
                        written.alter ? "<alter>" + std::to_string(written.alter) + "</alter>" : "";
                    const std::string pitch = voice.channel == PercussionChannel
                                                  ? "<unpitched><display-step>" + step +
                                                        "</display-step><display-octave>" + octave +
                                                        "</display-octave></unpitched>"
                                                  : "<pitch><step>" + step + "</step>" + alter + "<octave>" +
                                                        octave + "</octave></pitch>";
                    xml += std::string("<note>") + (p > 0 ? "<chord/>" : "") + pitch + duration +
                           (piece.tiedFromBefore ? "<tie type=\"stop\"/>" : "") +
                           (piece.tiedOnward ? "<tie type=\"start\"/>" : "") + "<voice>1</voice>" +
                           (voice.lyrics && !piece.tiedFromBefore && p == 0
                                ? "<lyric><syllabic>single</syllabic><text>la</text></lyric>"
                                : "") +
                           "</note>\n";
                }
            }
            xml += "</measure>\n";
        }
        xml += "</part>\n";
    }
    return xml + "</score-partwise>\n";
}

} // namespace kelvane::testing
