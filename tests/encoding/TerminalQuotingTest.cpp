#include "kelvane/encoding/TerminalQuoting.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

// Each expected text is what a POSIX shell with $'...' reads back as the original bytes.
TEST(TerminalQuoting, QuotesAndEscapesLikeGnuTools) {
    const std::pair<std::string, std::string> cases[] = {
        {"tune.txt", "'tune.txt'"},
        {"", "''"},
        {"two words", "'two words'"},
        {"it's", "'it'\\''s'"},
        {"a\nb", "'a'$'\\n''b'"},
        {"\t", "$'\\t'"},
        {"\x1B[31mred", "$'\\033''[31mred'"},
        {"\x7F", "$'\\177'"},
        {"\xE4\xB8\xAD\xE6\x96\x87", "'\xE4\xB8\xAD\xE6\x96\x87'"}, // printable UTF-8 stays
        {"\xC2\x9B", "$'\\302\\233'"},                              // a C1 control character
        {"\xC0\xAF", "$'\\300\\257'"},                              // overlong
        {"\xED\xA0\x80", "$'\\355\\240\\200'"},                     // a surrogate
        {"\xE4\xB8", "$'\\344\\270'"},                              // cut short
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(terminalQuoted(text), shown) << text;
}

// Characters that show nothing but change how the text around them reads: "Solo", a right-to-left
// override and "dim.exe" show as "Soloexe.mid". Unicode gives them the general category Cf (format),
// or Zl and Zp (line and paragraph separators); their neighbours show.
TEST(TerminalQuoting, EscapesInvisibleFormatCharactersButNotTheirVisibleNeighbours) {
    const std::string RightToLeftOverride = "\xE2\x80\xAE"; // U+202E
    const std::pair<std::string, std::string> cases[] = {
        {"Solo" + RightToLeftOverride + "dim.exe", "'Solo'$'\\342\\200\\256''dim.exe'"},
        {"\xE2\x80\xAA", "$'\\342\\200\\252'"},          // U+202A left-to-right embedding
        {"\xE2\x81\xA6", "$'\\342\\201\\246'"},          // U+2066 left-to-right isolate
        {"\xE2\x81\xA9", "$'\\342\\201\\251'"},          // U+2069 pop directional isolate
        {"\xE2\x80\x8F", "$'\\342\\200\\217'"},          // U+200F right-to-left mark
        {"\xD8\x9C", "$'\\330\\234'"},                   // U+061C Arabic letter mark
        {"a\xE2\x80\x8B", "'a'$'\\342\\200\\213'"},      // U+200B zero width space
        {"\xE2\x80\x8D", "$'\\342\\200\\215'"},          // U+200D zero width joiner
        {"\xE2\x81\xA0", "$'\\342\\201\\240'"},          // U+2060 word joiner
        {"\xEF\xBB\xBF", "$'\\357\\273\\277'"},          // U+FEFF byte order mark
        {"\xC2\xAD", "$'\\302\\255'"},                   // U+00AD soft hyphen
        {"\xE2\x80\xA8", "$'\\342\\200\\250'"},          // U+2028 line separator
        {"\xE2\x80\xA9", "$'\\342\\200\\251'"},          // U+2029 paragraph separator
        {"\xF3\xA0\x81\x81", "$'\\363\\240\\201\\201'"}, // U+E0041 tag Latin capital A
        {"\xE2\x80\x90", "'\xE2\x80\x90'"},              // U+2010 hyphen
        {"\xE2\x80\xA7", "'\xE2\x80\xA7'"},              // U+2027 hyphenation point
        {"\xE2\x80\xAF", "'\xE2\x80\xAF'"},              // U+202F narrow no-break space
        {"\xC2\xA0", "'\xC2\xA0'"},                      // U+00A0 no-break space
        {"\xF0\x9D\x84\x9E", "'\xF0\x9D\x84\x9E'"},      // U+1D11E G clef
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(terminalQuoted(text), shown) << shown;
    EXPECT_EQ(terminalQuotedIfNeeded("Solo" + RightToLeftOverride + "dim.exe"),
              "'Solo'$'\\342\\200\\256''dim.exe'");
}

TEST(TerminalQuoting, QuotesOnlyWhenNeededAtTheStartOfALine) {
    EXPECT_EQ(terminalQuotedIfNeeded("songs/tune-1.txt"), "songs/tune-1.txt");
    EXPECT_EQ(terminalQuotedIfNeeded("\xE4\xB8\xAD.txt"), "\xE4\xB8\xAD.txt");
    EXPECT_EQ(terminalQuotedIfNeeded("my tune.txt"), "'my tune.txt'");
    EXPECT_EQ(terminalQuotedIfNeeded("a\nb"), "'a'$'\\n''b'");
    EXPECT_EQ(terminalQuotedIfNeeded(""), "''");
}

} // namespace
} // namespace kelvane
