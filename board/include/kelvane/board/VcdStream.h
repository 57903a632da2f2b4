// Reads a value change dump while the simulator writes it, in pieces of any size, and hands on each
// change of the 1-bit signals asked for: the recording is never held whole.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane::board {

class VcdStream {
public:
    // signal: the index in the names asked for.
    using Change = std::function<void(std::size_t signal, double seconds, bool level)>;

    VcdStream(std::vector<std::string> signalNames, Change onChange);

    void feed(std::string_view piece);
    // The dump has ended; throws std::runtime_error when a signal asked for was not in it.
    void finish();

    // Each signal's level when the dump began, once the dump has given it.
    std::optional<bool> initialLevel(std::size_t signal) const { return signals_[signal].initial; }
    // The time the dump has reached.
    double seconds() const { return now_; }

private:
    struct Signal {
        std::string name;
        std::string code;
        std::optional<bool> initial;
        std::optional<bool> current;
    };

    void word(std::string_view word);

    std::vector<Signal> signals_;
    Change onChange_;
    std::string pending_; // a word cut by the end of a piece
    enum class Reading { Body, Timescale, Var } reading_ = Reading::Body;
    std::vector<std::string> declaration_;
    double scale_ = 1e-12;
    double now_ = 0;
};

} // namespace kelvane::board
