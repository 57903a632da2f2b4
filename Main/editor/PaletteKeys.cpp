/*
 * Fills one table with 70 button records the first time it is asked for, then serves it whole or
 * by button number. The note keys are made by walking the forms and, within each, the degrees; the
 * form gives the picture and NoteTokens gives the typed text, so both tables must keep that same
 * order. The mark row follows from a list written out by hand.
 */
#include "PaletteKeys.h"

#include "kelvane/encoding/NotationTokens.h"

#include <algorithm>
#include <stdexcept>

namespace kelvane::palette {
namespace {

// Columns step by 24, a 21-pixel button and a gap of 3. Rows step by 32, a 29-pixel button and the
// same gap, with 8 more after every third row for the divider: 72 + 29 = 101, line at 104, next
// row at 112.
constexpr std::array<int, DegreeCount> ColumnLefts{8, 32, 56, 80, 104, 128, 152};
constexpr std::array<int, NoteForms.size()> NoteRowTops{8, 40, 72, 112, 144, 176, 216, 248, 280};
constexpr int MarkRowTop = 320;

// Button numbers of the note rows, degree 1 to 7, in the order of the note forms.
constexpr int NoteRowButtons[NoteForms.size()][DegreeCount] = {
    {10, 11, 12, 13, 14, 15, 16}, {35, 37, 43, 44, 45, 46, 47}, {48, 49, 50, 51, 52, 53, 54},
    {1, 2, 3, 4, 5, 6, 7},        {24, 25, 26, 27, 28, 29, 30}, {31, 32, 34, 40, 38, 33, 39},
    {17, 18, 19, 20, 21, 22, 23}, {55, 56, 57, 58, 59, 60, 61}, {62, 63, 64, 65, 66, 67, 68},
};

// Appended in place: GCC 12 warns falsely (-Wrestrict) of the inlined " " + std::string(token).
std::string typedToken(std::string_view token) {
    std::string typed(" ");
    typed.append(token).push_back(',');
    return typed;
}

std::string modifierText(Modifier modifier) {
    // The match is used without a test for the end, so a modifier passed here must have an entry
    // in ModifierTokens.
    const auto mark = std::find_if(ModifierTokens.begin(), ModifierTokens.end(),
                                   [modifier](const ModifierToken& m) { return m.modifier == modifier; });
    return typedToken(mark->text);
}

std::array<PaletteKey, KeyCount> buildKeys() {
    std::array<PaletteKey, KeyCount> keys;
    std::size_t i = 0;
    for (std::size_t row = 0; row < NoteForms.size(); ++row) {
        const NoteForm form = NoteForms[row];
        for (int column = 0; column < DegreeCount; ++column) {
            // Row 3, column 4 reads token 3 * 7 + 4 = 25 and gives it button 5.
            const NoteToken& token = NoteTokens[row * DegreeCount + column];
            keys[i++] = {NoteRowButtons[row][column],
                         ColumnLefts[column],
                         NoteRowTops[row],
                         typedToken(token.text.view()),
                         {Symbol::Digit, column + 1, form.registerDigit, form.underscores},
                         ""};
        }
    }
    // The bar and the line break are typed bare, without the space and comma that typedToken puts
    // round a token.
    const PaletteKey marks[] = {
        {41, ColumnLefts[0], MarkRowTop, modifierText(Modifier::Lengthen), {Symbol::Dash}, "延时"},
        {42, ColumnLefts[1], MarkRowTop, modifierText(Modifier::Dot), {Symbol::AugmentationDot}, "浮点"},
        {70, ColumnLefts[2], MarkRowTop, modifierText(Modifier::Legato), {Symbol::Tilde}, "连音线"},
        {8, ColumnLefts[3], MarkRowTop, modifierText(Modifier::Staccato), {Symbol::Zero}, "休止符"},
        {71, ColumnLefts[4], MarkRowTop, modifierText(Modifier::Sharpen), {Symbol::Sharp}, "升半音"},
        {9, ColumnLefts[5], MarkRowTop, "|", {Symbol::Bar}, "分隔线"},
        {36, ColumnLefts[6], MarkRowTop, "\r\n", {Symbol::ReturnArrow}, "回车"},
    };
    // The note loops leave i at 63, so these seven marks end exactly at KeyCount; another mark
    // needs a larger KeyCount.
    for (const PaletteKey& mark : marks)
        keys[i++] = mark;
    return keys;
}

} // namespace

const std::array<PaletteKey, KeyCount>& paletteKeys() {
    static const std::array<PaletteKey, KeyCount> keys = buildKeys();
    return keys;
}

const PaletteKey& paletteKey(int buttonNumber) {
    const auto& keys = paletteKeys();
    const auto key = std::find_if(keys.begin(), keys.end(), [buttonNumber](const PaletteKey& k) {
        return k.buttonNumber == buttonNumber;
    });
    // Numbers have gaps: 69 belongs to no key and throws.
    if (key == keys.end())
        throw std::out_of_range("no palette button " + std::to_string(buttonNumber));
    return *key;
}

} // namespace kelvane::palette
