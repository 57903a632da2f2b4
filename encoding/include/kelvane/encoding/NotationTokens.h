// The notation's vocabulary: the ignored characters, the 63 note tokens, the 3 rest tokens and the
// 5 modifier tokens.
//
// Notes are a degree digit 1 to 7, a dot after it for the low register or before it for the high
// register, and one or two underscores for eighth and sixteenth notes. Rests are an "r" with the same
// underscores. Modifiers follow the note they change, each as a token of its own.
#pragma once

#include "kelvane/encoding/NoteCode.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

namespace kelvane {

// The four characters removed from the text before it is read, wherever they stand.
constexpr bool isIgnoredCharacter(char c) { return c == '|' || c == ' ' || c == '\r' || c == '\n'; }

// A byte that continues a UTF-8 character rather than starting one; columns count characters.
constexpr bool isUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

constexpr char TokenSeparator = ',';

// One shape of note token, e.g. "d._" (low register, eighth note); the degree d is filled in.
struct NoteForm {
    Register registerDigit;
    int underscores; // 0 quarter, 1 eighth, 2 sixteenth
};

// The nine forms in the order the encoder compares them; the palette lays out its rows the same way.
inline constexpr std::array<NoteForm, 9> NoteForms{{
    {LowRegister, 0},
    {LowRegister, 1},
    {LowRegister, 2},
    {MiddleRegister, 0},
    {MiddleRegister, 1},
    {MiddleRegister, 2},
    {HighRegister, 0},
    {HighRegister, 1},
    {HighRegister, 2},
}};

inline constexpr int DegreeCount = 7;
inline constexpr std::size_t LongestTokenLength = 4; // ".1__" and "1.__"

// Short fixed-capacity text, so that the token tables can be built at compile time.
struct TokenText {
    std::array<char, LongestTokenLength> chars{};
    std::size_t size = 0;

    constexpr void append(char c) { chars[size++] = c; }
    constexpr std::string_view view() const { return {chars.data(), size}; }
};

struct NoteToken {
    TokenText text;
    NoteCode code;
};

constexpr TokenText noteTokenText(NoteForm form, int degree) {
    TokenText text;
    if (form.registerDigit == HighRegister)
        text.append('.');
    text.append(static_cast<char>('0' + degree));
    if (form.registerDigit == LowRegister)
        text.append('.');
    for (int i = 0; i < form.underscores; ++i)
        text.append('_');
    return text;
}

// A quarter without underscores, an eighth with one, a sixteenth with two; plain, for marks to change.
constexpr LengthCode tokenLengthCode(int underscores) {
    constexpr int quarterExponent = 2;
    return makeLengthCode(0, NormalArticulation, quarterExponent + underscores);
}

constexpr NoteCode noteTokenCode(NoteForm form, int degree) {
    return {makePitchCode(0, form.registerDigit, degree), tokenLengthCode(form.underscores)};
}

// All 63 note tokens, form by form, degree 1 to 7 within each form.
inline constexpr std::array<NoteToken, NoteForms.size()* DegreeCount> NoteTokens = [] {
    std::array<NoteToken, NoteForms.size() * DegreeCount> tokens{};
    std::size_t i = 0;
    for (NoteForm form : NoteForms)
        for (int degree = 1; degree <= DegreeCount; ++degree)
            tokens[i++] = {noteTokenText(form, degree), noteTokenCode(form, degree)};
    return tokens;
}();

constexpr TokenText restTokenText(int underscores) {
    TokenText text;
    text.append('r');
    for (int i = 0; i < underscores; ++i)
        text.append('_');
    return text;
}

// A rest is silence as long as a note of the same value: the middle register's code with degree 0.
constexpr NoteCode restTokenCode(int underscores) {
    return {makePitchCode(0, MiddleRegister, RestDegree), tokenLengthCode(underscores)};
}

// The quarter, eighth and sixteenth rest: "r", "r_", "r__".
inline constexpr std::array<NoteToken, 3> RestTokens = [] {
    std::array<NoteToken, 3> tokens{};
    for (int underscores = 0; underscores < static_cast<int>(tokens.size()); ++underscores)
        tokens[underscores] = {restTokenText(underscores), restTokenCode(underscores)};
    return tokens;
}();

enum class Modifier { Staccato, Lengthen, Legato, Sharpen, Dot };

struct ModifierToken {
    std::string_view text;
    Modifier modifier;
};

inline constexpr std::array<ModifierToken, 5> ModifierTokens{{
    {"0", Modifier::Staccato},
    {"-", Modifier::Lengthen},
    {"~", Modifier::Legato},
    {"#", Modifier::Sharpen},
    {"(.)", Modifier::Dot},
}};

// Silence can be made longer or dotted, but not legato, staccato or sharp: such a mark after a rest
// makes the text illegal.
constexpr bool appliesToRests(Modifier modifier) {
    return modifier == Modifier::Lengthen || modifier == Modifier::Dot;
}

// Changes the note in place when the modifier's guard holds; a mark given twice therefore acts once.
constexpr void applyModifier(Modifier modifier, NoteCode& note) {
    switch (modifier) {
    case Modifier::Staccato:
        if (articulationOf(note.length) == NormalArticulation)
            note.length += 20;
        break;
    case Modifier::Lengthen:
        if (exponentOf(note.length) != 0)
            note.length -= 1;
        break;
    case Modifier::Legato:
        if (articulationOf(note.length) == NormalArticulation)
            note.length += 10;
        break;
    case Modifier::Sharpen:
        if (sharpOf(note.pitch) == 0)
            note.pitch += 100;
        break;
    case Modifier::Dot:
        if (dottedOf(note.length) != 1)
            note.length += 100;
        break;
    }
}

struct IllegalToken {};

// What is wrong with an illegal token, judged from its characters alone, so that a person can be told
// how to mend it. A token with a foreign character is that whatever else it holds; one with a mark
// character is about marks; the others are about their digits and rest letters, then the dots and
// underscores around the one there is.
enum class TokenFlaw : std::uint8_t {
    Empty,              // nothing between two commas, or before the first
    ForeignCharacter,   // a character the notation does not use: a letter, a tab, a Chinese character
    MarkNotAlone,       // a mark joined to a note or to another mark: "#1", "1-", "(.)~"
    MissingComma,       // two digits or rests in one token: "12", "1.2", "1r"
    NotADegree,         // one digit, but not 1 to 7: "8", "9_", ".0"
    BothRegisterDots,   // a dot before and after the degree: ".1."
    DottedRest,         // a register dot on a rest, which has no pitch: ".r", "r._"
    TooManyUnderscores, // "1___"
    Misshapen,          // notation characters in no order the notation knows: "(.", "._", "1_."
};

// The flaw of a token that lookupToken finds illegal. A long token is judged by its first bytes, as
// far as they were kept.
TokenFlaw flawOf(std::string_view illegalToken);

// What a token is: a note or a rest with its code, a modifier, or illegal (the empty token included).
using TokenMeaning = std::variant<IllegalToken, NoteCode, Modifier>;

TokenMeaning lookupToken(std::string_view token);

} // namespace kelvane
