#include "kelvane/score/ScoreFiles.h"

#include "kelvane/score/ScoreDrawing.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

namespace kelvane::score {
namespace {

struct SurfaceDestroy {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using SurfacePointer = std::unique_ptr<cairo_surface_t, SurfaceDestroy>;

struct ContextDestroy {
    void operator()(cairo_t* cairo) const { cairo_destroy(cairo); }
};
using ContextPointer = std::unique_ptr<cairo_t, ContextDestroy>;

// Cairo hands the file over piece by piece; a sink that fails ends the writing with a write error.
cairo_status_t writeToSink(void* closure, const unsigned char* data, unsigned int length) {
    const ByteSink& sink = *static_cast<const ByteSink*>(closure);
    return sink(data, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

std::optional<std::string> problemOf(cairo_status_t status) {
    if (status == CAIRO_STATUS_SUCCESS)
        return std::nullopt;
    if (status == CAIRO_STATUS_WRITE_ERROR)
        return "write error";
    return cairo_status_to_string(status);
}

// Draws the pages onto the surface, one a page, and finishes it: every byte has gone to the sink.
std::optional<std::string> drawAndFinish(cairo_surface_t* surface, const ScoreLayout& layout,
                                         std::size_t first, std::size_t end) {
    const ContextPointer cairo(cairo_create(surface));
    for (std::size_t page = first; page < end; ++page) {
        drawPage(cairo.get(), layout.pages[page]);
        cairo_show_page(cairo.get());
    }
    const cairo_status_t drawn = cairo_status(cairo.get());
    cairo_surface_finish(surface);
    if (drawn != CAIRO_STATUS_SUCCESS)
        return problemOf(drawn);
    return problemOf(cairo_surface_status(surface));
}

std::string lowered(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

} // namespace

std::optional<ImageFormat> imageFormatOfName(std::string_view fileName) {
    const std::size_t dot = fileName.rfind('.');
    const std::size_t slash = fileName.rfind('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return std::nullopt;
    const std::string extension = lowered(fileName.substr(dot + 1));
    if (extension == "pdf")
        return ImageFormat::Pdf;
    if (extension == "svg")
        return ImageFormat::Svg;
    if (extension == "png")
        return ImageFormat::Png;
    return std::nullopt;
}

std::string pageFileName(std::string_view fileName, ImageFormat format, std::size_t page, std::size_t pages) {
    if (format == ImageFormat::Pdf || pages < 2)
        return std::string(fileName);
    const std::size_t dot = fileName.rfind('.');
    return std::string(fileName.substr(0, dot)) + "-" + std::to_string(page + 1) +
           std::string(fileName.substr(dot));
}

std::optional<std::string> writePdf(const ScoreLayout& layout, const std::string& title,
                                    const ByteSink& sink) {
    const SurfacePointer surface(cairo_pdf_surface_create_for_stream(
        writeToSink, const_cast<ByteSink*>(&sink), layout.page.width, layout.page.height));
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "Kelvane");
    return drawAndFinish(surface.get(), layout, 0, layout.pages.size());
}

std::optional<std::string> writeSvg(const ScoreLayout& layout, std::size_t page, const ByteSink& sink) {
    const SurfacePointer surface(cairo_svg_surface_create_for_stream(
        writeToSink, const_cast<ByteSink*>(&sink), layout.page.width, layout.page.height));
    cairo_svg_surface_restrict_to_version(surface.get(), CAIRO_SVG_VERSION_1_1);
    // Sized in points, as the page is, rather than in pixels of no stated size.
    cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_PT);
    return drawAndFinish(surface.get(), layout, page, page + 1);
}

std::optional<std::string> writePng(const ScoreLayout& layout, std::size_t page, PngResolution resolution,
                                    const ByteSink& sink) {
    const double scale = resolution.dpi / 72;
    const SurfacePointer surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(std::ceil(layout.page.width * scale)),
                                   static_cast<int>(std::ceil(layout.page.height * scale))));
    if (const std::optional<std::string> problem = problemOf(cairo_surface_status(surface.get())))
        return problem;
    const ContextPointer cairo(cairo_create(surface.get()));
    cairo_set_source_rgb(cairo.get(), 1, 1, 1);
    cairo_paint(cairo.get());
    cairo_scale(cairo.get(), scale, scale);
    drawPage(cairo.get(), layout.pages[page]);
    if (const std::optional<std::string> problem = problemOf(cairo_status(cairo.get())))
        return problem;
    cairo_surface_flush(surface.get());
    return problemOf(
        cairo_surface_write_to_png_stream(surface.get(), writeToSink, const_cast<ByteSink*>(&sink)));
}

} // namespace kelvane::score
