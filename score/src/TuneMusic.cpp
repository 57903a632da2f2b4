/*
 * Collects a notation text into a TuneMusic: notes with their source spans, and faults and bar
 * lines placed by the count of notes before them. The reader reports to a listener, which appends
 * each note and applies later marks to the newest one. Looking up a note by offset relies on that
 * order.
 */
#include "kelvane/score/TuneMusic.h"

#include "kelvane/encoding/NotationListener.h"
#include "kelvane/encoding/NotationReader.h"

#include <algorithm>

namespace kelvane::score {
namespace {

// Gathers what the reader meets into the music. The marks are applied here, by the encoding core's own
// rules, so that notes past the player's limit are changed by their marks as well.
class MusicGatherer : public NotationListener {
public:
    explicit MusicGatherer(TuneMusic& music) : music_(music) {}

    void tokenRead(const ReadToken& token) override {
        if (full())
            return;
        const SourceSpan span{token.offset, token.end, token.position};
        // A note past the player's limit carries a fault but is still kept as a note.
        const bool overLimit = token.fault && token.fault->kind == NotationError::Kind::TooManyNotes;
        if (token.fault && !overLimit) {
            music_.faults.push_back({music_.notes.size(), *token.fault});
        } else if (const NoteCode* code = std::get_if<NoteCode>(&token.meaning)) {
            MusicNote& note = music_.notes.emplace_back();
            note.code = *code;
            note.token = span;
        } else if (const Modifier* modifier = std::get_if<Modifier>(&token.meaning)) {
            mark(*modifier, span);
        }
    }

    void barLineRead(std::size_t offset, TextPosition position) override {
        if (full())
            return;
        // Bar lines with no note between them count once, at the first one's place.
        if (!music_.barLines.empty() && music_.barLines.back().notesBefore == music_.notes.size())
            return;
        music_.barLines.push_back({music_.notes.size(), {offset, offset + 1, position}});
    }

private:
    bool full() {
        // Tested before anything is added, so a text that ends exactly at MostItems is not cut.
        // Once set, cut stays set.
        music_.cut = music_.cut || music_.notes.size() + music_.faults.size() >= TuneMusic::MostItems;
        return music_.cut;
    }

    // Before the first note a mark has nothing to change.
    void mark(Modifier modifier, const SourceSpan& span) {
        if (music_.notes.empty())
            return;
        MusicNote& note = music_.notes.back();
        const NoteCode before = note.code;
        applyModifier(modifier, note.code);
        if (note.code == before)
            return;
        switch (modifier) {
        case Modifier::Sharpen:
            note.sharpMark = span;
            break;
        case Modifier::Dot:
            note.dotMark = span;
            break;
        case Modifier::Legato:
        case Modifier::Staccato:
            note.articulationMark = span;
            break;
        case Modifier::Lengthen:
            // Counts only a "-" that changed the code: furtherBeatSource adds this count to the
            // exponent to get back the written value, as 1 + 1 = 2 for a quarter lengthened to a
            // half.
            note.lengthenMarks[note.lengthenings++] = span;
            break;
        }
    }

    TuneMusic& music_;
};

} // namespace

TuneMusic readTuneMusic(NotationText text) {
    TuneMusic music;
    MusicGatherer gatherer(music);
    NotationReader reader(NotationReader::AtFault::ReadOn);
    reader.setListener(&gatherer);
    reader.read(text);
    return music;
}

// Gives -1 before the first note. With notes at 0, 4 and 9, offset 6 finds the note at 9 and steps
// back to index 1.
int noteAtOffset(const TuneMusic& music, std::size_t offset) {
    const auto after = std::ranges::upper_bound(music.notes, offset, {},
                                                [](const MusicNote& note) { return note.token.offset; });
    return static_cast<int>(after - music.notes.begin()) - 1;
}

} // namespace kelvane::score
