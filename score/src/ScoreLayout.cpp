/*
 * Lays a tune out as pages of glyphs, in points with y growing downwards, and finds notes and
 * glyphs on them again. LayoutBuilder plans the bars, beam groups and columns, breaks the columns
 * into systems and gives each system a baseline. It draws the systems first and the underlines and
 * arcs after them, because these join notes whose places drawHead has stored in heads_. The steps
 * of build() therefore depend on their order. The functions at the end only search a finished
 * layout.
 */
#include "kelvane/score/ScoreLayout.h"

#include "BarPlan.h"
#include "BeamGroups.h"
#include "Columns.h"
#include "Engraving.h"
#include "SystemBreaks.h"
#include "WrittenValue.h"

#include <algorithm>
#include <cmath>

namespace kelvane::score {
namespace {

using namespace engraving;

constexpr double em(double ems) { return ems * DigitSize; }

// Below the baseline the lowest thing a system holds is a low dot under two lines.
constexpr double SystemDepth =
    UnderlineBelow + UnderlineSpacing + LineThickness + LowDotBelow + OctaveDotDiameter;
// Above the digits' top: a high dot, a wedge and an arc over them.
constexpr double SystemRise =
    HighDotAbove + OctaveDotDiameter + WedgeAbove + WedgeHeight + ArcAbove + MostArcHeight;

std::vector<Ticks> onsetsOf(const TuneMusic& music) {
    // Holds one entry more than there are notes: a quarter and two eighths give 0, 1, 1.5 and 2
    // quarters, the last being the end of the tune. An empty tune gives a single 0.
    std::vector<Ticks> onsets;
    onsets.reserve(music.notes.size() + 1);
    Ticks time = 0;
    for (const MusicNote& note : music.notes) {
        onsets.push_back(time);
        time += note.ticks();
    }
    onsets.push_back(time);
    return onsets;
}

// Where a system stands: its page and its baseline.
struct SystemPlace {
    std::size_t page = 0;
    double baseline = 0;
};

// Where a note's digit was put, for the lines and arcs that join notes.
struct HeadPlace {
    std::size_t system = 0;
    Box digit;
    Box ink;             // the digit with its sharp, dots and augmentation dot
    double top = 0;      // of the highest thing above the digit
    double inkRight = 0; // the digit's or its augmentation dot's right edge
};

// Builds a single layout: build() moves the result out, so it is called once. The music and the
// settings are held by reference and must outlive the builder.
class LayoutBuilder {
public:
    LayoutBuilder(const TuneMusic& music, const ScoreSettings& settings)
        : music_(music), settings_(settings) {
        layout_.page = pageSizeOf(settings.paper);
        layout_.notes = music.notes.size();
        layout_.hasFaults = !music.faults.empty();
        layout_.cut = music.cut;
        lineLeft_ = Margin;
        lineWidth_ = layout_.page.width - 2 * Margin;
    }

    ScoreLayout build() {
        const std::vector<Ticks> onsets = onsetsOf(music_);
        const BarPlan bars = planBars(music_, onsets, settings_.meter);
        // drawHeader reads the meter from the layout, so it has to be set before the header is
        // drawn.
        layout_.meter = bars.meter;
        const std::vector<BeamGroup> groups = beamGroups(music_.notes, onsets, bars);
        columns_ = buildColumns(music_, onsets, bars, groups);
        const std::vector<SystemRange> systems = breakIntoSystems(columns_, lineWidth_);
        placeSystems(systems.size());
        // The header first, so that the page's text reads in order from its top.
        drawHeader();
        // drawHead writes a note's place by its index, so the list has its full size before the
        // first system is drawn.
        heads_.resize(music_.notes.size());
        for (std::size_t s = 0; s < systems.size(); ++s)
            drawSystem(s, systems[s]);
        for (const BeamGroup& group : groups)
            drawUnderlines(group);
        for (std::size_t note = 0; note < music_.notes.size(); ++note)
            if (music_.notes[note].articulation() == Legato)
                drawArc(static_cast<int>(note));
        drawPageNumbers();
        // Every note has its digit, so the places are numbered as the notes.
        for (const HeadPlace& head : heads_)
            layout_.notePlaces.push_back({systems_[head.system].page, head.ink});
        return std::move(layout_);
    }

private:
    // The caller fills in the glyph through the reference before adding another, since a growing
    // list may move its glyphs.
    Glyph& add(std::size_t page, GlyphKind kind, const Box& box, int note, const SourceSpan& source) {
        Glyph& glyph = layout_.pages[page].glyphs.emplace_back();
        glyph.kind = kind;
        glyph.box = box;
        glyph.note = note;
        glyph.source = source;
        return glyph;
    }

    Glyph& addDigit(std::size_t page, const Box& box, int degree, int note, const SourceSpan& source) {
        Glyph& glyph = add(page, GlyphKind::Digit, box, note, source);
        glyph.text = std::to_string(degree);
        glyph.fontSize = DigitSize;
        return glyph;
    }

    void placeSystems(std::size_t count) {
        // The first page leaves room for the header, with its first baseline at 51 + 96 = 147
        // points. On later pages it is 51 + 2.45 em = 82.85, so that the highest mark a system
        // allows for just touches the top margin.
        const double firstBaseline = Margin + FirstSystemBaseline;
        const double topBaseline = Margin + em(SystemRise + DigitHeight);
        const double lowestBaseline = layout_.page.height - Margin - em(SystemDepth);
        std::size_t page = 0;
        double baseline = firstBaseline;
        // The header needs page 0 even when there are no systems.
        layout_.pages.resize(1);
        for (std::size_t s = 0; s < count; ++s) {
            // A system whose lowest marks would reach into the bottom margin goes to a new page.
            // The first system stays on page 0 however short the page is, so the loop cannot leave
            // that page without one.
            if (baseline > lowestBaseline && s > 0) {
                ++page;
                layout_.pages.resize(page + 1);
                baseline = topBaseline;
            }
            systems_.push_back({page, baseline});
            baseline += em(SystemPitch);
        }
    }

    // Draws the columns of a system from left to right and records the boxes of its bars as it
    // goes. Systems must be drawn in order, because notesDrawn_ runs on from one to the next and
    // numbers the notes of the bars.
    void drawSystem(std::size_t s, const SystemRange& range) {
        const SystemPlace& system = systems_[s];
        const double top = system.baseline - em(DigitHeight + SystemRise);
        ScoreSystem& shown = layout_.pages[system.page].systems.emplace_back();
        shown.box = {lineLeft_, top, 0, em(SystemRise + DigitHeight + SystemDepth)};
        ScoreBar bar{{lineLeft_, top, 0, shown.box.height}, notesDrawn_, notesDrawn_};
        // Closes the open bar at right and opens the next one there. endNote is one past the bar's
        // last note: with four notes, a bar line and two more notes, the bars are 0 to 4 and 4 to
        // 6. The bar opened after a line's last bar line is not kept.
        const auto endBar = [&](double right) {
            bar.box.width = right - bar.box.x;
            bar.endNote = notesDrawn_;
            shown.bars.push_back(bar);
            bar = {{right, top, 0, shown.box.height}, notesDrawn_, notesDrawn_};
        };
        for (std::size_t c = range.begin; c < range.end; ++c) {
            const Column& column = columns_[c];
            const double x = lineLeft_ + column.x;
            switch (column.kind) {
            case Column::Kind::Head:
                drawHead(s, column, x);
                ++notesDrawn_;
                break;
            case Column::Kind::FurtherBeat:
                drawFurtherBeat(system, column, x);
                break;
            case Column::Kind::Fault:
                drawFault(system, column, x);
                break;
            case Column::Kind::BarLine:
                drawBarLine(system, column, barLineX(range, c));
                endBar(barLineX(range, c));
                break;
            case Column::Kind::FinalBarLine:
                drawFinalBarLine(system, column, x + column.width);
                endBar(x + column.width);
                break;
            }
        }
        // A line broken inside a bar ends with the part of it that stands there.
        if (range.end > range.begin && !columns_[range.end - 1].isBarLine())
            endBar(lineLeft_ + columns_[range.end - 1].x + columns_[range.end - 1].width);
        // Relies on the system having at least one column, which gives it at least one bar.
        shown.box.width = shown.bars.back().box.right() - lineLeft_;
    }

    // Halfway between the ink before and the next column; at the end of a line, ending with the line.
    double barLineX(const SystemRange& range, std::size_t c) const {
        // The stroke is centred on the x returned, so half its thickness is taken off to end it
        // exactly at the line's right edge.
        if (c + 1 == range.end)
            return lineLeft_ + lineWidth_ - em(ThinLine) / 2;
        // When the bar line is the system's first column, this falls on the bar line itself and
        // inkEnd ignores it.
        const Column& before = columns_[c - (c > range.begin ? 1 : 0)];
        // The ink of a head is known only once drawHead has run, which holds here because columns
        // are drawn in order. With ink ending at 100 and the next column at 110, the line stands
        // at 105.
        const double inkEnd = c > range.begin ? lineLeft_ + before.x + inkWidthOf(before) : lineLeft_;
        return (inkEnd + lineLeft_ + columns_[c + 1].x) / 2;
    }

    double inkWidthOf(const Column& column) const {
        switch (column.kind) {
        case Column::Kind::Head:
            // inkRight is a place on the page; taking off the column's own place leaves a width
            // that includes a sharp before the digit and a dot after it.
            return heads_[static_cast<std::size_t>(column.item)].inkRight - lineLeft_ - column.x;
        case Column::Kind::FurtherBeat:
            return em(DigitWidth);
        default:
            return column.width;
        }
    }

    // Without a mark of its own the glyph gets the note's token, since glyphAt passes over a glyph
    // whose source is empty.
    static SourceSpan sourceOf(const MusicNote& note, const SourceSpan& mark) {
        return mark.empty() ? note.token : mark;
    }

    // Draws a digit with its marks and stores in heads_ what later steps need. ink grows round the
    // digit, sharp and dots; top climbs with the marks above the digit. The high dot has to come
    // before the wedge, which is placed from top.
    void drawHead(std::size_t s, const Column& column, double x) {
        const SystemPlace& system = systems_[s];
        const int index = column.item;
        const MusicNote& note = music_.notes[static_cast<std::size_t>(index)];
        const WrittenValue written = writtenValue(note);
        const double digitX = x + digitOffsetIn(column, music_);
        const Box digit{digitX, system.baseline - em(DigitHeight), em(DigitWidth), em(DigitHeight)};
        HeadPlace& head = heads_[static_cast<std::size_t>(index)];
        head = {s, digit, digit, digit.y, digit.right()};
        // The right and bottom edges are taken before x and y move, because the width and height
        // are then measured anew from the moved corner.
        const auto grow = [&head](const Box& box) {
            const double right = std::max(head.ink.right(), box.right());
            const double bottom = std::max(head.ink.bottom(), box.bottom());
            head.ink.x = std::min(head.ink.x, box.x);
            head.ink.y = std::min(head.ink.y, box.y);
            head.ink.width = right - head.ink.x;
            head.ink.height = bottom - head.ink.y;
        };

        addDigit(system.page, digit, note.degree(), index, note.token);
        if (note.sharp()) {
            const double height = em(SharpSize * DigitHeight);
            // digitOffsetIn has already shifted the digit by SharpWidth, so the sharp begins at
            // the column's left edge.
            const Box box{digitX - em(SharpWidth), system.baseline - em(SharpRaise) - height, em(SharpWidth),
                          height};
            Glyph& sharp = add(system.page, GlyphKind::Sharp, box, index, note.sharpMark);
            sharp.text = "♯";
            sharp.fontSize = SharpSize * DigitSize;
            grow(box);
        }
        if (note.octave() > 0) {
            const Box dot = centredDot(
                digit.centreX(), digit.y - em(HighDotAbove) - em(OctaveDotDiameter) / 2, OctaveDotDiameter);
            add(system.page, GlyphKind::OctaveDot, dot, index, note.token);
            head.top = dot.y;
            grow(dot);
        }
        if (note.octave() < 0) {
            // The depth of the lowest underline, which the low dot must clear. Two lines reach
            // 0.16 + 0.17 + 0.065 = 0.395 em below the baseline, and the dot begins 0.12 em
            // further down, at 0.515.
            const double lines =
                written.underlines > 0
                    ? UnderlineBelow + (written.underlines - 1) * UnderlineSpacing + LineThickness
                    : 0;
            const Box dot = centredDot(digit.centreX(),
                                       system.baseline + em(lines + LowDotBelow) + em(OctaveDotDiameter) / 2,
                                       OctaveDotDiameter);
            add(system.page, GlyphKind::OctaveDot, dot, index, note.token);
            grow(dot);
        }
        if (written.augmentationDot) {
            const Box dot = centredDot(digit.right() + em(AugmentationGap) + em(AugmentationDotDiameter) / 2,
                                       system.baseline - em(DigitHeight) / 2, AugmentationDotDiameter);
            add(system.page, GlyphKind::AugmentationDot, dot, index, sourceOf(note, note.dotMark));
            // Underlines and bar lines go by inkRight, so an underline runs on beneath the dot.
            head.inkRight = dot.right();
            grow(dot);
        }
        // The wedge raises top, so that an arc arriving from a legato note before it passes above,
        // but it is not counted in ink.
        if (note.articulation() == Staccato) {
            const Box wedge{digit.centreX() - em(WedgeWidth) / 2, head.top - em(WedgeAbove) - em(WedgeHeight),
                            em(WedgeWidth), em(WedgeHeight)};
            add(system.page, GlyphKind::StaccatoWedge, wedge, index, note.articulationMark);
            head.top = wedge.y;
        }
    }

    static Box centredDot(double centreX, double centreY, double diameter) {
        return {centreX - em(diameter) / 2, centreY - em(diameter) / 2, em(diameter), em(diameter)};
    }

    // A dash after a note, a further 0 after a rest, where the beat's digit would stand.
    void drawFurtherBeat(const SystemPlace& system, const Column& column, double x) {
        const MusicNote& note = music_.notes[static_cast<std::size_t>(column.item)];
        const SourceSpan& source = furtherBeatSource(note, column.beat);
        if (note.isRest()) {
            addDigit(system.page, {x, system.baseline - em(DigitHeight), em(DigitWidth), em(DigitHeight)},
                     RestDegree, column.item, source);
            return;
        }
        const double thickness = em(DashThickness);
        // The dash is longer than a digit is wide, so centring it on the digit's place starts it
        // 0.04 em to the left of x.
        add(system.page, GlyphKind::Dash,
            {x + (em(DigitWidth) - em(DashLength)) / 2, system.baseline - em(DigitHeight) / 2 - thickness / 2,
             em(DashLength), thickness},
            column.item, source);
    }

    void drawFault(const SystemPlace& system, const Column& column, double x) {
        const FaultyToken& fault = music_.faults[static_cast<std::size_t>(column.item)];
        const double height = em(FaultSize * DigitHeight);
        Glyph& glyph = add(system.page, GlyphKind::FaultyToken,
                           {x, system.baseline - height, column.width - em(GapAfterFault), height}, NoNote,
                           fault.source());
        // An empty token is shown as a comma, for which faultWidth allows one character; a cut one
        // ends in an ellipsis, for which it allows one em.
        glyph.text = fault.error.token.empty() ? "," : fault.error.token + (fault.error.tokenCut ? "…" : "");
        glyph.fontSize = FaultSize * DigitSize;
        glyph.align = TextAlign::Left;
        glyph.faulty = true;
    }

    Box barLineBox(const SystemPlace& system, double x, double thickness) const {
        const double top = system.baseline - em(DigitHeight + BarLineOverhang);
        return {x - thickness / 2, top, thickness, system.baseline + em(BarLineOverhang) - top};
    }

    SourceSpan textBarSource(const Column& column) const {
        // A line drawn by the meter has no place in the text and gets an empty source, so glyphAt
        // does not find it.
        return column.item >= 0 ? music_.barLines[static_cast<std::size_t>(column.item)].source
                                : SourceSpan{};
    }

    void drawBarLine(const SystemPlace& system, const Column& column, double x) {
        add(system.page, GlyphKind::BarLine, barLineBox(system, x, em(ThinLine)), NoNote,
            textBarSource(column));
    }

    // A thin line and a thick one, the thick one ending at right.
    void drawFinalBarLine(const SystemPlace& system, const Column& column, double right) {
        // Only the top and height are taken from barLineBox. The width is set to twice the thick
        // line, 0.4 em, to hold both lines and the space between them.
        Box box = barLineBox(system, right, 0);
        box.width = 2 * em(ThickLine);
        box.x = right - box.width;
        add(system.page, GlyphKind::FinalBarLine, box, NoNote, textBarSource(column));
    }

    // The notes of a group share the eighth line; runs of sixteenths in it share the second line too.
    void drawUnderlines(const BeamGroup& group) {
        drawLineRuns(group, 1);
        drawLineRuns(group, 2);
    }

    // A line at depth under each run of notes of the group that have that many lines and stand on one
    // system.
    void drawLineRuns(const BeamGroup& group, int depth) {
        // first is the note that opened the current run, or -1 between runs. The loop goes one
        // past the group, where member is false, so that a run reaching the group's end is drawn
        // too. For an eighth, two sixteenths and an eighth numbered 4 to 7, depth 1 gives one line
        // from 4 to 7 and depth 2 one from 5 to 6.
        int first = -1;
        for (int note = group.first; note <= group.last + 1; ++note) {
            const bool member =
                note <= group.last &&
                writtenValue(music_.notes[static_cast<std::size_t>(note)]).underlines >= depth;
            const bool sameSystem = first >= 0 && member &&
                                    heads_[static_cast<std::size_t>(note)].system ==
                                        heads_[static_cast<std::size_t>(first)].system;
            // A run also ends where the next note stands on another system; that note then opens a
            // new run in the same step, because first is -1 again.
            if (first >= 0 && !sameSystem) {
                drawLine(first, note - 1, depth);
                first = -1;
            }
            if (member && first < 0)
                first = note;
        }
    }

    void drawLine(int first, int last, int depth) {
        const HeadPlace& from = heads_[static_cast<std::size_t>(first)];
        const HeadPlace& to = heads_[static_cast<std::size_t>(last)];
        const SystemPlace& system = systems_[from.system];
        const double y = system.baseline + em(UnderlineBelow + (depth - 1) * UnderlineSpacing);
        add(system.page, GlyphKind::Underline,
            {from.digit.x, y, to.inkRight - from.digit.x, em(LineThickness)}, first,
            music_.notes[static_cast<std::size_t>(first)].token)
            .lastNote = last;
    }

    // From the note to the next, above both; cut in two where a system ends between them.
    void drawArc(int note) {
        const MusicNote& from = music_.notes[static_cast<std::size_t>(note)];
        const HeadPlace& start = heads_[static_cast<std::size_t>(note)];
        // The last note has no next one to reach, so its arc names the note itself at both ends
        // and stays open on the right.
        if (static_cast<std::size_t>(note) + 1 == heads_.size()) {
            addArc(start.system, start.digit.centreX(), start.digit.centreX() + em(OpenArcLength), start.top,
                   note, note, from, false, true);
            return;
        }
        const HeadPlace& end = heads_[static_cast<std::size_t>(note) + 1];
        const double x1 = start.digit.centreX() + em(ArcInset);
        const double x2 = end.digit.centreX() - em(ArcInset);
        if (start.system == end.system) {
            // With y growing downwards the smaller top is the higher one, so the arc clears both
            // notes.
            addArc(start.system, x1, x2, std::min(start.top, end.top), note, note + 1, from, false, false);
            return;
        }
        // The second half begins a little before its note, as the first half ran on past its own.
        addArc(start.system, x1, lineLeft_ + lineWidth_, start.top, note, note + 1, from, false, true);
        addArc(end.system, x2 - em(OpenArcLength), x2, end.top, note, note + 1, from, true, false);
    }

    void addArc(std::size_t s, double x1, double x2, double top, int note, int lastNote,
                const MusicNote& from, bool openStart, bool openEnd) {
        const double bottom = top - em(ArcAbove);
        // x2 - x1 is already in points, so only the other terms go through em. An arc 100 points
        // long is 3.9 + 4 = 7.9 points high, and from 146.25 points on the height stays at 9.75,
        // the most that SystemRise leaves room for.
        const double height = std::min(em(ArcHeight) + ArcRise * (x2 - x1), em(MostArcHeight));
        Glyph& arc = add(systems_[s].page, GlyphKind::Arc, {x1, bottom - height, x2 - x1, height}, note,
                         from.articulationMark);
        arc.lastNote = lastNote;
        arc.openStart = openStart;
        arc.openEnd = openEnd;
    }

    void addText(std::size_t page, std::string text, double x, double baseline, double width, double size,
                 TextAlign align) {
        // The box is the room the text is aligned in, not the measured text: centred and
        // right-aligned texts are given the whole line, left-aligned ones a width of 0.
        Glyph& glyph = add(page, GlyphKind::Text, {x, baseline - size, width, size}, NoNote, {});
        glyph.text = std::move(text);
        glyph.fontSize = size;
        glyph.align = align;
    }

    // The title centred; below it the key and the meter at the left, the speed at the right.
    void drawHeader() {
        if (!settings_.title.empty())
            addText(0, settings_.title, lineLeft_, Margin + TitleBaseline, lineWidth_, TitleSize,
                    TextAlign::Centre);
        const double baseline = Margin + HeaderBaseline;
        addText(0, "1=" + keyName(settings_.key), lineLeft_, baseline, 0, HeaderSize, TextAlign::Left);
        // Nothing is written when the bars agree on no meter. Otherwise it begins 4.5 * 12 = 54
        // points to the right of the key.
        if (layout_.meter)
            addText(0, layout_.meter->text(), lineLeft_ + 4.5 * HeaderSize, baseline, 0, HeaderSize,
                    TextAlign::Left);
        addText(0, "♩=" + std::to_string(settings_.speed), lineLeft_, baseline, lineWidth_, HeaderSize,
                TextAlign::Right);
    }

    void drawPageNumbers() {
        // A score of one page goes without a number.
        if (layout_.pages.size() < 2)
            return;
        for (std::size_t page = 0; page < layout_.pages.size(); ++page)
            addText(page, std::to_string(page + 1), lineLeft_, layout_.page.height - Margin / 2, lineWidth_,
                    PageNumberSize, TextAlign::Centre);
    }

    const TuneMusic& music_;
    const ScoreSettings& settings_;
    ScoreLayout layout_;
    double lineLeft_ = 0;
    double lineWidth_ = 0;
    std::vector<Column> columns_;
    std::vector<SystemPlace> systems_;
    std::vector<HeadPlace> heads_;
    // Counts over all systems, so it is also the index of the next note to draw.
    int notesDrawn_ = 0;
};

double distanceToCentre(const Box& box, double x, double y) {
    return std::hypot(box.centreX() - x, box.centreY() - y);
}

// Text and underlines do not answer to pointing, nor does a glyph that stands for nothing in the
// text.
bool isPointable(const Glyph& glyph) {
    return glyph.kind != GlyphKind::Text && glyph.kind != GlyphKind::Underline && !glyph.source.empty();
}

} // namespace

ScoreLayout layoutScore(const TuneMusic& music, const ScoreSettings& settings) {
    return LayoutBuilder(music, settings).build();
}

std::optional<NotePlace> placeOfNote(const ScoreLayout& layout, int note) {
    if (note < 0 || static_cast<std::size_t>(note) >= layout.notePlaces.size())
        return std::nullopt;
    return layout.notePlaces[static_cast<std::size_t>(note)];
}

// Looks among the pointable glyphs whose boxes hold the point, with the margin allowed. A digit
// wins over any other kind whatever the distance: one whose centre is 5 points away beats an
// octave dot 1 point away. Between two digits, or two glyphs of other kinds, the nearer centre
// wins, and the earlier glyph when they are equally near. The result is null when nothing is hit,
// and otherwise points into the page, so it must not outlive the page's glyphs.
const Glyph* glyphAt(const ScorePage& page, double x, double y, double margin) {
    const Glyph* nearest = nullptr;
    for (const Glyph& glyph : page.glyphs) {
        if (!isPointable(glyph) || !glyph.box.contains(x, y, margin))
            continue;
        const bool digitOverOther =
            nearest && glyph.kind == GlyphKind::Digit && nearest->kind != GlyphKind::Digit;
        const bool otherOverDigit =
            nearest && glyph.kind != GlyphKind::Digit && nearest->kind == GlyphKind::Digit;
        if (!nearest || digitOverOther ||
            (!otherOverDigit && distanceToCentre(glyph.box, x, y) < distanceToCentre(nearest->box, x, y)))
            nearest = &glyph;
    }
    return nearest;
}

} // namespace kelvane::score
