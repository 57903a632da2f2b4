#include "kelvane/encoding/NotationTokens.h"

#include <algorithm>
#include <cstdint>

namespace kelvane {
namespace {

// A token of up to four bytes packed into one number, with its length, so that the tables can be
// searched by comparing numbers. Matching stays exact: equal keys mean equal tokens.
constexpr std::uint64_t tokenKey(std::string_view token) {
    std::uint64_t key = 0;
    for (char c : token)
        key = key << 8 | static_cast<unsigned char>(c);
    return key | std::uint64_t{token.size()} << 40;
}

struct KeyedMeaning {
    std::uint64_t key;
    TokenMeaning meaning;
};

constexpr std::size_t TokenCount = NoteTokens.size() + RestTokens.size() + ModifierTokens.size();

const std::array<KeyedMeaning, TokenCount> SortedTokens = [] {
    std::array<KeyedMeaning, TokenCount> sorted{};
    std::size_t i = 0;
    for (const NoteToken& note : NoteTokens)
        sorted[i++] = {tokenKey(note.text.view()), note.code};
    for (const NoteToken& rest : RestTokens)
        sorted[i++] = {tokenKey(rest.text.view()), rest.code};
    for (const ModifierToken& mark : ModifierTokens)
        sorted[i++] = {tokenKey(mark.text), mark.modifier};
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    return sorted;
}();

} // namespace

TokenMeaning lookupToken(std::string_view token) {
    if (token.empty() || token.size() > LongestTokenLength)
        return IllegalToken{};
    const std::uint64_t key = tokenKey(token);
    const auto found =
        std::lower_bound(SortedTokens.begin(), SortedTokens.end(), key,
                         [](const KeyedMeaning& entry, std::uint64_t k) { return entry.key < k; });
    if (found == SortedTokens.end() || found->key != key)
        return IllegalToken{};
    return found->meaning;
}

TokenFlaw flawOf(std::string_view illegalToken) {
    constexpr std::string_view markCharacters = "-~#()";
    constexpr std::string_view noteCharacters = "0123456789r._";
    const auto holds = [](std::string_view set) { return [set](char c) { return set.find(c) != set.npos; }; };
    const auto isItem = holds("0123456789r"); // what stands for one note or rest
    const std::string_view token = illegalToken;

    if (token.empty())
        return TokenFlaw::Empty;
    if (!std::ranges::all_of(token,
                             [&](char c) { return holds(markCharacters)(c) || holds(noteCharacters)(c); }))
        return TokenFlaw::ForeignCharacter;
    if (std::ranges::any_of(token, holds(markCharacters))) {
        // "(." or "(..)" is a dot mark gone wrong rather than a mark beside something else.
        const bool brokenDotMark =
            std::ranges::all_of(token, holds("(.)")) && token.find("(.)") == token.npos;
        return brokenDotMark ? TokenFlaw::Misshapen : TokenFlaw::MarkNotAlone;
    }
    const auto items = std::ranges::count_if(token, isItem);
    if (items > 1)
        return TokenFlaw::MissingComma;
    if (items == 0)
        return TokenFlaw::Misshapen;
    const std::size_t itemAt = static_cast<std::size_t>(std::ranges::find_if(token, isItem) - token.begin());
    const char item = token[itemAt];
    const bool dotBefore = token.substr(0, itemAt).find('.') != token.npos;
    const bool dotAfter = token.substr(itemAt).find('.') != token.npos;
    if (item == 'r' && (dotBefore || dotAfter))
        return TokenFlaw::DottedRest;
    if (item != 'r' && (item < '1' || item > '0' + DegreeCount))
        return TokenFlaw::NotADegree;
    if (dotBefore && dotAfter)
        return TokenFlaw::BothRegisterDots;
    constexpr int mostUnderscores = std::ranges::max(NoteForms, {}, &NoteForm::underscores).underscores;
    if (std::ranges::count(token, '_') > mostUnderscores)
        return TokenFlaw::TooManyUnderscores;
    return TokenFlaw::Misshapen;
}

} // namespace kelvane
