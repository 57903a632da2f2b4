#include "kelvane/import/TuneChoice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <string_view>

namespace kelvane {
namespace {

// Words a track name may hold: whole words, and the beginnings of longer ones ("melod" for
// "melody" and "melodie"). Chinese names are matched anywhere in the name.
struct NameWords {
    std::vector<std::string_view> whole, beginnings, chinese;
};

const NameWords MelodyNames{{"rh", "vox", "tune", "sing", "singer", "lied"},
                            {"melod", "lead", "solo", "vocal", "voice", "soprano", "right", "theme", "canto"},
                            {"旋律", "人声", "主唱", "右手", "独唱", "领唱"}};
const NameWords AccompanimentNames{{"lh", "acc", "comp", "arp", "pad", "pads", "bajo"},
                                   {"bass", "chord", "accomp", "rhythm", "strum", "plectrum", "left", "drum",
                                    "percussion", "harmon", "backing", "arpeg", "begleit"},
                                   {"伴奏", "和弦", "贝斯", "低音", "鼓", "左手", "打击"}};

std::vector<std::string> wordsOf(std::string_view name) {
    std::vector<std::string> words(1);
    for (const char c : name) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            words.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (!words.back().empty())
            words.emplace_back();
    }
    return words;
}

bool named(std::string_view name, const NameWords& words) {
    for (const std::string& word : wordsOf(name)) {
        if (std::find(words.whole.begin(), words.whole.end(), word) != words.whole.end())
            return true;
        for (std::string_view beginning : words.beginnings)
            if (word.starts_with(beginning))
                return true;
    }
    return std::any_of(words.chinese.begin(), words.chinese.end(), [&](std::string_view chinese) {
        return name.find(chinese) != std::string_view::npos;
    });
}

// Onsets closer than this are struck together; a note still sounding this long after the next
// onset is held under it rather than released into it.
constexpr double Together = 0.25;
constexpr double HeldOver = 0.5;
// The song is cut into this many equal spans to see where each part plays.
constexpr int SongSpans = 16;

struct Traits {
    bool melodyName = false, accompanimentName = false, lyrics = false;
    double meanPitch = 0;
    double alone = 0;   // share of onsets where it sounds one note by itself, two counting half
    double byStep = 0;  // share of moves of its top line by a semitone or a whole tone
    double varied = 0;  // share of its top line's onset distances other than the commonest
    double through = 0; // share of the song's spans in which it sounds
};

bool earlierOrHigher(const SourceNote& a, const SourceNote& b) {
    return a.onset != b.onset ? a.onset < b.onset : a.midiPitch > b.midiPitch;
}

// The traits of a candidate whose notes are sorted by onset, the highest first among equals.
Traits traitsOf(const std::string& name, const TuneCandidate& candidate, double songStart, double songEnd) {
    Traits traits;
    traits.melodyName = named(name, MelodyNames);
    traits.accompanimentName = named(name, AccompanimentNames);
    traits.lyrics = candidate.lyrics;
    const std::vector<SourceNote>& notes = candidate.notes;

    double pitchSum = 0, alone = 0, soundingUntil = -1;
    int onsets = 0, steps = 0;
    std::map<long, int> distances; // between the onsets of the top line, in quarters of a sixteenth
    std::array<bool, SongSpans> sounds{};
    const double span = std::max(songEnd - songStart, 1.0) / SongSpans;
    const auto spanOf = [&](double at) {
        return std::clamp(static_cast<int>((at - songStart) / span), 0, SongSpans - 1);
    };
    const SourceNote* previousTop = nullptr;
    for (std::size_t first = 0; first < notes.size();) {
        const SourceNote& top = notes[first];
        std::size_t next = first + 1;
        double groupEnd = top.end;
        while (next < notes.size() && notes[next].onset - top.onset < Together)
            groupEnd = std::max(groupEnd, notes[next++].end);
        for (std::size_t i = first; i < next; ++i)
            pitchSum += notes[i].midiPitch;
        ++onsets;
        // A line doubled or harmonised in thirds is half as much one line as a single note.
        const std::size_t together = next - first + (soundingUntil > top.onset + HeldOver ? 1 : 0);
        alone += together == 1 ? 1 : together == 2 ? 0.5 : 0;
        soundingUntil = std::max(soundingUntil, groupEnd);
        for (int s = spanOf(top.onset); s <= spanOf(groupEnd - Together); ++s)
            sounds[static_cast<std::size_t>(s)] = true;
        if (previousTop) {
            const int move = std::abs(top.midiPitch - previousTop->midiPitch);
            steps += move == 1 || move == 2 ? 1 : 0;
            ++distances[std::lround(4 * (top.onset - previousTop->onset))];
        }
        previousTop = &top;
        first = next;
    }
    traits.meanPitch = pitchSum / static_cast<double>(notes.size());
    traits.alone = alone / onsets;
    traits.through = static_cast<double>(std::count(sounds.begin(), sounds.end(), true)) / SongSpans;
    if (onsets > 1) {
        const auto commonest =
            std::max_element(distances.begin(), distances.end(),
                             [](const auto& a, const auto& b) { return a.second < b.second; });
        const double moves = onsets - 1;
        traits.byStep = steps / moves;
        traits.varied = 1 - commonest->second / moves;
    }
    return traits;
}

// One reason for the choice, with the weight it carries.
struct Reason {
    double weight;
    const char* words;
};

} // namespace

void chooseTune(std::vector<SongPart>& parts, std::vector<TuneCandidate>& candidates) {
    double songStart = 0, songEnd = 0;
    bool first = true;
    for (const TuneCandidate& candidate : candidates)
        for (const SourceNote& note : candidate.notes) {
            songStart = first ? note.onset : std::min(songStart, note.onset);
            songEnd = first ? note.end : std::max(songEnd, note.end);
            first = false;
        }
    std::vector<std::pair<std::size_t, Traits>> traits;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        std::vector<SourceNote>& notes = candidates[i].notes;
        if (notes.empty())
            continue;
        if (!std::is_sorted(notes.begin(), notes.end(), earlierOrHigher))
            std::sort(notes.begin(), notes.end(), earlierOrHigher);
        traits.push_back({i, traitsOf(parts[i].name, candidates[i], songStart, songEnd)});
    }
    if (traits.empty())
        return;
    const auto [lowest, highest] =
        std::minmax_element(traits.begin(), traits.end(), [](const auto& a, const auto& b) {
            return a.second.meanPitch < b.second.meanPitch;
        });
    const double pitchRange = highest->second.meanPitch - lowest->second.meanPitch;

    std::size_t best = 0;
    double bestScore = 0;
    std::vector<Reason> bestReasons;
    for (const auto& [index, t] : traits) {
        const double height = pitchRange > 0 ? (t.meanPitch - lowest->second.meanPitch) / pitchRange : 0;
        std::vector<Reason> reasons{
            {t.melodyName ? 3.0 : 0.0, "named like a melody"},
            {t.accompanimentName ? -3.0 : 0.0, ""},
            {t.lyrics ? 2.0 : 0.0, "sung to words"},
            {2 * t.alone, t.alone >= 0.9 ? "one note at a time" : ""},
            {3 * t.byStep, t.byStep >= 0.5 ? "moving mostly by step" : ""},
            {1.5 * t.varied, ""},
            {height, height == 1 && traits.size() > 1 ? "the highest" : ""},
            {t.through, ""},
        };
        double score = 0;
        for (const Reason& reason : reasons)
            score += reason.weight;
        const SongPart& part = parts[index];
        const SongPart& leader = parts[best];
        if (bestReasons.empty() || score > bestScore || (score == bestScore && part.notes > leader.notes)) {
            best = index;
            bestScore = score;
            bestReasons = std::move(reasons);
        }
    }

    std::stable_sort(bestReasons.begin(), bestReasons.end(),
                     [](const Reason& a, const Reason& b) { return a.weight > b.weight; });
    std::string why;
    int given = 0;
    for (const Reason& reason : bestReasons)
        if (*reason.words && reason.weight > 0 && given++ < 3)
            why += (why.empty() ? "" : ", ") + std::string(reason.words);
    if (traits.size() == 1)
        why = "the only " + parts[best].kind + " with pitched notes";
    parts[best].isDefault = true;
    parts[best].defaultReason = why.empty() ? "the most like a melody" : why;
}

} // namespace kelvane
