// A MusicXML score (partwise), plain or unpacked from an .mxl archive.
#pragma once

#include "kelvane/import/ImportError.h"
#include "kelvane/import/Melody.h"
#include "kelvane/import/ParseResult.h"
#include "kelvane/import/SongPart.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pugi {
class xml_document;
class xml_node;
} // namespace pugi

namespace kelvane {

class MusicXmlScore {
public:
    // The most elements (each measure's own and all it holds) that a part's measures may have when
    // played with their repeats. A note takes four at least, so this is about the million notes a MIDI
    // file may hold: repeats nested around notes that take no time cannot make a small file cost
    // minutes and gigabytes.
    static constexpr std::size_t MaxPlayedElements = std::size_t{1} << 22;

    // Whether the text's root element is a MusicXML score's, however far into the text it starts.
    static bool looksLikeMusicXml(std::string_view text);
    static ParseResult<MusicXmlScore> parse(std::string xml);

    MusicXmlScore(MusicXmlScore&&) noexcept;
    MusicXmlScore& operator=(MusicXmlScore&&) noexcept;
    ~MusicXmlScore();

    // The parts, the one most like the tune marked as the default.
    std::vector<SongPart> parts() const;
    // The first voice of the part numbered part (from 1; the default part when none is given), top
    // notes of chords, at sounding pitch, its repeats played or read straight through.
    std::variant<Melody, ImportError> melody(std::optional<int> part,
                                             RepeatReading repeats = RepeatReading::Played) const;

private:
    MusicXmlScore();

    std::string text_; // the document's strings point into it
    std::unique_ptr<pugi::xml_document> document_;
};

} // namespace kelvane
