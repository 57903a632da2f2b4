#pragma once

#include <pugixml.hpp>

#include <optional>
#include <string>
#include <vector>

namespace kelvane {

// The repeat signs, endings and jumps one measure of a score holds, from its barlines, its
// directions' sound attributes and symbols, and the common direction words ("D.S. al Coda", "Fine").
struct MeasureMarks {
    bool forwardRepeat = false;        // a repeat sign that opens a section at its start
    std::optional<int> backwardRepeat; // a repeat sign at its end: the times given, 0 when not given
    std::vector<int> endingNumbers;    // the passes an ending that starts here is played on
    bool endingStops = false;          // an ending ends with this measure
    std::vector<std::string> segnos;   // names of the segno signs here ("" when unnamed)
    std::vector<std::string> codas;    // names of the coda signs here
    bool daCapo = false;
    std::optional<std::string> dalSegno; // the segno's name, "" when it has none
    std::optional<std::string> toCoda;   // the coda's name, "" when it has none
    bool fine = false;

    bool any() const;
};

MeasureMarks readMeasureMarks(const pugi::xml_node& measure);

} // namespace kelvane
