/*
 * Reads a VCD dump piece by piece and reports level changes of the named signals. feed cuts the
 * text into blank-separated words and passes each to word, which gathers declarations up to $end
 * and otherwise follows timestamps and one-bit values. Declarations must come before the values
 * that use them, since they set the time scale and each signal's code. Call finish after the last
 * piece: it handles a final word with no blank after it and throws if a named signal was never
 * declared.
 */
#include "kelvane/board/VcdStream.h"

#include <cctype>
#include <charconv>
#include <stdexcept>

namespace kelvane::board {
namespace {

double unitSeconds(const std::string& unit) {
    // The bare "s" must stay last, as every other unit also ends in it. "10us" matches "us" and
    // gives 10 * 1e-6 seconds.
    static const std::pair<const char*, double> units[] = {{"fs", 1e-15}, {"ps", 1e-12}, {"ns", 1e-9},
                                                           {"us", 1e-6},  {"ms", 1e-3},  {"s", 1}};
    for (const auto& [name, seconds] : units)
        if (unit.ends_with(name))
            return seconds * std::stod(unit.substr(0, unit.size() - std::char_traits<char>::length(name)));
    throw std::runtime_error("unknown VCD time unit " + unit);
}

bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

} // namespace

VcdStream::VcdStream(std::vector<std::string> signalNames, Change onChange) : onChange_(std::move(onChange)) {
    for (std::string& name : signalNames)
        signals_.push_back({std::move(name), {}, {}, {}});
}

void VcdStream::feed(std::string_view piece) {
    std::size_t at = 0;
    while (at < piece.size()) {
        const std::size_t start = at;
        while (at < piece.size() && !isBlank(piece[at]))
            ++at;
        // The word may go on in the next piece, so it waits in pending_ until a blank or finish
        // ends it: "#12" then "50 " gives "#1250".
        if (at == piece.size()) {
            pending_.append(piece.substr(start));
            return;
        }
        if (pending_.empty()) {
            if (at > start)
                word(piece.substr(start, at - start));
        } else {
            pending_.append(piece.substr(start, at - start));
            word(pending_);
            pending_.clear();
        }
        ++at;
    }
}

void VcdStream::finish() {
    if (!pending_.empty()) {
        const std::string last = std::move(pending_);
        pending_.clear();
        word(last);
    }
    for (const Signal& signal : signals_)
        if (signal.code.empty())
            throw std::runtime_error("no signal " + signal.name + " in the dump");
}

void VcdStream::word(std::string_view word) {
    if (reading_ != Reading::Body) {
        if (word != "$end") {
            declaration_.emplace_back(word);
            return;
        }
        if (reading_ == Reading::Timescale) {
            std::string unit;
            // Number and unit may be separate words: "10 us" and "10us" both become "10us".
            for (const std::string& piece : declaration_)
                unit += piece;
            scale_ = unitSeconds(unit);
        } else if (declaration_.size() >= 4) {
            // $var type width code name [range] $end
            for (Signal& signal : signals_)
                if (signal.name == declaration_[3])
                    signal.code = declaration_[2];
        }
        declaration_.clear();
        reading_ = Reading::Body;
        return;
    }
    if (word == "$timescale") {
        reading_ = Reading::Timescale;
    } else if (word == "$var") {
        reading_ = Reading::Var;
    } else if (word[0] == '#') {
        // With a scale of 10 us, "#250" sets now_ to 0.0025 seconds; an unreadable number leaves
        // the time as it was.
        double ticks = 0;
        if (std::from_chars(word.data() + 1, word.data() + word.size(), ticks).ec == std::errc())
            now_ = ticks * scale_;
    } else if (word[0] == '0' || word[0] == '1') {
        const std::string_view code = word.substr(1);
        // The loop doesn't stop at a match, because several names may share one code.
        for (std::size_t i = 0; i < signals_.size(); ++i) {
            Signal& signal = signals_[i];
            if (signal.code.empty() || signal.code != code)
                continue;
            const bool level = word[0] == '1';
            // The dump starts with the initial value, and repeats a value the program writes again;
            // only changes count.
            if (!signal.current)
                signal.initial = level;
            else if (*signal.current != level)
                onChange_(i, now_, level);
            signal.current = level;
        }
    }
}

} // namespace kelvane::board
