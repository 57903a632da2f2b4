#include "kelvane/import/MidiMelody.h"

#include "kelvane/import/BarGrid.h"
#include "kelvane/import/KeyEstimate.h"
#include "kelvane/import/MelodyPicker.h"
#include "kelvane/import/MidiTempoMap.h"
#include "kelvane/import/TempoMarks.h"

#include <algorithm>
#include <array>

namespace kelvane {
namespace {

constexpr int ChannelCount = 16;
constexpr int KeyCount = 128;

// A track of a format 1 file, or one channel across the tracks of a format 0 file.
struct Voice {
    std::vector<const MidiTrack*> tracks;
    std::optional<std::uint8_t> channel;

    bool takes(const MidiNoteEvent& event) const { return !channel || event.channel == *channel; }
};

std::vector<Voice> voicesOf(const MidiFile& file) {
    std::vector<Voice> voices;
    if (file.format == 0) {
        std::vector<const MidiTrack*> all;
        for (const MidiTrack& track : file.tracks)
            all.push_back(&track);
        for (int channel = 0; channel < ChannelCount; ++channel)
            voices.push_back({all, static_cast<std::uint8_t>(channel)});
    } else {
        for (const MidiTrack& track : file.tracks)
            voices.push_back({{&track}, std::nullopt});
    }
    return voices;
}

int noteCount(const Voice& voice, bool withPercussion) {
    int count = 0;
    for (const MidiTrack* track : voice.tracks)
        for (const MidiNoteEvent& event : track->notes)
            if (event.on && voice.takes(event) &&
                (withPercussion || event.channel != MidiFile::PercussionChannel))
                ++count;
    return count;
}

// Pairs each note-on with the off that ends it; a key struck again while it sounds ends the sounding
// note, and a note still on at the end of its track ends there.
std::vector<MelodyNote> notesOf(const Voice& voice, const MidiTempoMap& time, bool withPercussion) {
    std::vector<MelodyNote> notes;
    for (const MidiTrack* track : voice.tracks) {
        std::array<std::array<std::optional<MidiTicks>, KeyCount>, ChannelCount> sounding{};
        const auto end = [&](std::optional<MidiTicks>& start, int key, MidiTicks tick) {
            const Sixteenths onset = time.sixteenthsAt(*start);
            notes.push_back({key, onset, std::max<Sixteenths>(1, time.sixteenthsAt(tick) - onset)});
            start.reset();
        };
        for (const MidiNoteEvent& event : track->notes) {
            if (!voice.takes(event) || (!withPercussion && event.channel == MidiFile::PercussionChannel))
                continue;
            std::optional<MidiTicks>& start = sounding[event.channel][event.key];
            if (start)
                end(start, event.key, event.tick);
            if (event.on)
                start = event.tick;
        }
        for (auto& channel : sounding)
            for (int key = 0; key < KeyCount; ++key)
                if (channel[key])
                    end(channel[key], key, track->endTick);
    }
    return notes;
}

std::vector<MeterChange> metersOf(const MidiFile& file, const MidiTempoMap& time) {
    std::vector<MidiTimeSignature> signatures = file.timeSignatures;
    std::stable_sort(signatures.begin(), signatures.end(),
                     [](const MidiTimeSignature& a, const MidiTimeSignature& b) { return a.tick < b.tick; });
    std::vector<MeterChange> meters{MeterChange{}};
    for (const MidiTimeSignature& signature : signatures) {
        const Sixteenths sixteenthsPerBeat = 16 >> std::min(signature.denominatorPower, 4);
        const int shorterBy = std::max(signature.denominatorPower - 4, 0);
        const Sixteenths barLength = std::max<Sixteenths>(
            1, (signature.numerator * sixteenthsPerBeat + (1 << shorterBy) / 2) >> shorterBy);
        const Sixteenths start = std::min(time.sixteenthsAt(signature.tick), MaxSongLength);
        if (meters.back().start == start)
            meters.back().barLength = barLength;
        else
            meters.push_back({start, barLength});
    }
    return meters;
}

std::optional<int> keyTonicOf(const MidiFile& file) {
    const auto first = std::min_element(
        file.keySignatures.begin(), file.keySignatures.end(),
        [](const MidiKeySignature& a, const MidiKeySignature& b) { return a.tick < b.tick; });
    if (first == file.keySignatures.end())
        return std::nullopt;
    return majorTonicOfFifths(first->sharps);
}

} // namespace

std::vector<SongPart> midiVoices(const MidiFile& file) {
    std::vector<SongPart> parts;
    const std::vector<Voice> voices = voicesOf(file);
    for (std::size_t i = 0; i < voices.size(); ++i) {
        SongPart part;
        part.number = static_cast<int>(i + 1);
        part.kind = voices[i].channel ? "channel" : "track";
        part.name = voices[i].channel ? "" : voices[i].tracks.front()->name;
        part.notes = noteCount(voices[i], true);
        part.percussion = voices[i].channel == MidiFile::PercussionChannel ||
                          (part.notes > 0 && noteCount(voices[i], false) == 0);
        parts.push_back(part);
    }
    int most = 0;
    SongPart* chosen = nullptr;
    for (std::size_t i = 0; i < voices.size(); ++i)
        if (const int count = noteCount(voices[i], false); count > most) {
            most = count;
            chosen = &parts[i];
        }
    if (chosen) {
        chosen->isDefault = true;
        chosen->defaultReason = "the most notes";
    }
    return parts;
}

std::variant<Melody, ImportError> midiMelody(const MidiFile& file, std::optional<int> voiceNumber) {
    const std::vector<Voice> voices = voicesOf(file);
    const std::vector<SongPart> parts = midiVoices(file);
    const std::string kind = file.format == 0 ? "channel" : "track";
    std::size_t chosen = 0;
    if (voiceNumber) {
        if (*voiceNumber < 1 || static_cast<std::size_t>(*voiceNumber) > voices.size())
            return ImportError{ImportError::Kind::Unreadable,
                               "There is no " + kind + " " + std::to_string(*voiceNumber) +
                                   ": the file has " + std::to_string(voices.size()) + " " + kind + "s."};
        chosen = static_cast<std::size_t>(*voiceNumber - 1);
    } else {
        const auto isDefault = [](const SongPart& part) { return part.isDefault; };
        const auto found = std::find_if(parts.begin(), parts.end(), isDefault);
        if (found == parts.end())
            return ImportError{ImportError::Kind::NothingImportable,
                               "The file has no notes outside the percussion channel."};
        chosen = static_cast<std::size_t>(found - parts.begin());
    }

    const MidiTempoMap time(file);
    std::vector<MelodyNote> candidates = notesOf(voices[chosen], time, voiceNumber.has_value());
    if (candidates.empty())
        return ImportError{ImportError::Kind::NothingImportable,
                           "The " + describe(parts[chosen]) + " has no notes."};
    for (const MelodyNote& note : candidates)
        if (note.onset + note.length > MaxSongLength)
            return ImportError{ImportError::Kind::Unreadable,
                               "The song lasts longer than any song this program imports."};

    Melody melody;
    melody.source = describe(parts[chosen]);
    melody.keyTonic = keyTonicOf(file);
    melody.meters = metersOf(file, time);
    pickMelody(std::move(candidates), melody);
    const MelodyNote& last = melody.notes.back();
    melody.end = BarGrid(melody.meters).barLineAtOrAfter(last.onset + last.length);
    applyTempoMarks(time.tempoMarks(), melody);
    return melody;
}

} // namespace kelvane
