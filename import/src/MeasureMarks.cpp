/*
 * Gathers the repeat signs, endings and jumps written in one measure of a MusicXML score.
 * readMeasureMarks walks the measure's direct children and hands barlines, directions and sounds
 * to readers that add to the same MeasureMarks. Lists such as the segnos grow with each mark
 * found, while a single mark such as the dal segno keeps the last one read. A direction goes
 * through the sound reader first, whose result decides whether its signs and words are read too.
 */
#include "MeasureMarks.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace kelvane {
namespace {

// Endings are numbered by the pass they are played on; a score plays a section a few times at most.
constexpr int MaxEndingNumber = 99;

// "1, 2" or "1 2": the numbers in an ending's number attribute.
std::vector<int> endingNumbersIn(std::string_view text) {
    std::vector<int> numbers;
    int value = -1;
    // The added space ends a number that runs to the end of the text, which would otherwise not be
    // stored.
    for (const char c : std::string(text) + ' ') {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            // Holding the value one past the limit keeps a long run of digits from overflowing and
            // still shows it as too large: "250" goes 2, 25, 100 and is then dropped, as "0" is.
            value = std::min((value < 0 ? 0 : value) * 10 + (c - '0'), MaxEndingNumber + 1);
        } else if (value >= 0) {
            if (value >= 1 && value <= MaxEndingNumber)
                numbers.push_back(value);
            value = -1;
        }
    }
    return numbers;
}

// The letters of a direction's words in lower case: "D.S. al Coda" is "dsalcoda".
std::string lettersOf(std::string_view words) {
    std::string letters;
    for (const char c : words)
        if (std::isalpha(static_cast<unsigned char>(c)))
            letters += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return letters;
}

bool isJumpWord(std::string_view letters, std::string_view abbreviation, std::string_view full) {
    // What follows the jump must begin with "al", so "dsalcoda" matches "ds" but "dsc" does not.
    for (std::string_view word : {abbreviation, full})
        if (letters == word || (letters.starts_with(word) && letters.substr(word.size()).starts_with("al")))
            return true;
    return false;
}

void readBarline(const pugi::xml_node& barline, MeasureMarks& marks) {
    // Missing times read as 0, which still sets backwardRepeat, so test the optional and not its
    // number. Counts above 99 are held at 100.
    if (const pugi::xml_node repeat = barline.child("repeat")) {
        const std::string_view direction = repeat.attribute("direction").value();
        if (direction == "forward")
            marks.forwardRepeat = true;
        else if (direction == "backward")
            marks.backwardRepeat = std::min(repeat.attribute("times").as_int(0), MaxEndingNumber + 1);
    }
    // One ending element gives either a start or a stop; an ending of a single measure gets both
    // from two barlines.
    if (const pugi::xml_node ending = barline.child("ending")) {
        const std::string_view type = ending.attribute("type").value();
        if (type == "start")
            marks.endingNumbers = endingNumbersIn(ending.attribute("number").value());
        else if (type == "stop" || type == "discontinue")
            marks.endingStops = true;
    }
    if (barline.child("segno"))
        marks.segnos.emplace_back();
    if (barline.child("coda"))
        marks.codas.emplace_back();
}

// The jumps a sound element names. Whether it names any.
bool readSound(const pugi::xml_node& sound, MeasureMarks& marks) {
    bool named = false;
    if (const pugi::xml_attribute segno = sound.attribute("segno")) {
        marks.segnos.emplace_back(segno.value());
        named = true;
    }
    if (const pugi::xml_attribute coda = sound.attribute("coda")) {
        marks.codas.emplace_back(coda.value());
        named = true;
    }
    // Only "yes" makes a da capo, while a fine attribute counts whatever its value.
    if (std::string_view(sound.attribute("dacapo").value()) == "yes") {
        marks.daCapo = true;
        named = true;
    }
    if (const pugi::xml_attribute segno = sound.attribute("dalsegno")) {
        marks.dalSegno = segno.value();
        named = true;
    }
    if (const pugi::xml_attribute coda = sound.attribute("tocoda")) {
        marks.toCoda = coda.value();
        named = true;
    }
    if (sound.attribute("fine")) {
        marks.fine = true;
        named = true;
    }
    return named;
}

// A direction's sound attributes say what it does; only without them are its symbols and words read.
void readDirection(const pugi::xml_node& direction, MeasureMarks& marks) {
    // Without a sound child this passes a null node, which has no attributes, so readSound returns
    // false. A sound that gives only a tempo does the same, and the words are still read.
    if (readSound(direction.child("sound"), marks))
        return;
    // Signs and words set flags first, so a segno sign with the word "Segno" beside it adds one
    // segno, not two.
    bool segno = false, coda = false, toCoda = false;
    for (const pugi::xml_node& type : direction.children("direction-type")) {
        segno = segno || type.child("segno");
        coda = coda || type.child("coda");
        for (const pugi::xml_node& words : type.children("words")) {
            const std::string letters = lettersOf(words.child_value());
            if (isJumpWord(letters, "dc", "dacapo"))
                marks.daCapo = true;
            else if (isJumpWord(letters, "ds", "dalsegno"))
                marks.dalSegno = "";
            else if (letters == "tocoda")
                toCoda = true;
            else if (letters == "coda")
                coda = true;
            else if (letters == "fine")
                marks.fine = true;
            else if (letters == "segno")
                segno = true;
        }
    }
    // A "To Coda" often shows the coda sign beside its words: the sign is then not where the coda is.
    if (toCoda)
        marks.toCoda = "";
    else if (coda)
        marks.codas.emplace_back();
    if (segno)
        marks.segnos.emplace_back();
}

} // namespace

// A measure that only stops an ending gives false, as endingStops is not counted. The optionals
// count once set, even to 0 or "".
bool MeasureMarks::any() const {
    return forwardRepeat || backwardRepeat || !endingNumbers.empty() || !segnos.empty() || !codas.empty() ||
           daCapo || dalSegno || toCoda || fine;
}

MeasureMarks readMeasureMarks(const pugi::xml_node& measure) {
    MeasureMarks marks;
    for (const pugi::xml_node& child : measure.children()) {
        const std::string_view name = child.name();
        if (name == "barline")
            readBarline(child, marks);
        else if (name == "direction")
            readDirection(child, marks);
        else if (name == "sound")
            readSound(child, marks);
    }
    return marks;
}

} // namespace kelvane
