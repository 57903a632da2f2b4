#include "kelvane/board/PinTrace.h"

#include <optional>
#include <sstream>
#include <stdexcept>

namespace kelvane::board {
namespace {

double unitSeconds(const std::string& unit) {
    static const std::pair<const char*, double> units[] = {{"fs", 1e-15}, {"ps", 1e-12}, {"ns", 1e-9},
                                                           {"us", 1e-6},  {"ms", 1e-3},  {"s", 1}};
    for (const auto& [name, seconds] : units)
        if (unit.ends_with(name))
            return seconds * std::stod(unit.substr(0, unit.size() - std::char_traits<char>::length(name)));
    throw std::runtime_error("unknown VCD time unit " + unit);
}

} // namespace

PinTrace PinTrace::fromVcd(const std::string& vcdText, const std::string& signalName) {
    std::istringstream in(vcdText);
    std::string word, id;
    double scale = 1e-12;
    PinTrace trace;
    double now = 0;
    std::optional<bool> current;
    while (in >> word) {
        if (word == "$timescale") {
            std::string unit, piece;
            while (in >> piece && piece != "$end")
                unit += piece;
            scale = unitSeconds(unit);
        } else if (word == "$var") {
            std::string type, width, code, name;
            in >> type >> width >> code >> name;
            if (name == signalName)
                id = code;
        } else if (word[0] == '#') {
            now = std::stod(word.substr(1)) * scale;
            trace.endSeconds = now;
        } else if ((word[0] == '0' || word[0] == '1') && !id.empty() && word.substr(1) == id) {
            const bool level = word[0] == '1';
            // The dump starts with the initial value, and repeats a value the program writes again;
            // only changes count as edges.
            if (!current)
                trace.initialLevel = level;
            else if (*current != level)
                trace.edges.push_back({now, level});
            current = level;
        }
    }
    if (id.empty())
        throw std::runtime_error("no signal " + signalName + " in the dump");
    return trace;
}

} // namespace kelvane::board
