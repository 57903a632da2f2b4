#include "PrintedScore.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace kelvane::score::testing {
namespace {

// A system is the row of glyphs standing on one baseline of one page.
using RowKey = std::pair<std::size_t, long>;

bool standsInRow(GlyphKind kind) {
    switch (kind) {
    case GlyphKind::Digit:
    case GlyphKind::Sharp:
    case GlyphKind::AugmentationDot:
    case GlyphKind::Dash:
    case GlyphKind::BarLine:
    case GlyphKind::FinalBarLine:
    case GlyphKind::FaultyToken:
        return true;
    default:
        return false;
    }
}

// Digits stand on the baseline; the others belong to the nearest baseline of their page.
std::vector<double> baselinesOf(const ScorePage& page) {
    std::vector<double> baselines;
    for (const Glyph& glyph : page.glyphs)
        if (glyph.kind == GlyphKind::Digit || glyph.kind == GlyphKind::FaultyToken)
            if (std::ranges::none_of(baselines,
                                     [&](double b) { return std::abs(b - glyph.box.bottom()) < 1; }))
                baselines.push_back(glyph.box.bottom());
    std::ranges::sort(baselines);
    return baselines;
}

std::string wordOf(const Glyph& glyph) {
    switch (glyph.kind) {
    case GlyphKind::Digit:
        return glyph.text;
    case GlyphKind::Sharp:
        return "♯";
    case GlyphKind::AugmentationDot:
        return "·";
    case GlyphKind::Dash:
        return "–";
    case GlyphKind::BarLine:
        return "|";
    case GlyphKind::FinalBarLine:
        return "‖";
    case GlyphKind::FaultyToken:
        return "[" + glyph.text + "]";
    default:
        return "?";
    }
}

std::string nameOf(GlyphKind kind) {
    switch (kind) {
    case GlyphKind::StaccatoWedge:
        return "wedge";
    case GlyphKind::OctaveDot:
        return "dot";
    case GlyphKind::Sharp:
        return "sharp";
    case GlyphKind::Digit:
        return "digit";
    case GlyphKind::AugmentationDot:
        return "aug";
    case GlyphKind::Underline:
        return "line";
    case GlyphKind::Dash:
        return "dash";
    default:
        return "other";
    }
}

} // namespace

std::string readRows(const ScoreLayout& layout) {
    std::string read;
    for (std::size_t p = 0; p < layout.pages.size(); ++p) {
        const ScorePage& page = layout.pages[p];
        const std::vector<double> baselines = baselinesOf(page);
        for (const double baseline : baselines) {
            std::vector<const Glyph*> row;
            for (const Glyph& glyph : page.glyphs) {
                if (!standsInRow(glyph.kind))
                    continue;
                const double* nearest = &*std::ranges::min_element(
                    baselines, {}, [&](double b) { return std::abs(b - glyph.box.centreY()); });
                if (*nearest == baseline)
                    row.push_back(&glyph);
            }
            std::ranges::sort(row, {}, [](const Glyph* g) { return g->box.x; });
            if (!read.empty())
                read += " / ";
            std::string line;
            for (std::size_t i = 0; i < row.size(); ++i) {
                const bool joined = (i > 0 && row[i - 1]->kind == GlyphKind::Sharp) ||
                                    row[i]->kind == GlyphKind::AugmentationDot;
                if (i > 0 && !joined)
                    line += " ";
                line += wordOf(*row[i]);
            }
            read += line;
        }
    }
    return read;
}

std::vector<std::string> stackOf(const ScoreLayout& layout, int note) {
    std::vector<const Glyph*> stack;
    for (const ScorePage& page : layout.pages)
        for (const Glyph& glyph : page.glyphs) {
            const bool ownsIt = glyph.note == note || (glyph.kind == GlyphKind::Underline &&
                                                       glyph.note <= note && note <= glyph.lastNote);
            if (ownsIt && glyph.kind != GlyphKind::Arc && glyph.kind != GlyphKind::Dash &&
                !(glyph.kind == GlyphKind::Digit &&
                  glyph.source.offset != digitOf(layout, note)->source.offset))
                stack.push_back(&glyph);
        }
    std::ranges::stable_sort(stack, {}, [](const Glyph* g) { return g->box.centreY(); });
    std::vector<std::string> names;
    for (const Glyph* glyph : stack)
        names.push_back(nameOf(glyph->kind));
    return names;
}

std::vector<std::string> linesAt(const ScoreLayout& layout, int depth) {
    std::vector<std::tuple<std::size_t, long, double, std::string>> found; // page, height, x, notes
    for (std::size_t p = 0; p < layout.pages.size(); ++p) {
        const std::vector<Glyph>& glyphs = layout.pages[p].glyphs;
        for (const Glyph& line : glyphs) {
            if (line.kind != GlyphKind::Underline)
                continue;
            // Its depth: one more than the lines standing higher under the same digit row.
            const double baseline = digitOf(layout, line.note)->box.bottom();
            std::vector<long> higher;
            for (const Glyph& other : glyphs)
                if (other.kind == GlyphKind::Underline && other.box.y > baseline &&
                    other.box.y < line.box.y - 0.5 &&
                    std::ranges::find(higher, std::lround(other.box.y)) == higher.end())
                    higher.push_back(std::lround(other.box.y));
            if (static_cast<int>(higher.size()) + 1 == depth)
                found.emplace_back(p, std::lround(line.box.y), line.box.x,
                                   std::to_string(line.note) + "-" + std::to_string(line.lastNote));
        }
    }
    std::ranges::sort(found);
    std::vector<std::string> lines;
    for (const auto& line : found)
        lines.push_back(std::get<3>(line));
    return lines;
}

std::vector<std::string> arcs(const ScoreLayout& layout) {
    std::vector<std::string> found;
    for (const Glyph* arc : glyphsOf(layout, GlyphKind::Arc))
        found.push_back(std::string(arc->openStart ? "(" : "") + std::to_string(arc->note) + "-" +
                        std::to_string(arc->lastNote) + (arc->openEnd ? ")" : ""));
    return found;
}

std::vector<const Glyph*> glyphsOf(const ScoreLayout& layout, GlyphKind kind) {
    std::vector<const Glyph*> found;
    for (const ScorePage& page : layout.pages)
        for (const Glyph& glyph : page.glyphs)
            if (glyph.kind == kind)
                found.push_back(&glyph);
    return found;
}

const Glyph* digitOf(const ScoreLayout& layout, int note) {
    for (const ScorePage& page : layout.pages)
        for (const Glyph& glyph : page.glyphs)
            if (glyph.kind == GlyphKind::Digit && glyph.note == note)
                return &glyph;
    return nullptr;
}

} // namespace kelvane::score::testing
