// A program for a board that plays tunes in turn: the firmware folder's main.c and Makefile, the
// player header, and the three files written for each program (board.h, tunes.h, board.mk).
#pragma once

#include "kelvane/board/Board.h"
#include "kelvane/encoding/NoteCodeBuffer.h"
#include "kelvane/preview/PlayOptions.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kelvane::board {

struct ProgramTune {
    std::string label;         // where it came from, such as its file's name
    NoteCodeBuffer notes;      // as the encoder gives them, closed by the pair 0, 0
    preview::PlayOptions play; // key, octave shift and speed; the board gives the crystal

    int noteCount() const { return notes.count < 2 ? 0 : static_cast<int>(notes.count / 2 - 1); }
};

struct SourceFile {
    std::string name;
    std::string text;
};

class FirmwareProgram {
public:
    static constexpr const char* MainSource = "main.c";
    // Functions of main.c: where each round of tunes begins, and where the program rests at the end.
    static constexpr const char* RoundStart = "PlayTunes";
    static constexpr const char* TunesEnd = "TunesPlayed";
    static constexpr std::size_t MaxNameLength = 64;

    // name: see isValidName; tunes: at least one, each with at least one note and Play settings in range.
    FirmwareProgram(std::string name, Board board, std::vector<ProgramTune> tunes, bool loops);

    const std::string& name() const { return name_; }
    const Board& board() const { return board_; }
    const std::vector<ProgramTune>& tunes() const { return tunes_; }
    bool loops() const { return loops_; }
    int noteCount() const;

    // board.h (the player's settings), tunes.h (the arrays and their Play calls) and board.mk (the
    // name and memories the Makefile builds with).
    std::vector<SourceFile> generatedFiles() const;

    // The whole program: the fixed files read from the data folder, then the generated ones; or why a
    // fixed file cannot be read.
    std::variant<std::vector<SourceFile>, std::string> sources(const std::string& dataFolder) const;

    // A name is letters, digits, '.', '-' and '_', not beginning with '.' or '-', at most MaxNameLength
    // long: it names files and a make target.
    static bool isValidName(std::string_view name);
    // A valid name made from a tune file's name ("two tigers.mid" gives "two-tigers"), or "tunes".
    static std::string nameFrom(std::string_view fileName);

private:
    std::string boardHeader() const;
    std::string tunesHeader() const;
    std::string makeSettings() const;

    std::string name_;
    Board board_;
    std::vector<ProgramTune> tunes_;
    bool loops_;
};

} // namespace kelvane::board
