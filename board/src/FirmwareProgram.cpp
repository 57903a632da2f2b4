/*
 * Puts together the source files that SDCC compiles for one board and its tunes. sources() is the
 * way in: it reads the fixed files from the data folder and adds the generated ones, which are
 * built from the members alone. Those carry the board's settings, the tunes as byte arrays with a
 * macro listing them, and the make settings. The name functions at the end check a program name or
 * derive one from a file name.
 */
#include "kelvane/board/FirmwareProgram.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace kelvane::board {
namespace {

// The fixed files and where the data folder keeps them.
struct FixedFile {
    // The name the file gets in the build folder, which may differ from its place in the data
    // folder.
    const char* name;
    const char* inDataFolder;
};
constexpr FixedFile FixedFiles[] = {
    {"main.c", "program/main.c"}, {"Makefile", "program/Makefile"}, {"Tonbrek.h", "Tonbrek.h"}};

constexpr std::size_t BytesPerLine = 16; // eight notes

bool isNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
}

// Text from outside (a file name, a description) made safe inside a C block comment.
std::string commentText(std::string_view text) {
    // Control characters, line breaks among them, become spaces. The cast matters where char is
    // signed: without it the bytes of UTF-8 letters would be negative and be blanked too.
    std::string safe;
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
        if (c == '/' && !safe.empty() && safe.back() == '*')
            safe += ' ';
        safe += c;
    }
    return safe;
}

std::string hexByte(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

// Counts from 1. The array definitions and the macro's list both take their names from here, so
// they agree.
std::string arrayName(std::size_t index) { return "Tune" + std::to_string(index + 1); }

} // namespace

FirmwareProgram::FirmwareProgram(std::string name, Board board, std::vector<ProgramTune> tunes, bool loops)
    : name_(std::move(name)), board_(std::move(board)), tunes_(std::move(tunes)), loops_(loops) {}

int FirmwareProgram::noteCount() const {
    int notes = 0;
    for (const ProgramTune& tune : tunes_)
        notes += tune.noteCount();
    return notes;
}

std::vector<SourceFile> FirmwareProgram::generatedFiles() const {
    return {{"board.h", boardHeader()}, {"tunes.h", tunesHeader()}, {"board.mk", makeSettings()}};
}

std::string FirmwareProgram::boardHeader() const {
    const Board& b = board_;
    std::ostringstream text;
    text << "/* board.h -- the player's settings for the board " << b.id << " (chip " << b.chip.id << "):\n"
         << "   " << commentText(b.description) << ". Written by kelvane-build. */\n"
         << "#define TONBREK_CRYSTAL_HZ\t" << b.crystalHz << "UL\n"
         << "#define TONBREK_BEEPER_PORT\t" << hexByte(static_cast<unsigned>(b.beeper.portAddress()))
         << "\t/* " << b.beeper.name() << " */\n"
         << "#define TONBREK_BEEPER_BIT\t" << b.beeper.bit << "\n"
         << "#define TONBREK_BEEPER_IDLE\t" << b.beeperIdle << "\t/* the level the pin rests at */\n"
         << "#define TONBREK_TONE_TIMER\t" << b.toneTimer << "\n";
    return text.str();
}

std::string FirmwareProgram::tunesHeader() const {
    std::ostringstream text;
    text << "/* tunes.h -- the tunes in the order they play, as the player stores them. Written by "
            "kelvane-build. */\n";
    for (std::size_t i = 0; i < tunes_.size(); ++i) {
        const NoteCodeBuffer& notes = tunes_[i].notes;
        text << "\n/* " << commentText(tunes_[i].label) << ": " << tunes_[i].noteCount() << " notes */\n"
             << "unsigned char __code " << arrayName(i) << "[] = {";
        // The separator goes before each byte, so no comma trails. Bytes 0 and 1 are joined by a
        // bare comma, byte 2 follows a comma and a space, and byte 16 starts a new line.
        for (std::size_t at = 0; at < notes.count; ++at)
            text << (at == 0                  ? "\n\t"
                     : at % BytesPerLine == 0 ? ",\n\t"
                     : at % 2 == 0            ? ", "
                                              : ",")
                 << hexByte(notes.bytes[at]);
        text << "\n};\n";
    }
    text << "\n/* Each tune's array, key, octave shift and speed, as Play takes them */\n"
         << "#define PROGRAM_TUNES(X)";
    // Each tune continues the macro's line with a backslash. Two tunes give X(Tune1, ...) X(Tune2,
    // ...), and the code using the list defines X.
    for (std::size_t i = 0; i < tunes_.size(); ++i) {
        const preview::PlayOptions& play = tunes_[i].play;
        text << " \\\n\tX(" << arrayName(i) << ", " << play.key << ", " << play.octave << ", " << play.speed
             << ")";
    }
    text << "\n/* 1: the tunes play again and again; 0: once */\n"
         << "#define PROGRAM_LOOPS\t" << (loops_ ? 1 : 0) << "\n";
    return text.str();
}

std::string FirmwareProgram::makeSettings() const {
    std::ostringstream text;
    text << "# board.mk -- the program's name and the memories of the board " << board_.id << " (chip "
         << board_.chip.id << "). Written by kelvane-build.\n"
         << "NAME = " << name_ << "\n"
         << "FLASH = " << board_.flashBytes << "\n"
         << "RAM = " << board_.ramBytes << "\n"
         << "XRAM = " << board_.xramBytes << "\n";
    return text.str();
}

std::variant<std::vector<SourceFile>, std::string>
FirmwareProgram::sources(const std::string& dataFolder) const {
    std::vector<SourceFile> files;
    for (const FixedFile& fixed : FixedFiles) {
        const std::string path = dataFolder + "/" + fixed.inDataFolder;
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // A file that cannot be opened ends the whole call with a message and no partial list. An
        // empty file passes, since it marks only the text stream as failed.
        if (!in || in.bad())
            return "cannot read " + path;
        files.push_back({fixed.name, text.str()});
    }
    for (SourceFile& generated : generatedFiles())
        files.push_back(std::move(generated));
    return files;
}

bool FirmwareProgram::isValidName(std::string_view name) {
    // The test for an empty name must come first, as name[0] is read after it. A dot or dash is
    // allowed further on but not at the start.
    return !name.empty() && name.size() <= MaxNameLength && name[0] != '.' && name[0] != '-' &&
           std::ranges::all_of(name, isNameCharacter);
}

std::string FirmwareProgram::nameFrom(std::string_view fileName) {
    // Without a slash rfind gives npos, and adding 1 wraps it to 0, which keeps the whole name.
    fileName = fileName.substr(fileName.rfind('/') + 1);
    fileName = fileName.substr(0, fileName.rfind('.'));
    std::string name;
    for (char c : fileName) {
        const char kept = isNameCharacter(c) && c != '.' ? c : '-';
        // A run of unusable characters leaves one dash, and none at the start: "My Song
        // (1).v2.txt" becomes "My-Song-1-v2".
        if (!(kept == '-' && (name.empty() || name.back() == '-')))
            name += kept;
    }
    while (!name.empty() && name.back() == '-')
        name.pop_back();
    name = name.substr(0, MaxNameLength);
    // A name with nothing usable in it, such as ".txt", ends up empty here and gets the fallback.
    return isValidName(name) ? name : "tunes";
}

} // namespace kelvane::board
