/*
 * Holds a MusicXML document as a parsed tree, lists its parts and turns one of them into a melody.
 * The parse step keeps the text and builds the tree inside it; the listing and the melody then
 * read parts from that tree afresh at each call. Listing reads every part straight through, and
 * repeats are followed, when asked for, just where the notes or tempo marks are to be used.
 * Without a part number the melody comes from the part that the listing marks as default.
 */
#include "kelvane/import/MusicXmlScore.h"

#include "MusicXmlPart.h"
#include "kelvane/import/MelodyPicker.h"
#include "kelvane/import/ShownText.h"
#include "kelvane/import/TempoMarks.h"
#include "kelvane/import/TuneChoice.h"
#include "kelvane/import/XmlShape.h"

#include <pugixml.hpp>

#include <string_view>
#include <unordered_map>

namespace kelvane {
namespace {

// The place in this list, counted from 1, is the part number used everywhere else. A missing root
// gives an empty list, since pugixml lets a null node be searched.
std::vector<pugi::xml_node> partsOf(const pugi::xml_document& document) {
    std::vector<pugi::xml_node> parts;
    for (const pugi::xml_node& part : document.child("score-partwise").children("part"))
        parts.push_back(part);
    return parts;
}

using PartNames = std::unordered_map<std::string_view, std::string_view>;

// The names in the part list by part id, gathered once: a score may have thousands of parts. The first
// entry of an id is the one that counts.
PartNames partNamesOf(const pugi::xml_document& document) {
    // Keys and names are views into the document's text, so the map must not outlive the document.
    // emplace leaves an existing id untouched, which is what makes the first entry count.
    PartNames names;
    for (const pugi::xml_node& entry :
         document.child("score-partwise").child("part-list").children("score-part"))
        if (const pugi::xml_attribute id = entry.attribute("id"))
            names.emplace(id.value(), entry.child_value("part-name"));
    return names;
}

std::string partName(const PartNames& names, const pugi::xml_node& part) {
    const auto entry = names.find(part.attribute("id").value());
    return entry == names.end() ? std::string() : shortenedText(entry->second);
}

} // namespace

// The tree lives on the heap, so moving a score hands over its pointer and does not rebuild the
// tree.
MusicXmlScore::MusicXmlScore() : document_(std::make_unique<pugi::xml_document>()) {}
MusicXmlScore::MusicXmlScore(MusicXmlScore&&) noexcept = default;
MusicXmlScore& MusicXmlScore::operator=(MusicXmlScore&&) noexcept = default;
MusicXmlScore::~MusicXmlScore() = default;

// Says yes to timewise scores as well, so that parse can refuse them with a reason of their own.
bool MusicXmlScore::looksLikeMusicXml(std::string_view text) {
    const std::optional<std::string_view> root = rootElementName(text);
    return root == "score-partwise" || root == "score-timewise";
}

ParseResult<MusicXmlScore> MusicXmlScore::parse(std::string xml) {
    // Has to see the text before pugixml does, because parsing in place overwrites parts of it.
    if (std::optional<ImportError> shape = checkXmlShape(xml))
        return *shape;
    MusicXmlScore score;
    // The text must be in the score before it is parsed, since the tree will point into this very
    // string.
    score.text_ = std::move(xml);
    // Parsed in place: the tree points into the text instead of copying it. Entities other than the
    // five predefined ones are never expanded, so the text cannot grow while it is parsed.
    const pugi::xml_parse_result parsed =
        score.document_->load_buffer_inplace(score.text_.data(), score.text_.size(), pugi::parse_default);
    if (!parsed)
        return ImportError(ImportReason::XmlNotWellFormed)
            .withDetail(parsed.description())
            .at(static_cast<std::size_t>(parsed.offset));
    if (score.document_->child("score-timewise"))
        return ImportError(ImportReason::ScoreTimewise);
    if (!score.document_->child("score-partwise"))
        return ImportError(ImportReason::ScoreRootMissing)
            .quoting(score.document_->document_element().name());
    return score;
}

std::vector<SongPart> MusicXmlScore::parts() const {
    std::vector<SongPart> listed;
    std::vector<TuneCandidate> candidates;
    const std::vector<pugi::xml_node> parts = partsOf(*document_);
    const PartNames names = partNamesOf(*document_);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // A part that cannot be read does not spoil the listing: it appears with 0 notes and an
        // empty candidate, so list places and part numbers stay in step.
        ParseResult<MusicXmlPart> read = readMusicXmlPart(parts[i], RepeatReading::Ignored);
        MusicXmlPart* part = std::get_if<MusicXmlPart>(&read);
        listed.push_back(
            {static_cast<int>(i + 1), "part", partName(names, parts[i]), part ? part->sourceNotes : 0});
        // Takes the notes out of the part, so the entry above must be built first.
        candidates.push_back(part ? TuneCandidate{std::move(part->notes), part->lyrics} : TuneCandidate{});
    }
    chooseTune(listed, candidates);
    return listed;
}

std::variant<Melody, ImportError> MusicXmlScore::melody(std::optional<int> partNumber,
                                                        RepeatReading repeats) const {
    const std::vector<pugi::xml_node> parts = partsOf(*document_);
    std::string defaultReason;
    // Part 1 stands when no number is given and no part is marked as default.
    int number = partNumber.value_or(1);
    if (!partNumber && parts.empty())
        return ImportError(ImportReason::ScoreHasNoParts);
    // Finding the default reads all parts once, a cost spared when the caller names a part.
    if (!partNumber)
        for (const SongPart& part : this->parts())
            if (part.isDefault) {
                number = part.number;
                defaultReason = part.defaultReason;
            }
    // Guards the index below. Asking for part 3 of 2 reports both numbers; a named part in a score
    // without any also ends here.
    if (number < 1 || static_cast<std::size_t>(number) > parts.size())
        return ImportError(ImportReason::NoSuchVoice, {number, static_cast<std::int64_t>(parts.size())})
            .withDetail("part");
    ParseResult<MusicXmlPart> read = readMusicXmlPart(parts[number - 1], repeats);
    if (const ImportError* error = std::get_if<ImportError>(&read))
        return *error;
    MusicXmlPart& part = std::get<MusicXmlPart>(read);

    const SongPart chosen{number, "part", partName(partNamesOf(*document_), parts[number - 1])};
    if (part.notes.empty())
        return noNotesIn(chosen);
    Melody melody;
    melody.source = describe(chosen);
    melody.defaultReason = std::move(defaultReason);
    melody.keyTonic = part.keyTonic;
    // Without a usable key signature the tonic stays empty, and writeNotation estimates one from
    // the notes.
    melody.keyOrigin = part.keyTonic ? KeyOrigin::Signature : KeyOrigin::Estimated;
    melody.transposition = part.transposition;
    melody.meters = std::move(part.meters);
    melody.barNumbers = std::move(part.barNumbers);
    melody.repeats = std::move(part.repeats);
    melody.end = part.end;
    pickMelody(std::move(part.notes), melody);

    // Tempo marks often stand in the top part only: then those of the first part with any. Parts are
    // searched as they stand and only that one is played with its repeats, which may cost far more.
    std::vector<TempoMark> tempos = std::move(part.tempos);
    for (std::size_t i = 0; i < parts.size() && tempos.empty(); ++i) {
        if (i == static_cast<std::size_t>(number - 1))
            continue; // read above, without any
        const ParseResult<MusicXmlPart> straight = readMusicXmlPart(parts[i], RepeatReading::Ignored);
        const MusicXmlPart* asItStands = std::get_if<MusicXmlPart>(&straight);
        // A part that cannot be read is passed over here; it does not fail a melody that has
        // already been read.
        if (!asItStands || asItStands->tempos.empty())
            continue;
        // Read a second time with the melody's own choice of repeats, so that its marks are placed
        // in played time. Should that reading fail, the tempos stay empty and the search still
        // ends.
        ParseResult<MusicXmlPart> other = readMusicXmlPart(parts[i], repeats);
        if (MusicXmlPart* read = std::get_if<MusicXmlPart>(&other))
            tempos = std::move(read->tempos);
        break;
    }
    applyTempoMarks(std::move(tempos), melody);
    return melody;
}

} // namespace kelvane
