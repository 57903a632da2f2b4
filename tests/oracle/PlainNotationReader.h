// A second, deliberately plain reading of the notation, written from the rules alone and sharing no code
// or table with encoding/, so that the fuzzer and the tests have something independent to hold the
// encoder against.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane::oracle {

struct PlainReading {
    // MarkAfterRest: "~", "0" or "#" given to a rest.
    enum class Verdict { Accepted, IllegalToken, TooManyNotes, MarkAfterRest };

    // A token refused while reading on past every refusal, as an editor marks them.
    struct Fault {
        Verdict verdict;
        // The token's first character (its comma when empty) and one past its last (past the comma).
        std::size_t offset;
        std::size_t end;

        friend bool operator==(const Fault&, const Fault&) = default;
    };

    Verdict verdict = Verdict::Accepted;
    // When accepted: every note's pitch and length byte, then the closing pair 0, 0.
    std::vector<std::uint8_t> bytes;
    // When refused: the offset in the original text of the refused token's first character, or of its
    // closing comma when the token is empty.
    std::size_t offset = 0;
    // Where that offset stands for an editor: lines end at CR LF, a lone CR or a lone LF; columns count
    // UTF-8 characters. Both from 1.
    std::size_t line = 1;
    std::size_t column = 1;
    // Every refused token of the whole text, and the number of notes and rests, those past the limit
    // included.
    std::vector<Fault> faults;
    std::size_t notes = 0;
};

inline constexpr std::size_t MostNotesInATune = 2047;

PlainReading readNotationPlainly(std::string_view text);

} // namespace kelvane::oracle
