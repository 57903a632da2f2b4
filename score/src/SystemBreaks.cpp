#include "SystemBreaks.h"

namespace kelvane::score {
namespace {

// Where the system that begins at begin is best broken before column next, which does not fit: after
// its last bar line, else before its last beat, else just before next.
std::size_t breakBefore(const std::vector<Column>& columns, std::size_t begin, std::size_t next) {
    for (std::size_t c = next; c > begin + 1; --c)
        if (columns[c - 1].isBarLine())
            return c;
    for (std::size_t c = next; c > begin + 1; --c)
        if (columns[c - 1].beatStart)
            return c - 1;
    return next;
}

double widthOf(const std::vector<Column>& columns, const SystemRange& system) {
    double width = 0;
    for (std::size_t c = system.begin; c < system.end; ++c)
        width += columns[c].width;
    return width;
}

// Bar lines keep their room; the rest share what the line has over.
void justify(std::vector<Column>& columns, const SystemRange& system, double lineWidth) {
    double flexible = 0, fixed = 0;
    for (std::size_t c = system.begin; c < system.end; ++c)
        (columns[c].isBarLine() ? fixed : flexible) += columns[c].width;
    if (flexible <= 0)
        return;
    const double scale = (lineWidth - fixed) / flexible;
    for (std::size_t c = system.begin; c < system.end; ++c)
        if (!columns[c].isBarLine())
            columns[c].width *= scale;
}

void placeColumns(std::vector<Column>& columns, const SystemRange& system) {
    double x = 0;
    for (std::size_t c = system.begin; c < system.end; ++c) {
        columns[c].x = x;
        x += columns[c].width;
    }
}

} // namespace

std::vector<SystemRange> breakIntoSystems(std::vector<Column>& columns, double lineWidth) {
    std::vector<SystemRange> systems;
    std::size_t begin = 0;
    double width = 0;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        // A bar line may stand in the margin rather than begin a line. What a break carries over to the
        // next line may still not leave room for the column: it breaks again.
        while (c > begin && !columns[c].isBarLine() && width + columns[c].width > lineWidth) {
            const std::size_t end = breakBefore(columns, begin, c);
            systems.push_back({begin, end});
            begin = end;
            width = 0;
            for (std::size_t carried = begin; carried < c; ++carried)
                width += columns[carried].width;
        }
        width += columns[c].width;
    }
    if (begin < columns.size())
        systems.push_back({begin, columns.size()});
    for (std::size_t s = 0; s < systems.size(); ++s) {
        // The last is left short, unless a bar line at its end runs past the line.
        if (s + 1 < systems.size() || widthOf(columns, systems[s]) > lineWidth)
            justify(columns, systems[s], lineWidth);
        placeColumns(columns, systems[s]);
    }
    return systems;
}

} // namespace kelvane::score
