// What a score says about its tune besides the notes: the header and the paper.
#pragma once

#include "kelvane/score/Meter.h"

#include <optional>
#include <string>
#include <string_view>

namespace kelvane::score {

enum class Paper { A4, Letter };

struct ScoreSettings {
    static constexpr int MaxKey = 11;
    static constexpr int MaxSpeed = 1200;

    std::string title;
    // The key: semitones above C of the pitch that 1 stands for, as the player's key setting.
    int key = 0;
    // Taken from the text's bars when not given.
    std::optional<Meter> meter;
    int speed = 120; // quarter notes a minute
    Paper paper = Paper::A4;
};

// The key as jianpu writes it after "1=": "C", "♭D", "D", "♭E", "E", "F", "♯F", "G", "♭A", "A", "♭B", "B".
std::string keyName(int key);

// A key given by its name, in jianpu's or the letter-first spelling, with ASCII or music signs: "G",
// "bB", "Bb", "♭B", "F#", "#F", "♯F". Nothing for any other text.
std::optional<int> keyOfName(std::string_view name);

// The page size in points (1/72 inch): A4 is 595.28 by 841.89, Letter 612 by 792.
struct PageSize {
    double width;
    double height;
};
PageSize pageSizeOf(Paper paper);

} // namespace kelvane::score
