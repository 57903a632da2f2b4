#include "kelvane/score/ScoreDrawing.h"

#include <pango/pangocairo.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace kelvane::score {
namespace {

struct Colour {
    double red, green, blue;
};
constexpr Colour Ink{0, 0, 0};
constexpr Colour FaultRed{0.85, 0, 0};

struct GObjectUnref {
    void operator()(void* object) const { g_object_unref(object); }
};
using LayoutPointer = std::unique_ptr<PangoLayout, GObjectUnref>;

// Shaped text kept for the page: a score shows the same few digits thousands of times.
class TextShapes {
public:
    explicit TextShapes(cairo_t* cairo) : cairo_(cairo) {}

    PangoLayout* shape(const std::string& text, double size) {
        auto [found, isNew] = shapes_.try_emplace({text, size});
        if (isNew) {
            found->second.reset(pango_cairo_create_layout(cairo_));
            PangoFontDescription* font = pango_font_description_from_string(ScoreFontFamily);
            // In page units, whatever the resolution the context is drawn at.
            pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
            pango_layout_set_font_description(found->second.get(), font);
            pango_font_description_free(font);
            pango_layout_set_text(found->second.get(), text.data(), static_cast<int>(text.size()));
        }
        return found->second.get();
    }

private:
    cairo_t* cairo_;
    std::map<std::pair<std::string, double>, LayoutPointer> shapes_;
};

void fillBox(cairo_t* cairo, const Box& box) {
    cairo_rectangle(cairo, box.x, box.y, box.width, box.height);
    cairo_fill(cairo);
}

void fillDot(cairo_t* cairo, const Box& box) {
    cairo_new_sub_path(cairo);
    cairo_arc(cairo, box.centreX(), box.centreY(), box.width / 2, 0, 2 * G_PI);
    cairo_fill(cairo);
}

// A slur as engravers draw it: a crescent, thickest in the middle, from the box's bottom corners up to
// its top edge. An open end is an arc running on past the box, cut at its edge before it comes down.
void fillArc(cairo_t* cairo, const Glyph& arc) {
    constexpr double RunOn = 0.3; // of the box's width
    const Box& box = arc.box;
    double left = box.x, width = box.width;
    if (arc.openStart)
        left -= RunOn * box.width;
    width += (arc.openStart + arc.openEnd) * RunOn * box.width;
    cairo_save(cairo);
    cairo_rectangle(cairo, box.x, box.y - box.height, box.width, 3 * box.height);
    cairo_clip(cairo);
    const double bottom = box.bottom();
    const double thickness = box.height * 0.22;
    // A cubic with both inner control points at height c peaks at (bottom + 3c) / 4.
    const double outer = (4 * box.y - bottom) / 3;
    const double inner = (4 * (box.y + thickness) - bottom) / 3;
    cairo_move_to(cairo, left, bottom);
    cairo_curve_to(cairo, left + width / 4, outer, left + width * 3 / 4, outer, left + width, bottom);
    cairo_curve_to(cairo, left + width * 3 / 4, inner, left + width / 4, inner, left, bottom);
    cairo_close_path(cairo);
    cairo_fill(cairo);
    cairo_restore(cairo);
}

void fillWedge(cairo_t* cairo, const Box& box) {
    cairo_move_to(cairo, box.x, box.y);
    cairo_line_to(cairo, box.right(), box.y);
    cairo_line_to(cairo, box.centreX(), box.bottom());
    cairo_close_path(cairo);
    cairo_fill(cairo);
}

// A thin line an eighth of the box wide at its left, a thick one half of it at its right.
void fillFinalBarLine(cairo_t* cairo, const Box& box) {
    fillBox(cairo, {box.x, box.y, box.width / 8, box.height});
    fillBox(cairo, {box.x + box.width / 2, box.y, box.width / 2, box.height});
}

// The text's baseline on the box's bottom edge, placed in the box as the glyph aligns it.
void showText(cairo_t* cairo, TextShapes& shapes, const Glyph& glyph) {
    PangoLayout* layout = shapes.shape(glyph.text, glyph.fontSize);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    const double width = static_cast<double>(logical.width) / PANGO_SCALE;
    const double baseline = static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE;
    double x = glyph.box.x;
    if (glyph.align == TextAlign::Centre)
        x = glyph.box.centreX() - width / 2;
    else if (glyph.align == TextAlign::Right)
        x = glyph.box.right() - width;
    cairo_move_to(cairo, x, glyph.box.bottom() - baseline);
    pango_cairo_show_layout(cairo, layout);
}

void drawGlyph(cairo_t* cairo, TextShapes& shapes, const Glyph& glyph) {
    const Colour colour = glyph.faulty ? FaultRed : Ink;
    cairo_set_source_rgb(cairo, colour.red, colour.green, colour.blue);
    switch (glyph.kind) {
    case GlyphKind::Digit:
    case GlyphKind::Sharp:
    case GlyphKind::Text:
    case GlyphKind::FaultyToken:
        showText(cairo, shapes, glyph);
        break;
    case GlyphKind::OctaveDot:
    case GlyphKind::AugmentationDot:
        fillDot(cairo, glyph.box);
        break;
    case GlyphKind::Underline:
    case GlyphKind::Dash:
    case GlyphKind::BarLine:
        fillBox(cairo, glyph.box);
        break;
    case GlyphKind::Arc:
        fillArc(cairo, glyph);
        break;
    case GlyphKind::StaccatoWedge:
        fillWedge(cairo, glyph.box);
        break;
    case GlyphKind::FinalBarLine:
        fillFinalBarLine(cairo, glyph.box);
        break;
    }
}

} // namespace

void drawPage(cairo_t* cairo, const ScorePage& page) {
    cairo_save(cairo);
    TextShapes shapes(cairo);
    for (const Glyph& glyph : page.glyphs)
        drawGlyph(cairo, shapes, glyph);
    cairo_restore(cairo);
}

} // namespace kelvane::score
