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

TEST(TerminalQuoting, QuotesOnlyWhenNeededAtTheStartOfALine) {
    EXPECT_EQ(terminalQuotedIfNeeded("songs/tune-1.txt"), "songs/tune-1.txt");
    EXPECT_EQ(terminalQuotedIfNeeded("\xE4\xB8\xAD.txt"), "\xE4\xB8\xAD.txt");
    EXPECT_EQ(terminalQuotedIfNeeded("my tune.txt"), "'my tune.txt'");
    EXPECT_EQ(terminalQuotedIfNeeded("a\nb"), "'a'$'\\n''b'");
    EXPECT_EQ(terminalQuotedIfNeeded(""), "''");
}

} // namespace
} // namespace kelvane
