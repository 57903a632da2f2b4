// The boards file: the chips and the board presets that the tools and the window offer.
//
// A text file of sections, each a chip or a board, with one "field = value" a line; "#" begins a
// comment line.
//
//   [chip 89C52]                       [board 89c52-12m-p15]
//   pins = P0 P1 P2 P3                 description = 89C52 board, 12 MHz, beeper on P1.5
//   timer2 = yes                       chip = 89C52
//   flash = 8192                       crystal = 12000000
//   ram = 256                          beeper = P1.5
//   xram = 0                           beeper-idle = 1
//   simulator = C52                    tone-timer = 2
//
// A chip needs pins, timer2 and simulator; flash and ram left out are given on the command line,
// xram left out is 0. A board needs description and chip, and may add description-zh for the window; crystal,
// beeper and tone-timer left out are given on the command line, beeper-idle left out is 1.
#pragma once

#include "kelvane/board/Board.h"
#include "kelvane/board/Chip.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kelvane::board {

// Why a boards file cannot be read: the line (from 1; 0 for the file as a whole) and what is wrong.
struct BoardsFileError {
    int line = 0;
    std::string message;
};

class BoardCatalog {
public:
    // Reads a boards file's text; every preset's values must suit its chip.
    static std::variant<BoardCatalog, BoardsFileError> parse(std::string_view text);
    static std::variant<BoardCatalog, BoardsFileError> load(const std::string& path);

    const std::vector<BoardPreset>& presets() const { return presets_; }
    // The preset with this id, or nullptr.
    const BoardPreset* preset(std::string_view id) const;
    const Chip& chipOf(const BoardPreset& preset) const;
    // Every value known from the preset alone, so it needs nothing from the command line.
    bool isComplete(const BoardPreset& preset) const;

    // The board a preset describes with the values the command line gives (which replace the preset's
    // crystal, beeper and tone timer, and fill in sizes the chip leaves open), or why there is none:
    // a value missing, given where the chip fixes it, or impossible on the chip.
    std::variant<Board, std::string> resolve(const BoardPreset& preset, const BoardSettings& given) const;

private:
    std::vector<Chip> chips_;
    std::vector<BoardPreset> presets_;
};

} // namespace kelvane::board
