// The columns broken into systems at bar lines and justified to the line's width.
#pragma once

#include "Columns.h"

#include <cstddef>
#include <vector>

namespace kelvane::score {

struct SystemRange {
    std::size_t begin = 0; // columns begin to end
    std::size_t end = 0;
};

// Breaks after bar lines; a bar too long for a line of its own breaks before a beat, or anywhere. Every
// system but the last is stretched to lineWidth; the columns get their x in their system.
std::vector<SystemRange> breakIntoSystems(std::vector<Column>& columns, double lineWidth);

} // namespace kelvane::score
