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

} // namespace kelvane
