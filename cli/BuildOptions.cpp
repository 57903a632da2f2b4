#include "BuildOptions.h"

#include "OptionMisuse.h"
#include "WholeNumber.h"
#include "kelvane/encoding/TerminalQuoting.h"

#include "kelvane/board/FirmwareProgram.h"
#include "kelvane/preview/PlayOptions.h"

#include <getopt.h>

#include <algorithm>
#include <climits>
#include <iterator>

namespace kelvane::cli {

using preview::PlayOptions;

std::string buildUsage() {
    return "Usage: kelvane-build --board ID [--key K] [--octave O] [--speed S] [--loop] [--name NAME]\n"
           "                     [-o OUT.hex] [--keep DIR] [--verify] TUNE...\n"
           "       kelvane-build --list-boards\n"
           "Build the firmware image that plays the tunes on a board, one after another: a program for the\n"
           "Tonbrek player compiled with SDCC, written as Intel HEX. A tune is numbered notation or a song\n"
           "kelvane-import reads (MIDI, MusicXML, RTTTL).\n"
           "\n"
           "  --board ID       the board (see --list-boards)\n"
           "  --list-boards    list the boards: id, chip, crystal in Hz, beeper pin, tone timer, flash and\n"
           "                   RAM bytes, description\n"
           "  --key K          semitones up, 0 to 11 (default 0, or an imported song's own)\n"
           "  --octave O       1 an octave down, 2 as written, 3 an octave up (default 2, or the song's)\n"
           "  --speed S        quarter notes a minute, 1 to " +
           std::to_string(PlayOptions::MaxSpeed) + " (default " +
           std::to_string(PlayOptions::SampleTuneSpeed) +
           ", or the song's)\n"
           "  --loop           play the tunes again and again instead of once\n"
           "  --name NAME      the program's name: letters, digits, '.', '-', '_' (default: the first "
           "tune's)\n"
           "  -o, --output OUT the image to write (default NAME.hex); replaced only once it is complete\n"
           "  --keep DIR       also leave the program's sources and a Makefile in DIR, replacing only\n"
           "                   files it kept there itself, unchanged since\n"
           "  --verify         run the image in the 8051 simulator first: it is written only when every\n"
           "                   note is within 0.5% of its pitch and 1% of its length\n"
           "  --help           show this help and exit\n"
           "  --version        show the version and exit\n"
           "\n"
           "The board's own values may be replaced; the generic board takes them all:\n"
           "  --crystal HZ     the crystal in hertz, " +
           std::to_string(PlayOptions::MinCrystalHz) + " to " + std::to_string(PlayOptions::MaxCrystalHz) +
           "\n"
           "  --beeper PIN     the beeper's pin, such as P1.5\n"
           "  --beeper-idle L  the level the pin rests at: 1 for a PNP driver, 0 for an NPN or ULN2003 one\n"
           "  --tone-timer T   2 on chips with timer 2 (an 8052), 1 on chips without it\n"
           "  --flash BYTES, --ram BYTES, --xram BYTES\n"
           "                   the chip's memories, for the generic board\n"
           "\n"
           "Exit status:\n"
           "  0  the image is written (and proven)\n"
           "  1  the tunes give no image for the board: illegal notation, nothing to import, too large\n"
           "     for the chip, or not proven in the simulator\n"
           "  2  misuse, an unknown board or impossible settings, a tune that cannot be read, or SDCC or\n"
           "     the simulator missing or failing\n"
           "  3  output that cannot be written (the image, the kept sources, standard output)\n";
}

namespace {

// Values above any character, so that getopt_long never mistakes them for short options.
enum OptionId {
    Output = 'o',
    Board = 256,
    ListBoards,
    Key,
    Octave,
    Speed,
    Loop,
    Name,
    Keep,
    Verify,
    Crystal,
    Beeper,
    BeeperIdle,
    ToneTimer,
    Flash,
    Ram,
    Xram,
    Help,
    Version
};

constexpr option LongOptions[] = {
    {"board", required_argument, nullptr, Board},
    {"list-boards", no_argument, nullptr, ListBoards},
    {"key", required_argument, nullptr, Key},
    {"octave", required_argument, nullptr, Octave},
    {"speed", required_argument, nullptr, Speed},
    {"loop", no_argument, nullptr, Loop},
    {"name", required_argument, nullptr, Name},
    {"output", required_argument, nullptr, Output},
    {"keep", required_argument, nullptr, Keep},
    {"verify", no_argument, nullptr, Verify},
    {"crystal", required_argument, nullptr, Crystal},
    {"beeper", required_argument, nullptr, Beeper},
    {"beeper-idle", required_argument, nullptr, BeeperIdle},
    {"tone-timer", required_argument, nullptr, ToneTimer},
    {"flash", required_argument, nullptr, Flash},
    {"ram", required_argument, nullptr, Ram},
    {"xram", required_argument, nullptr, Xram},
    {"help", no_argument, nullptr, Help},
    {"version", no_argument, nullptr, Version},
    {nullptr, 0, nullptr, 0},
};

std::string nameOf(int id) { return optionName(LongOptions, id); }

// A whole number within a range, as the option takes it.
struct NumberOption {
    int id;
    int first, last;
    std::optional<int> BuildOptions::*play;          // a Play setting, or
    std::optional<int> board::BoardSettings::*board; // a value of the board, checked against its chip
};

constexpr NumberOption NumberOptions[] = {
    {Key, 0, PlayOptions::MaxKey, &BuildOptions::key, nullptr},
    {Octave, PlayOptions::MinOctave, PlayOptions::MaxOctave, &BuildOptions::octave, nullptr},
    {Speed, 1, PlayOptions::MaxSpeed, &BuildOptions::speed, nullptr},
    {Crystal, 0, INT_MAX, nullptr, &board::BoardSettings::crystalHz},
    {BeeperIdle, 0, INT_MAX, nullptr, &board::BoardSettings::beeperIdle},
    {ToneTimer, 0, INT_MAX, nullptr, &board::BoardSettings::toneTimer},
    {Flash, 0, INT_MAX, nullptr, &board::BoardSettings::flashBytes},
    {Ram, 0, INT_MAX, nullptr, &board::BoardSettings::ramBytes},
    {Xram, 0, INT_MAX, nullptr, &board::BoardSettings::xramBytes},
};

std::optional<UsageError> setNumber(const NumberOption& number, std::string_view text,
                                    BuildOptions& options) {
    const std::optional<int> value = wholeNumberIn(text, number.first, number.last);
    if (!value)
        return UsageError{
            nameOf(number.id) + " takes a whole number" +
            (number.play ? " from " + std::to_string(number.first) + " to " + std::to_string(number.last)
                         : std::string()) +
            ", not " + terminalQuoted(text)};
    if (number.play)
        options.*number.play = value;
    else
        options.boardSettings.*number.board = value;
    return std::nullopt;
}

std::optional<UsageError> setText(int id, const char* text, BuildOptions& options) {
    if (*text == '\0')
        return UsageError{nameOf(id) + " needs a value"};
    switch (id) {
    case Board:
        options.board = text;
        break;
    case Output:
        options.output = text;
        break;
    case Keep:
        options.keep = text;
        break;
    case Name:
        if (!board::FirmwareProgram::isValidName(text))
            return UsageError{
                "--name takes letters, digits, '.', '-' and '_', not beginning with '.' or '-', at "
                "most " +
                std::to_string(board::FirmwareProgram::MaxNameLength) + " of them, not " +
                terminalQuoted(text)};
        options.name = text;
        break;
    case Beeper:
        options.boardSettings.beeper = board::PortPin::parse(text);
        if (!options.boardSettings.beeper)
            return UsageError{"--beeper takes a pin of P0 to P3 such as P1.5, not " + terminalQuoted(text)};
        break;
    }
    return std::nullopt;
}

} // namespace

std::optional<UsageError> parseBuildOptions(int argc, char** argv, BuildOptions& options) {
    const auto take = [&](int id, const char* value) -> std::optional<UsageError> {
        switch (id) {
        case Help:
            options.help = true;
            break;
        case Version:
            options.version = true;
            break;
        case ListBoards:
            options.listBoards = true;
            break;
        case Loop:
            options.loop = true;
            break;
        case Verify:
            options.verify = true;
            break;
        case Board:
        case Output:
        case Keep:
        case Name:
        case Beeper:
            return setText(id, value, options);
        default:
            return setNumber(*std::ranges::find(NumberOptions, id, &NumberOption::id), value, options);
        }
        return std::nullopt;
    };
    if (std::optional<UsageError> misuse = readOptions(argc, argv, ":o:", LongOptions, take))
        return misuse;
    options.tunes.assign(argv + optind, argv + argc);
    if (options.help || options.version || options.listBoards)
        return std::nullopt;
    if (!options.board)
        return UsageError{"no board given (--board ID; --list-boards lists them)"};
    if (options.tunes.empty())
        return UsageError{"no tune given"};
    return std::nullopt;
}

} // namespace kelvane::cli
