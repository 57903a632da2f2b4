#include "kelvane/import/ImportReport.h"

#include "kelvane/encoding/NoteCodeBuffer.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace kelvane {
namespace {

constexpr std::array<const char*, 12> KeyNames{"C",  "Db", "D",  "Eb", "E",  "F",
                                               "F#", "G",  "Ab", "A",  "Bb", "B"};
constexpr std::size_t ListedBars = ImportReport::ListedBars;
constexpr std::size_t ListedRuns = ImportReport::ListedRuns;

std::string milliseconds(double seconds) {
    const double ms = seconds * 1000;
    char text[32];
    std::snprintf(text, sizeof text, ms < 10 ? "%.1f ms" : "%.0f ms", ms);
    return text;
}

std::string counted(int count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string keyLine(const ImportReport& report) {
    std::string line = "key " + std::string(KeyNames[static_cast<std::size_t>(report.key)]) + " major, ";
    switch (report.keyOrigin) {
    case KeyOrigin::Estimated:
        line += "estimated from the notes";
        break;
    case KeyOrigin::Signature:
        line += "from the key signature";
        break;
    case KeyOrigin::TrackSignature:
        line += "from the track's own key signature";
        break;
    case KeyOrigin::OtherTrack:
        line += "from the key signature of track " + std::to_string(report.keyTrack);
        break;
    }
    if (report.transposition != 0)
        line += ", at sounding pitch (written " +
                counted(std::abs(report.transposition), "semitone", "semitones") +
                (report.transposition < 0 ? " higher)" : " lower)");
    return line;
}

std::string repeatsLine(const PlayedRepeats& repeats) {
    if (!repeats.followed)
        return "repeats not played: the bars are read as they stand";
    std::string line = "repeats played: bars ";
    for (std::size_t i = 0; i < repeats.runs.size() && i < ListedRuns; ++i) {
        const auto& [first, last] = repeats.runs[i];
        line += (i > 0 ? ", " : "") + first + (first == last ? "" : "-" + last);
    }
    return line + (repeats.runs.size() > ListedRuns ? ", ..." : "");
}

} // namespace

bool ImportReport::overNoteLimit() const {
    return notes + rests > static_cast<int>(NoteCodeBuffer::MaxNotes);
}

std::vector<std::string> englishReport(const ImportReport& report) {
    std::vector<std::string> lines;
    lines.push_back("melody from " + report.source);
    if (!report.defaultReason.empty())
        lines.push_back("chosen by default: " + report.defaultReason);
    lines.push_back(keyLine(report));

    const std::string limit = std::to_string(NoteCodeBuffer::MaxNotes);
    const std::string written = report.rests == 0 ? std::to_string(report.notes) + " notes"
                                                  : std::to_string(report.notes) + " notes and " +
                                                        counted(report.rests, "rest", "rests");
    if (report.overNoteLimit())
        lines.push_back("warning: " + written + ", more than the " + limit +
                        " a tune may have: the encoder will refuse it");
    else if (report.rests == 0)
        lines.push_back("notes: " + std::to_string(report.notes) + " of at most " + limit);
    else
        lines.push_back("notes: " + std::to_string(report.notes) +
                        " and rests: " + std::to_string(report.rests) + ", " +
                        std::to_string(report.notes + report.rests) + " of at most " + limit);

    lines.push_back("notes dropped from chords: " + std::to_string(report.chordNotesDropped));
    lines.push_back("notes dropped under a higher note still sounding: " +
                    std::to_string(report.overlappingNotesDropped));
    std::string tooShort = "notes too short for the sixteenth grid: " + std::to_string(report.tooShortNotes);
    for (std::size_t i = 0; i < report.mergedBars.size() && i < ListedBars; ++i)
        tooShort +=
            (i == 0 ? ", merged in bar" + std::string(report.mergedBars.size() > 1 ? "s " : " ") : ", ") +
            report.mergedBars[i];
    if (report.mergedBars.size() > ListedBars)
        tooShort += ", ...";
    lines.push_back(tooShort);
    lines.push_back("notes moved by an octave: " + std::to_string(report.movedNotes));

    std::string rests = "rests not kept exactly: " + std::to_string(report.inexactRests);
    if (report.inexactRests > 0)
        rests += ", worst sounding-time error " + milliseconds(report.worstRestErrorSeconds) + " in bar " +
                 report.worstRestErrorBar;
    lines.push_back(rests);
    lines.push_back("tempo changes not followed: " + std::to_string(report.tempoChangesIgnored));
    if (report.speed != report.sourceTempo)
        lines.push_back("warning: the tempo " + std::to_string(report.sourceTempo) +
                        " is outside the player's speeds: speed " + std::to_string(report.speed) +
                        " instead");
    if (report.repeats.marked)
        lines.push_back(repeatsLine(report.repeats));
    return lines;
}

} // namespace kelvane
