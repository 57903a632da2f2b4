/*
 * Turns the text of a boards file into chips and presets, and a preset plus the caller's own
 * settings into a Board. Reader goes through the text line by line and refuses bad syntax, unknown
 * fields and duplicates; BoardCatalog::parse then checks what needs whole sections or several of
 * them, chips before presets. The first problem ends the work and is returned with its line, or
 * with 0 when it concerns the file as a whole. The later lookups rely on those checks, above all
 * that each preset's chip exists.
 */
#include "kelvane/board/BoardCatalog.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>

namespace kelvane::board {
namespace {

// Far more than any boards file; a file this large is not one.
constexpr std::size_t MaxFileBytes = 1 << 20;

// The carriage return counts as blank, so lines ending in CR LF read like those ending in LF
// alone; std::getline takes off only the line feed. The result is a view into the argument and
// lives no longer than its text.
std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    // Without this return an all-blank text would reach substr with npos as its start, which
    // throws std::out_of_range.
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool isIdCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
}

// Accepts only digits that fill the whole text and fit an int. "8k" stops before the end,
// "99999999999" is out of range, and "-5", which from_chars would take, is refused by its sign.
// The test for an empty text has to stand before text[0].
std::optional<int> wholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || text[0] == '-')
        return std::nullopt;
    return value;
}

// Reads one file's sections into chips and presets; the checks across sections come afterwards.
class Reader {
public:
    // Returns nothing on success. The vectors below run in parallel: entry i of chips, chipLines
    // and chipFields belongs to one section, and likewise for the presets, so each must grow
    // whenever its partners do.
    std::optional<BoardsFileError> read(std::string_view text);

    std::vector<Chip> chips;
    std::vector<BoardPreset> presets;
    std::vector<int> presetLines; // where each preset's section begins
    std::vector<int> chipLines;
    // What each section was given, to refuse a field given twice and to check the required ones.
    std::vector<std::vector<std::string>> chipFields, presetFields;

private:
    std::optional<std::string> section(std::string_view header);
    std::optional<std::string> field(std::string_view name, std::string_view value);
    std::optional<std::string> chipField(Chip& chip, std::string_view name, std::string_view value);
    std::optional<std::string> boardField(BoardPreset& preset, std::string_view name, std::string_view value);

    // Counts blank and comment lines too, so that it matches what an editor shows; the first line
    // is 1.
    int line_ = 0;
    // The kind of the section being read. Its fields go to the last entry of chips or presets;
    // None holds until the first header.
    enum class Kind { None, Chip, Board } kind_ = Kind::None;
};

std::optional<BoardsFileError> Reader::read(std::string_view text) {
    std::istringstream lines{std::string(text)};
    for (std::string raw; std::getline(lines, raw);) {
        ++line_;
        // A view into raw, which the next getline overwrites. Whatever is kept from a line must
        // therefore be copied before the loop goes on.
        const std::string_view line = trimmed(raw);
        // '#' opens a comment only at the start of a line. After a value it is part of the value,
        // so "flash = 8192 # bytes" fails as a number.
        if (line.empty() || line[0] == '#')
            continue;
        std::optional<std::string> problem;
        if (line[0] == '[') {
            problem = section(line);
        } else if (const std::size_t equals = line.find('='); equals == std::string_view::npos) {
            problem = "a line that is neither a [section] nor a field = value";
        } else {
            // The split is at the first '=', so a description may itself contain that character:
            // "description = a = b" gives the value "a = b".
            problem = field(trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)));
        }
        if (problem)
            return BoardsFileError{line_, *problem};
    }
    return std::nullopt;
}

// Expects a trimmed line that begins with '['. A lone "[" is refused by the first test, so the
// header has at least two characters when the brackets are cut off.
std::optional<std::string> Reader::section(std::string_view header) {
    if (header.back() != ']')
        return "a section header that does not end with ']'";
    const std::string_view inside = trimmed(header.substr(1, header.size() - 2));
    const std::size_t blank = inside.find(' ');
    const std::string_view kind = inside.substr(0, blank);
    // With no blank, the kind is the whole inside and the id is empty, so "[chip]" passes the test
    // of the kind and is refused for its id. In "[chip a b]" the id is "a b", refused because a
    // blank is not an id character.
    const std::string_view id =
        blank == std::string_view::npos ? std::string_view{} : trimmed(inside.substr(blank));
    if (kind != "chip" && kind != "board")
        return "a section that is neither [chip ID] nor [board ID]";
    if (id.empty() || !std::ranges::all_of(id, isIdCharacter))
        return "an id must be letters, digits, '.', '-' and '_'";
    // Chips and boards are searched separately, so a chip and a board may share an id.
    if (kind == "chip") {
        if (std::ranges::find(chips, id, &Chip::id) != chips.end())
            return "chip " + std::string(id) + " is described twice";
        kind_ = Kind::Chip;
        chips.emplace_back().id = id;
        chipLines.push_back(line_);
        chipFields.emplace_back();
    } else {
        if (std::ranges::find(presets, id, &BoardPreset::id) != presets.end())
            return "board " + std::string(id) + " is described twice";
        kind_ = Kind::Board;
        presets.emplace_back().id = id;
        presetLines.push_back(line_);
        presetFields.emplace_back();
    }
    return std::nullopt;
}

// Notes the name before the value is looked at. That does no harm for a bad value or an unknown
// name, since either ends the reading.
std::optional<std::string> Reader::field(std::string_view name, std::string_view value) {
    if (kind_ == Kind::None)
        return "a field before the first section";
    std::vector<std::string>& given = kind_ == Kind::Chip ? chipFields.back() : presetFields.back();
    if (std::ranges::find(given, name) != given.end())
        return "field " + std::string(name) + " is given twice";
    given.emplace_back(name);
    return kind_ == Kind::Chip ? chipField(chips.back(), name, value)
                               : boardField(presets.back(), name, value);
}

std::optional<std::string> Reader::chipField(Chip& chip, std::string_view name, std::string_view value) {
    // A pointer to member picks which pin list the name fills, so the three share one parse and
    // one message; null means the name is not a pin list.
    PinSet Chip::*pins = name == "pins"         ? &Chip::pins
                         : name == "open-drain" ? &Chip::openDrainPins
                         : name == "serial"     ? &Chip::serialPins
                                                : nullptr;
    if (pins) {
        const auto listed = PinSet::parse(value);
        if (!listed)
            return std::string(name) +
                   " are a list such as P1 P3.0-5 P3.7, of ports P0 to P3 and bits 0 to 7";
        chip.*pins = *listed;
        return std::nullopt;
    }
    if (name == "timer2") {
        if (value != "yes" && value != "no")
            return "timer2 is yes or no";
        chip.hasTimer2 = value == "yes";
        return std::nullopt;
    }
    if (name == "simulator") {
        if (value.empty() || !std::ranges::all_of(value, isIdCharacter))
            return "simulator is a type of ucsim's s51, such as C52";
        chip.simulatorModel = value;
        return std::nullopt;
    }
    // The same choice for the three sizes. A name that matches none of them has matched no chip
    // field at all, hence the full list in the message.
    std::optional<int> Chip::*size = name == "flash"  ? &Chip::flashBytes
                                     : name == "ram"  ? &Chip::ramBytes
                                     : name == "xram" ? &Chip::xramBytes
                                                      : nullptr;
    if (!size)
        return "a chip has no field " + std::string(name) +
               "; its fields are pins, open-drain, serial, timer2, flash, ram, xram and simulator";
    // Only the form of the number is checked here. Its range is left to settingsProblem, which
    // parse calls once the section is complete.
    chip.*size = wholeNumber(value);
    if (!(chip.*size))
        return std::string(name) + " is a whole number of bytes";
    return std::nullopt;
}

std::optional<std::string> Reader::boardField(BoardPreset& preset, std::string_view name,
                                              std::string_view value) {
    if (name == "description") {
        preset.description = value;
        return std::nullopt;
    }
    if (name == "description-zh") {
        preset.chineseDescription = value;
        return std::nullopt;
    }
    if (name == "chip") {
        // Kept as text and looked up only after the whole file is read, so a board may stand
        // before its chip.
        preset.chipId = value;
        return std::nullopt;
    }
    if (name == "beeper") {
        preset.settings.beeper = PortPin::parse(value);
        if (!preset.settings.beeper)
            return "beeper is a pin such as P1.5";
        return std::nullopt;
    }
    // As with a chip's sizes, the values' ranges wait for parse: whether timer 2 is allowed
    // depends on the chip, which may not have been read yet.
    std::optional<int> BoardSettings::*number = name == "crystal"       ? &BoardSettings::crystalHz
                                                : name == "beeper-idle" ? &BoardSettings::beeperIdle
                                                : name == "tone-timer"  ? &BoardSettings::toneTimer
                                                                        : nullptr;
    if (!number)
        return "a board has no field " + std::string(name) +
               "; its fields are description, description-zh, chip, crystal, "
               "beeper, beeper-idle and tone-timer";
    preset.settings.*number = wholeNumber(value);
    if (!(preset.settings.*number))
        return std::string(name) + " is a whole number";
    return std::nullopt;
}

// Looks at which fields were written, not at their values, so "description =" with nothing after
// it counts as given. The order of required decides which name is reported first.
std::optional<std::string> firstMissing(const std::vector<std::string>& given,
                                        std::initializer_list<const char*> required) {
    for (const char* name : required)
        if (std::ranges::find(given, name) == given.end())
            return name;
    return std::nullopt;
}

// The names of the values that are neither given nor known, as the command line's options.
std::string joinedOptions(const std::vector<std::string>& names) {
    std::string text;
    // The separator goes before each name but the first: three names give "--crystal, --beeper and
    // --ram", two give "--beeper and --ram".
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return text;
}

} // namespace

std::variant<BoardCatalog, BoardsFileError> BoardCatalog::parse(std::string_view text) {
    Reader reader;
    if (const std::optional<BoardsFileError> error = reader.read(text))
        return *error;
    for (std::size_t i = 0; i < reader.chips.size(); ++i) {
        const Chip& chip = reader.chips[i];
        if (const auto missing = firstMissing(reader.chipFields[i], {"pins", "simulator"}))
            return BoardsFileError{reader.chipLines[i], "chip " + chip.id + " has no " + *missing};
        // Only the sizes are filled in, so settingsProblem checks those and passes over crystal,
        // pin and timers, which are a board's matter.
        BoardSettings sizes;
        sizes.flashBytes = chip.flashBytes;
        sizes.ramBytes = chip.ramBytes;
        sizes.xramBytes = chip.xramBytes;
        if (const auto problem = settingsProblem(chip, sizes))
            return BoardsFileError{reader.chipLines[i], "chip " + chip.id + ": " + *problem};
        // Open-drain and serial pins must be among the chip's own. With pins P1 and serial P3.0-1,
        // the strays are P3.0 and P3.1, and the file is refused.
        for (const PinSet& listed : {chip.openDrainPins, chip.serialPins})
            if (const PinSet strays = listed.outside(chip.pins); !strays.empty())
                return BoardsFileError{reader.chipLines[i],
                                       "chip " + chip.id + " has no pins " + strays.list() + " to list"};
    }
    BoardCatalog catalog;
    // The presets below look their chips up in the catalog, so the chips have to be moved there
    // first; reader.chips is not used after this.
    catalog.chips_ = std::move(reader.chips);
    for (std::size_t i = 0; i < reader.presets.size(); ++i) {
        const BoardPreset& preset = reader.presets[i];
        const int line = reader.presetLines[i];
        if (const auto missing = firstMissing(reader.presetFields[i], {"description", "chip"}))
            return BoardsFileError{line, "board " + preset.id + " has no " + *missing};
        const auto chip = std::ranges::find(catalog.chips_, preset.chipId, &Chip::id);
        if (chip == catalog.chips_.end())
            return BoardsFileError{line,
                                   "board " + preset.id + ": no chip " + preset.chipId + " is described"};
        // Run on the preset alone, gaps and all, so a wrong value is reported with its line in the
        // file rather than when somebody picks the board.
        if (const auto problem = settingsProblem(*chip, preset.settings))
            return BoardsFileError{line, "board " + preset.id + ": " + *problem};
    }
    // Moved only after the loop, which holds references into reader.presets.
    catalog.presets_ = std::move(reader.presets);
    if (catalog.presets_.empty())
        return BoardsFileError{0, "no boards are described"};
    return catalog;
}

std::variant<BoardCatalog, BoardsFileError> BoardCatalog::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // One byte more than allowed, so that a file over the limit shows itself: 1048576 bytes pass,
    // and a read that fills all 1048577 means too large, without reading the rest.
    std::string text(MaxFileBytes + 1, '\0');
    if (in)
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets the stream's fail bit at its end, so testing the stream
    // itself would refuse every ordinary file. Only a failed open or a bad read counts here.
    if (!in.is_open() || in.bad())
        return BoardsFileError{0, std::string("cannot be read: ") + std::strerror(errno)};
    // Cuts the buffer to the bytes read; until then its size says nothing about the file.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > MaxFileBytes)
        return BoardsFileError{0, "is larger than a boards file can be"};
    return parse(text);
}

// The pointer leads into the catalog's own list and is valid only while that catalog stays in
// place; null when no board has the id.
const BoardPreset* BoardCatalog::preset(std::string_view id) const {
    const auto found = std::ranges::find(presets_, id, &BoardPreset::id);
    return found == presets_.end() ? nullptr : &*found;
}

// The preset must come from this catalog. The search result is dereferenced untested, which holds
// because parse refuses a board whose chip is not described.
const Chip& BoardCatalog::chipOf(const BoardPreset& preset) const {
    return *std::ranges::find(chips_, preset.chipId, &Chip::id);
}

// Complete means that resolve succeeds with nothing given, so the board can be used without
// further options.
bool BoardCatalog::isComplete(const BoardPreset& preset) const {
    return std::holds_alternative<Board>(resolve(preset, {}));
}

// Returns the Board, or a text saying what is refused or still needed. Values the caller gives win
// over the preset's.
std::variant<Board, std::string> BoardCatalog::resolve(const BoardPreset& preset,
                                                       const BoardSettings& given) const {
    const Chip& chip = chipOf(preset);
    // Chooses by whether a value is set, not by what it is: a given idle level of 0 still
    // overrides a preset's 1.
    const auto either = [](const auto& first, const auto& second) { return first ? first : second; };
    BoardSettings merged{
        .crystalHz = either(given.crystalHz, preset.settings.crystalHz),
        .beeper = either(given.beeper, preset.settings.beeper),
        .beeperIdle = either(given.beeperIdle, preset.settings.beeperIdle),
        .toneTimer = either(given.toneTimer, preset.settings.toneTimer),
        .flashBytes = either(given.flashBytes, chip.flashBytes),
        .ramBytes = either(given.ramBytes, chip.ramBytes),
        .xramBytes = either(given.xramBytes, chip.xramBytes),
    };
    const struct {
        const char* option;
        const char* what;
        std::optional<int> BoardSettings::*given;
        std::optional<int> Chip::*fixed;
    } sizes[] = {{"--flash", "flash", &BoardSettings::flashBytes, &Chip::flashBytes},
                 {"--ram", "internal RAM", &BoardSettings::ramBytes, &Chip::ramBytes},
                 {"--xram", "external RAM", &BoardSettings::xramBytes, &Chip::xramBytes}};
    // A size the chip fixes may not be given at all, even if the two agree. Past this loop at most
    // one side of each merged size is set, so their order in the merge does not matter.
    for (const auto& size : sizes)
        if (given.*size.given && chip.*size.fixed)
            return "the " + chip.id + " has " + std::to_string(*(chip.*size.fixed)) + " bytes of " +
                   size.what + "; " + size.option + " is for a chip whose sizes the boards file leaves open";

    // All gaps are gathered before returning, so one message names every option to add. Idle level
    // and external RAM are not among them, as both have a default below.
    std::vector<std::string> missing;
    if (!merged.crystalHz)
        missing.emplace_back("--crystal");
    if (!merged.beeper)
        missing.emplace_back("--beeper");
    if (!merged.toneTimer)
        missing.emplace_back("--tone-timer");
    if (!merged.flashBytes)
        missing.emplace_back("--flash");
    if (!merged.ramBytes)
        missing.emplace_back("--ram");
    if (!missing.empty()) {
        std::string needs = "needs " + joinedOptions(missing);
        // The hint is added only when the chip leaves timer 2 open.
        if (!merged.toneTimer && !chip.hasTimer2)
            needs += "; --tone-timer is 2 when the chip has timer 2 (an 8052 core), 1 when it has timers 0 "
                     "and 1 only";
        return needs;
    }
    // The preset passed this check in parse, but the given values have not been checked yet: a
    // given tone timer of 2 on a chip without timer 2 is caught here.
    if (const auto problem = settingsProblem(chip, merged))
        return *problem;
    // The dereferences rely on the list of missing values having been empty. An external RAM size
    // that neither side states becomes 0.
    return Board{.id = preset.id,
                 .description = preset.description,
                 .chip = chip,
                 .crystalHz = *merged.crystalHz,
                 .beeper = *merged.beeper,
                 .beeperIdle = merged.beeperIdle.value_or(Board::DefaultBeeperIdle),
                 .toneTimer = *merged.toneTimer,
                 .flashBytes = *merged.flashBytes,
                 .ramBytes = *merged.ramBytes,
                 .xramBytes = merged.xramBytes.value_or(0)};
}

} // namespace kelvane::board
