#include "kelvane/import/NotationWriter.h"

#include "kelvane/encoding/NotationTokens.h"
#include "kelvane/import/BarGrid.h"
#include "kelvane/import/KeyEstimate.h"
#include "kelvane/preview/PlayOptions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace kelvane {
namespace {

constexpr int BarsPerLine = 4;

// One note token with the marks that set its value.
struct Piece {
    int underscores; // 1 an eighth, 2 a sixteenth
    int dashes;      // each doubles the value
    bool dotted;

    constexpr Sixteenths value() const {
        const Sixteenths quarter = 4;
        const Sixteenths plain = (quarter >> underscores) << dashes;
        return dotted ? plain * 3 / 2 : plain;
    }
};

// Every value a single token gives, longest first.
constexpr std::array<Piece, 9> Pieces{{
    {0, 2, true},
    {0, 2, false},
    {0, 1, true},
    {0, 1, false},
    {0, 0, true},
    {0, 0, false},
    {1, 0, true},
    {1, 0, false},
    {2, 0, false},
}};

std::vector<Piece> piecesOf(Sixteenths length) {
    std::vector<Piece> pieces;
    for (const Piece& piece : Pieces)
        for (; length >= piece.value(); length -= piece.value())
            pieces.push_back(piece);
    return pieces;
}

// Sounding time of a note's last piece, in eighths of its value, by articulation.
constexpr int soundingEighths(Articulation articulation) {
    return articulation == Legato     ? 8
           : articulation == Staccato ? 4
                                      : preview::PlayOptions::OrdinarySoundingEighths;
}

Sixteenths floorDiv(Sixteenths a, Sixteenths b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

struct SpelledPitch {
    int degree = 1;
    int sharp = 0;
    int registerDigit = MiddleRegister;
};

// The degree in the key, and the register counted from the middle one for the octave shift.
SpelledPitch spell(int midiPitch, int key, int octave) {
    const int middleTonic = 60 + key + 12 * (octave - 2);
    const int fromTonic = midiPitch - middleTonic;
    const int semitone = fromTonic - static_cast<int>(floorDiv(fromTonic, 12)) * 12;
    SpelledPitch spelled;
    spelled.registerDigit = MiddleRegister + static_cast<int>(floorDiv(fromTonic, 12));
    while (spelled.degree < 7 && MajorScaleSemitones[spelled.degree] <= semitone)
        ++spelled.degree;
    spelled.sharp = semitone - MajorScaleSemitones[spelled.degree - 1];
    return spelled;
}

bool fitsRegisters(const SpelledPitch& pitch) {
    return pitch.registerDigit >= LowRegister && pitch.registerDigit <= HighRegister;
}

// The shift that leaves the fewest notes outside the three registers and, among those, puts the
// most in the middle register; as written (2) when it is as good as the others.
int chooseOctave(const std::vector<MelodyNote>& notes, int key) {
    int best = 2;
    std::pair<int, int> bestScore{0, 0};
    bool first = true;
    for (int octave : {2, 1, 3}) {
        std::pair<int, int> score{0, 0}; // notes outside, minus notes in the middle register
        for (const MelodyNote& note : notes) {
            const SpelledPitch pitch = spell(note.midiPitch, key, octave);
            score.first += fitsRegisters(pitch) ? 0 : 1;
            score.second -= pitch.registerDigit == MiddleRegister ? 1 : 0;
        }
        if (first || score < bestScore) {
            best = octave;
            bestScore = score;
            first = false;
        }
    }
    return best;
}

class NotationBuilder {
public:
    NotationBuilder(const BarGrid& grid, Sixteenths start)
        : grid_(grid), position_(start), countNextBar_(grid.isBarLine(start)) {}

    void writePiece(const SpelledPitch& pitch, const Piece& piece, Articulation articulation) {
        writeToken(
            noteTokenText({static_cast<Register>(pitch.registerDigit), piece.underscores}, pitch.degree)
                .view());
        if (pitch.sharp)
            writeToken("#");
        writeValueMarks(piece);
        if (articulation == Legato)
            writeToken("~");
        else if (articulation == Staccato)
            writeToken("0");
        ++notes_;
        advance(piece);
    }

    void writeRest(const Piece& piece) {
        writeToken(restTokenText(piece.underscores).view());
        writeValueMarks(piece);
        ++rests_;
        advance(piece);
    }

    std::string finish() {
        if (!text_.empty() && text_.back() != '\n')
            text_ += '\n';
        return std::move(text_);
    }

    int notes() const { return notes_; }
    int rests() const { return rests_; }

private:
    void writeValueMarks(const Piece& piece) {
        for (int i = 0; i < piece.dashes; ++i)
            writeToken("-");
        if (piece.dotted)
            writeToken("(.)");
    }

    void advance(const Piece& piece) {
        position_ += piece.value();
        if (grid_.isBarLine(position_))
            writeBarLine();
    }

    void writeToken(std::string_view token) {
        text_ += ' ';
        text_ += token;
        text_ += ',';
    }

    // A bar cut short by the start of the tune does not count towards the line's four.
    void writeBarLine() {
        text_ += '|';
        if (countNextBar_ && ++bars_ % BarsPerLine == 0)
            text_ += '\n';
        countNextBar_ = true;
    }

    const BarGrid& grid_;
    std::string text_;
    Sixteenths position_;
    bool countNextBar_;
    int bars_ = 0;
    int notes_ = 0;
    int rests_ = 0;
};

// How the last piece of a note ends: its articulation, and whether the longest piece of the last
// bar goes last (so that a staccato shortens more of the value).
struct NoteEnding {
    Articulation articulation = NormalArticulation;
    bool longestLast = false;
    Sixteenths errorEighths = 0; // sounding time against the source, in eighths of a sixteenth
};

// A note with a rest folded in: the ending whose sounding time comes closest to the source's.
NoteEnding closestEnding(Sixteenths value, Sixteenths sounding, const std::vector<Piece>& lastBar,
                         bool legatoAllowed) {
    NoteEnding best;
    bool first = true;
    for (bool longestLast : {false, true}) {
        const Sixteenths lastPiece = longestLast ? lastBar.front().value() : lastBar.back().value();
        for (Articulation articulation : {NormalArticulation, Staccato, Legato}) {
            if (articulation == Legato && !legatoAllowed)
                continue;
            const Sixteenths written = 8 * (value - lastPiece) + soundingEighths(articulation) * lastPiece;
            const Sixteenths error = std::abs(written - 8 * sounding);
            if (first || error < best.errorEighths) {
                best = {articulation, longestLast, error};
                first = false;
            }
        }
    }
    return best;
}

// The lengths of the stretch from one time to another, cut at the bar lines it crosses.
std::vector<Sixteenths> barPieces(const BarGrid& grid, Sixteenths from, Sixteenths to) {
    std::vector<Sixteenths> bars;
    for (Sixteenths at = from; at < to;) {
        const Sixteenths cut = std::min(grid.nextBarLine(at), to);
        bars.push_back(cut - at);
        at = cut;
    }
    return bars;
}

// Whether a silence after a note belongs to the note's value rather than standing as a rest: it is
// shorter than a sixteenth, or the note ends off the grid, as performers and sequencers end notes, and
// the silence is about the player's own release of the note's last piece.
bool foldsSilence(double sounding, Sixteenths value, Sixteenths lastPiece) {
    constexpr double OffGrid = 1e-6;
    const double silence = static_cast<double>(value) - sounding;
    const double release = lastPiece * (8.0 - preview::PlayOptions::OrdinarySoundingEighths) / 8;
    return silence < 1 || (std::abs(sounding - std::round(sounding)) > OffGrid && silence <= release + 0.5);
}

// How a note is written: as long as it sounds when a rest follows, else up to the next note with the
// ending that comes closest to how long it sounds.
struct NoteLayout {
    Sixteenths written = 0;       // from its onset; a rest fills the value after it
    std::vector<Sixteenths> bars; // the written length cut at bar lines, the last bar left out
    std::vector<Piece> lastBar;   // the pieces of the last bar, in the order they are written
    NoteEnding ending;
};

NoteLayout layOut(const BarGrid& grid, Sixteenths onset, Sixteenths value, double sounding,
                  bool legatoAllowed) {
    NoteLayout layout;
    layout.written = value;
    layout.bars = barPieces(grid, onset, onset + value);
    layout.lastBar = piecesOf(layout.bars.back());
    const Sixteenths heard = std::clamp<Sixteenths>(std::llround(sounding), 1, value);
    if (!foldsSilence(sounding, value, layout.lastBar.back().value())) {
        layout.written = std::min(heard, value - 1);
        layout.bars = barPieces(grid, onset, onset + layout.written);
        layout.lastBar = piecesOf(layout.bars.back());
    } else if (heard < value) {
        layout.ending = closestEnding(value, heard, layout.lastBar, legatoAllowed);
        if (layout.ending.longestLast)
            std::reverse(layout.lastBar.begin(), layout.lastBar.end());
    }
    layout.bars.pop_back();
    return layout;
}

} // namespace

WrittenNotation writeNotation(const Melody& melody) {
    WrittenNotation out;
    if (melody.notes.empty())
        return out;
    out.key = melody.keyTonic.value_or(estimateKeyTonic(melody.notes));
    out.octave = chooseOctave(melody.notes, out.key);
    out.speed = std::clamp(melody.tempoQpm, 1, preview::PlayOptions::MaxSpeed);
    out.speedLimited = out.speed != melody.tempoQpm;
    const double secondsPerSixteenth = 15.0 / out.speed;

    const BarGrid grid(melody.meters);
    NotationBuilder text(grid, melody.notes.front().onset);
    for (std::size_t i = 0; i < melody.notes.size(); ++i) {
        const MelodyNote& note = melody.notes[i];
        const MelodyNote* next = i + 1 < melody.notes.size() ? &melody.notes[i + 1] : nullptr;
        const Sixteenths valueEnd =
            next ? next->onset
                 : std::max(melody.end, note.onset + std::max<Sixteenths>(1, std::llround(note.length)));
        const Sixteenths value = valueEnd - note.onset;
        const double sounding = std::min(note.length, static_cast<double>(value));

        SpelledPitch pitch = spell(note.midiPitch, out.key, out.octave);
        if (!fitsRegisters(pitch)) {
            pitch.registerDigit = std::clamp(pitch.registerDigit, int{LowRegister}, int{HighRegister});
            ++out.movedNotes;
        }

        const bool legatoAllowed = !next || next->midiPitch != note.midiPitch;
        const NoteLayout layout = layOut(grid, note.onset, value, sounding, legatoAllowed);
        if (layout.ending.errorEighths > 0) {
            ++out.inexactRests;
            const double error = layout.ending.errorEighths / 8.0 * secondsPerSixteenth;
            if (error > out.worstRestErrorSeconds) {
                out.worstRestErrorSeconds = error;
                out.worstRestErrorAt = note.onset;
            }
        }

        for (Sixteenths bar : layout.bars)
            for (const Piece& piece : piecesOf(bar))
                text.writePiece(pitch, piece, Legato);
        for (std::size_t p = 0; p < layout.lastBar.size(); ++p)
            text.writePiece(pitch, layout.lastBar[p],
                            p + 1 < layout.lastBar.size() ? Legato : layout.ending.articulation);
        if (next && layout.written < value)
            for (Sixteenths bar : barPieces(grid, note.onset + layout.written, valueEnd))
                for (const Piece& piece : piecesOf(bar))
                    text.writeRest(piece);
    }
    out.notes = text.notes();
    out.rests = text.rests();
    out.text = text.finish();
    return out;
}

} // namespace kelvane
