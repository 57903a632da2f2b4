/*
 * Turns a parsed MIDI file into one melody timed in sixteenths, from the voice asked for or the
 * one chosen by default. Note events are paired into notes with times from a MidiTempoMap, and
 * pickMelody reduces the chosen voice's notes to a single line. midiVoices makes the same default
 * choice but returns only the list of voices. Voices are indexed from 0 inside and numbered from 1
 * for callers. In midiMelody, the notes and meters must be set before the melody's end can be
 * rounded up to a bar line.
 */
#include "kelvane/import/MidiMelody.h"

#include "kelvane/import/BarGrid.h"
#include "kelvane/import/KeyEstimate.h"
#include "kelvane/import/MelodyPicker.h"
#include "kelvane/import/MidiTempoMap.h"
#include "kelvane/import/TempoMarks.h"
#include "kelvane/import/TuneChoice.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kelvane {
namespace {

constexpr int ChannelCount = 16;
constexpr int KeyCount = 128;

// The tracks of a format 1 file are its voices; in a format 0 file the sixteen channels are.
std::size_t voiceCount(const MidiFile& file) {
    return file.format == 0 ? std::size_t{ChannelCount} : file.tracks.size();
}

std::size_t voiceOf(const MidiFile& file, std::size_t track, const MidiNoteEvent& event) {
    return file.format == 0 ? event.channel : track;
}

bool isPercussion(const MidiNoteEvent& event) { return event.channel == MidiFile::PercussionChannel; }

// The notes of every voice, or of one: each note-on paired with the off that ends it; a key struck
// again while it sounds ends the sounding note, and a note still on at the end of its track ends there.
std::vector<std::vector<SourceNote>> notesOfVoices(const MidiFile& file, const MidiTempoMap& time,
                                                   bool withPercussion,
                                                   std::optional<std::size_t> only = std::nullopt) {
    std::vector<std::vector<SourceNote>> voices(voiceCount(file));
    const auto takes = [&](std::size_t track, const MidiNoteEvent& event) {
        return (withPercussion || !isPercussion(event)) && (!only || voiceOf(file, track, event) == *only);
    };
    // Each note-on taken becomes exactly one note, ended by an off, a new strike or the end of its
    // track, so these counts are the exact sizes to reserve.
    std::vector<std::size_t> onsets(voices.size());
    for (std::size_t t = 0; t < file.tracks.size(); ++t)
        for (const MidiNoteEvent& event : file.tracks[t].notes)
            onsets[voiceOf(file, t, event)] += event.on && takes(t, event) ? 1 : 0;
    for (std::size_t v = 0; v < voices.size(); ++v)
        voices[v].reserve(onsets[v]);

    for (std::size_t t = 0; t < file.tracks.size(); ++t) {
        const MidiTrack& track = file.tracks[t];
        // Kept per track, so the same key and channel on two tracks do not end each other's notes.
        // The file reader masks channels to 0 to 15 and refuses keys above 127, so both indexes
        // fit.
        std::array<std::array<std::optional<MidiNoteEvent>, KeyCount>, ChannelCount> sounding{};
        // The start must hold a note. It is cleared afterwards so that the loop at the end of the
        // track does not add the note twice.
        const auto end = [&](std::optional<MidiNoteEvent>& start, MidiTicks tick) {
            voices[voiceOf(file, t, *start)].push_back(
                {start->key, time.exactSixteenthsAt(start->tick), time.exactSixteenthsAt(tick)});
            start.reset();
        };
        for (const MidiNoteEvent& event : track.notes) {
            if (!takes(t, event))
                continue;
            // Whatever event comes for a sounding key ends its note, and a note-on then starts a
            // new one: ons at 0 and 4 and an off at 8 give notes 0 to 4 and 4 to 8. An off for a
            // silent key does nothing.
            std::optional<MidiNoteEvent>& start = sounding[event.channel][event.key];
            if (start)
                end(start, event.tick);
            if (event.on)
                start = event;
        }
        for (auto& channel : sounding)
            for (std::optional<MidiNoteEvent>& start : channel)
                if (start)
                    end(start, track.endTick);
    }
    // Within a track, notes stand in the order they ended, not began; pickMelody sorts them
    // itself. When one voice is asked for, the others are still present but empty, so indexes keep
    // their meaning.
    return voices;
}

// The voices numbered and named, with their note-ons counted, percussion included.
std::vector<SongPart> partsOf(const MidiFile& file) {
    std::vector<SongPart> parts(voiceCount(file));
    std::vector<int> tuned(parts.size());
    for (std::size_t t = 0; t < file.tracks.size(); ++t)
        for (const MidiNoteEvent& event : file.tracks[t].notes)
            if (event.on) {
                const std::size_t voice = voiceOf(file, t, event);
                ++parts[voice].notes;
                tuned[voice] += isPercussion(event) ? 0 : 1;
            }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        SongPart& part = parts[i];
        part.number = static_cast<int>(i + 1);
        part.kind = file.format == 0 ? "channel" : "track";
        part.name = file.format == 0 ? "" : file.tracks[i].name;
        // A track is percussion when it has notes and all of them are on the percussion channel;
        // an empty track is not. In format 0 that channel is percussion even when silent.
        part.percussion =
            (file.format == 0 && i == MidiFile::PercussionChannel) || (part.notes > 0 && tuned[i] == 0);
    }
    return parts;
}

std::vector<MeterChange> metersOf(const MidiFile& file, const MidiTempoMap& time) {
    // The stable sort keeps signatures of one tick in the order they were read, so the last read
    // wins below.
    std::vector<MidiTimeSignature> signatures = file.timeSignatures;
    std::stable_sort(signatures.begin(), signatures.end(),
                     [](const MidiTimeSignature& a, const MidiTimeSignature& b) { return a.tick < b.tick; });
    // Starting from a default meter gives a file without signatures a meter too, and means back()
    // has an element to look at.
    std::vector<MeterChange> meters{MeterChange{}};
    for (const MidiTimeSignature& signature : signatures) {
        // Beats down to a sixteenth are whole numbers of sixteenths: 6/8 is 6 * 2 = 12. Shorter
        // beats are counted as one each, then divided with rounding: 5/32 is (5 + 1) >> 1 = 3. For
        // 1/64 the result is 0, which is raised to 1 so that no bar is empty.
        const Sixteenths sixteenthsPerBeat = 16 >> std::min(signature.denominatorPower, 4);
        const int shorterBy = std::max(signature.denominatorPower - 4, 0);
        const Sixteenths barLength = std::max<Sixteenths>(
            1, (signature.numerator * sixteenthsPerBeat + (1 << shorterBy) / 2) >> shorterBy);
        const Sixteenths start = std::min(time.sixteenthsAt(signature.tick), MaxSongLength);
        // Two signatures may round to the same sixteenth; the later one replaces the earlier, so
        // no two neighbouring changes share a start.
        if (meters.back().start == start)
            meters.back().barLength = barLength;
        else
            meters.push_back({start, barLength});
    }
    return meters;
}

// The key of the voice's own track when it has a signature, else the first in the file. Signatures
// no major key has are left out.
void setKey(const MidiFile& file, std::optional<std::size_t> ownTrack, Melody& melody) {
    // Both searches look for the earliest tick, as signatures are grouped by track and not by
    // time. On equal ticks the first one read stays.
    const MidiKeySignature* own = nullptr;
    const MidiKeySignature* first = nullptr;
    for (const MidiKeySignature& signature : file.keySignatures) {
        if (!majorTonicOfFifths(signature.sharps))
            continue;
        if (ownTrack && signature.track == *ownTrack && (!own || signature.tick < own->tick))
            own = &signature;
        if (!first || signature.tick < first->tick)
            first = &signature;
    }
    const MidiKeySignature* chosen = own ? own : first;
    // Without a usable signature the melody's key fields are left as they were.
    if (!chosen)
        return;
    melody.keyTonic = majorTonicOfFifths(chosen->sharps);
    // With channels as voices, or with a single track, there is no other track the key could have
    // come from.
    if (!ownTrack || file.tracks.size() == 1)
        melody.keyOrigin = KeyOrigin::Signature;
    else if (own)
        melody.keyOrigin = KeyOrigin::TrackSignature;
    else {
        melody.keyOrigin = KeyOrigin::OtherTrack;
        melody.keyTrack = static_cast<int>(chosen->track + 1);
    }
}

// The voices, the one most like a tune marked the default, with the notes the choice was made on.
std::pair<std::vector<SongPart>, std::vector<TuneCandidate>> chooseVoice(const MidiFile& file,
                                                                         const MidiTempoMap& time) {
    std::vector<SongPart> parts = partsOf(file);
    // Percussion notes are left out, so they carry no weight in the choice, though partsOf still
    // counts them.
    std::vector<std::vector<SourceNote>> notes = notesOfVoices(file, time, false);
    std::vector<TuneCandidate> candidates;
    // The candidates stay in step with the parts: midiMelody uses one index for both. Lyrics are
    // counted by track, so in format 0 they cannot be tied to a channel.
    for (std::size_t i = 0; i < parts.size(); ++i)
        candidates.push_back({std::move(notes[i]), file.format != 0 && file.tracks[i].lyrics > 0});
    chooseTune(parts, candidates);
    return {std::move(parts), std::move(candidates)};
}

} // namespace

std::vector<SongPart> midiVoices(const MidiFile& file) { return chooseVoice(file, MidiTempoMap(file)).first; }

std::variant<Melody, ImportError> midiMelody(const MidiFile& file, std::optional<int> voiceNumber) {
    const MidiTempoMap time(file);
    const std::string kind = file.format == 0 ? "channel" : "track";
    std::vector<SongPart> parts;
    std::vector<SourceNote> candidates;
    std::size_t chosen = 0;
    if (voiceNumber) {
        parts = partsOf(file);
        if (*voiceNumber < 1 || static_cast<std::size_t>(*voiceNumber) > parts.size())
            return ImportError(ImportReason::NoSuchVoice,
                               {*voiceNumber, static_cast<std::int64_t>(parts.size())})
                .withDetail(kind);
        chosen = static_cast<std::size_t>(*voiceNumber - 1);
        // A voice asked for by number keeps its percussion notes, unlike the default choice, so a
        // percussion voice can be imported too.
        candidates = std::move(notesOfVoices(file, time, true, chosen)[chosen]);
    } else {
        auto [listed, tunes] = chooseVoice(file, time);
        parts = std::move(listed);
        const auto isDefault = [](const SongPart& part) { return part.isDefault; };
        const auto found = std::find_if(parts.begin(), parts.end(), isDefault);
        if (found == parts.end())
            return ImportError(ImportReason::NoNotesOutsidePercussion);
        chosen = static_cast<std::size_t>(found - parts.begin());
        candidates = std::move(tunes[chosen].notes);
    }

    if (candidates.empty())
        return noNotesIn(parts[chosen]);
    // Times are capped at twice MaxSongLength, so one that is too long still lies above the limit
    // and is caught here.
    for (const SourceNote& note : candidates)
        if (note.end > MaxSongLength)
            return ImportError(ImportReason::SongTooLong);

    Melody melody;
    melody.source = describe(parts[chosen]);
    melody.defaultReason = voiceNumber ? "" : parts[chosen].defaultReason;
    setKey(file, file.format == 0 ? std::nullopt : std::optional<std::size_t>(chosen), melody);
    melody.meters = metersOf(file, time);
    pickMelody(std::move(candidates), melody);
    // There is a last note: the candidates are not empty, and pickMelody keeps at least one of
    // them.
    const MelodyNote& last = melody.notes.back();
    // The small amount taken off absorbs rounding errors: an end at 16.0000001 becomes 16, not 17,
    // which in bars of 16 would add an empty bar.
    const auto lastEnd =
        static_cast<Sixteenths>(std::ceil(static_cast<double>(last.onset) + last.length - 1e-6));
    melody.end = BarGrid(melody.meters).barLineAtOrAfter(lastEnd);
    applyTempoMarks(time.tempoMarks(), melody);
    return melody;
}

} // namespace kelvane
