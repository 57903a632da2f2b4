#include "PlainNotationReader.h"

#include <map>
#include <string>

namespace kelvane::oracle {
namespace {

struct Note {
    std::uint8_t pitch;
    std::uint8_t length;
};

// Written out by hand: degree in the units, register in the tens (low 1, middle 2, high 3); length
// 2 for a quarter, 3 for an eighth (one underscore), 4 for a sixteenth (two underscores).
const std::map<std::string, Note, std::less<>> NoteTable = {
    {"1.", {11, 2}},   {"2.", {12, 2}},   {"3.", {13, 2}},   {"4.", {14, 2}},   {"5.", {15, 2}},
    {"6.", {16, 2}},   {"7.", {17, 2}},   {"1._", {11, 3}},  {"2._", {12, 3}},  {"3._", {13, 3}},
    {"4._", {14, 3}},  {"5._", {15, 3}},  {"6._", {16, 3}},  {"7._", {17, 3}},  {"1.__", {11, 4}},
    {"2.__", {12, 4}}, {"3.__", {13, 4}}, {"4.__", {14, 4}}, {"5.__", {15, 4}}, {"6.__", {16, 4}},
    {"7.__", {17, 4}}, {"1", {21, 2}},    {"2", {22, 2}},    {"3", {23, 2}},    {"4", {24, 2}},
    {"5", {25, 2}},    {"6", {26, 2}},    {"7", {27, 2}},    {"1_", {21, 3}},   {"2_", {22, 3}},
    {"3_", {23, 3}},   {"4_", {24, 3}},   {"5_", {25, 3}},   {"6_", {26, 3}},   {"7_", {27, 3}},
    {"1__", {21, 4}},  {"2__", {22, 4}},  {"3__", {23, 4}},  {"4__", {24, 4}},  {"5__", {25, 4}},
    {"6__", {26, 4}},  {"7__", {27, 4}},  {".1", {31, 2}},   {".2", {32, 2}},   {".3", {33, 2}},
    {".4", {34, 2}},   {".5", {35, 2}},   {".6", {36, 2}},   {".7", {37, 2}},   {".1_", {31, 3}},
    {".2_", {32, 3}},  {".3_", {33, 3}},  {".4_", {34, 3}},  {".5_", {35, 3}},  {".6_", {36, 3}},
    {".7_", {37, 3}},  {".1__", {31, 4}}, {".2__", {32, 4}}, {".3__", {33, 4}}, {".4__", {34, 4}},
    {".5__", {35, 4}}, {".6__", {36, 4}}, {".7__", {37, 4}},
};

// A rest is written "r" with the underscores of a note of its value, and is encoded as silence (degree
// digit 0) in the middle register: 20, with the length a note of that value has.
const std::map<std::string, Note, std::less<>> RestTable = {
    {"r", {20, 2}},
    {"r_", {20, 3}},
    {"r__", {20, 4}},
};

// Marks that silence can take: longer and dotted. Legato, staccato and sharp make no sense for it.
bool restTakes(std::string_view mark) { return mark == "-" || mark == "(.)"; }

int units(std::uint8_t value) { return value % 10; }
int tens(std::uint8_t value) { return value / 10 % 10; }
int hundreds(std::uint8_t value) { return value / 100 % 10; }

// Returns false when the token is not a mark at all.
bool applyMark(std::string_view token, Note& note) {
    if (token == "0") { // staccato, unless the articulation is already set
        if (tens(note.length) == 0)
            note.length += 20;
    } else if (token == "-") { // twice the value, down to a whole note
        if (units(note.length) != 0)
            note.length -= 1;
    } else if (token == "~") { // legato, unless the articulation is already set
        if (tens(note.length) == 0)
            note.length += 10;
    } else if (token == "#") { // a semitone up, once
        if (hundreds(note.pitch) == 0)
            note.pitch += 100;
    } else if (token == "(.)") { // dotted, once
        if (hundreds(note.length) != 1)
            note.length += 100;
    } else {
        return false;
    }
    return true;
}

struct Token {
    std::string text;
    std::size_t offset;
    std::size_t end;
};

bool isIgnored(char c) { return c == '|' || c == ' ' || c == '\r' || c == '\n'; }

// Step one and two of the rules: drop the ignored characters, then cut at every comma. What follows the
// last comma is no token.
std::vector<Token> tokensOf(std::string_view text) {
    std::vector<Token> tokens;
    std::string pending;
    std::size_t pendingOffset = 0, pendingEnd = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isIgnored(text[i]))
            continue;
        if (text[i] == ',') {
            if (pending.empty())
                tokens.push_back({pending, i, i + 1});
            else
                tokens.push_back({pending, pendingOffset, pendingEnd});
            pending.clear();
            continue;
        }
        if (pending.empty())
            pendingOffset = i;
        pending.push_back(text[i]);
        pendingEnd = i + 1;
    }
    return tokens;
}

// Line and column of an offset: lines end at CR LF, a lone CR or a lone LF; columns count characters.
void placeAt(std::string_view text, std::size_t offset, PlainReading& reading) {
    for (std::size_t i = 0; i < offset; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue; // the LF ends this line
        if (c == '\r' || c == '\n') {
            ++reading.line;
            reading.column = 1;
        } else if (c < 0x80 || c >= 0xC0) { // not a UTF-8 continuation byte
            ++reading.column;
        }
    }
}

} // namespace

// The rules stop at the first refused token; the reading goes on past it only to list the others.
PlainReading readNotationPlainly(std::string_view text) {
    PlainReading reading;
    std::vector<Note> notes;
    bool lastIsRest = false;
    for (const Token& token : tokensOf(text)) {
        const auto note = NoteTable.find(token.text);
        const auto rest = RestTable.find(token.text);
        if (note != NoteTable.end() || rest != RestTable.end()) {
            ++reading.notes;
            lastIsRest = rest != RestTable.end();
            if (notes.size() == MostNotesInATune)
                reading.faults.push_back({PlainReading::Verdict::TooManyNotes, token.offset, token.end});
            else
                notes.push_back(lastIsRest ? rest->second : note->second);
            continue;
        }
        Note nothing{};
        Note& previous = notes.empty() ? nothing : notes.back();
        Note changed = previous;
        if (!applyMark(token.text, changed))
            reading.faults.push_back({PlainReading::Verdict::IllegalToken, token.offset, token.end});
        else if (lastIsRest && !restTakes(token.text))
            reading.faults.push_back({PlainReading::Verdict::MarkAfterRest, token.offset, token.end});
        else
            previous = changed;
    }

    if (!reading.faults.empty()) {
        reading.verdict = reading.faults.front().verdict;
        reading.offset = reading.faults.front().offset;
        placeAt(text, reading.offset, reading);
        return reading;
    }
    for (const Note& note : notes) {
        reading.bytes.push_back(note.pitch);
        reading.bytes.push_back(note.length);
    }
    reading.bytes.push_back(0);
    reading.bytes.push_back(0);
    return reading;
}

} // namespace kelvane::oracle
