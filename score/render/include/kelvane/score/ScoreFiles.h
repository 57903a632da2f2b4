// A laid-out score written as PDF (every page), SVG or PNG (one page each).
#pragma once

#include "kelvane/score/ScoreLayout.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kelvane::score {

enum class ImageFormat { Pdf, Svg, Png };

// The format a file name asks for by its extension, .pdf, .svg or .png in any case; nothing for another.
std::optional<ImageFormat> imageFormatOfName(std::string_view fileName);

// The file a page goes to: the name itself for a score of one page or a PDF, otherwise the name with the
// page's number from 1 before its extension ("song.png" → "song-2.png").
std::string pageFileName(std::string_view fileName, ImageFormat format, std::size_t page, std::size_t pages);

// Takes the bytes of a file as they are made; false when they could not be kept, which ends the writing.
using ByteSink = std::function<bool(const unsigned char* bytes, std::size_t size)>;

struct PngResolution {
    static constexpr double MinDpi = 10;
    static constexpr double MaxDpi = 1200;
    double dpi = 150;
};

// Each gives nothing when done, or the reason it failed. A failure of the sink is "write error"; the
// writer of the sink knows the better reason.
std::optional<std::string> writePdf(const ScoreLayout& layout, const std::string& title,
                                    const ByteSink& sink);
std::optional<std::string> writeSvg(const ScoreLayout& layout, std::size_t page, const ByteSink& sink);
std::optional<std::string> writePng(const ScoreLayout& layout, std::size_t page, PngResolution resolution,
                                    const ByteSink& sink);

} // namespace kelvane::score
