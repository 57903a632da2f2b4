// Songs in other formats (Standard MIDI File, MusicXML and .mxl, RTTTL) in as numbered notation.
//
// file bytes → format reader → Melody (one line in sixteenths) → writeNotation → notation text
//                                                                               + Play settings
#pragma once

#include "kelvane/import/ImportError.h"
#include "kelvane/import/ImportReport.h"
#include "kelvane/import/SongPart.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kelvane {

inline constexpr std::size_t MaxSongFileBytes = std::size_t{32} << 20;

// What becomes of a path that names no regular file: a pipe, a named pipe (FIFO), a terminal, a device.
enum class SpecialFiles {
    Refuse, // at once, before anything is read: a named pipe without a writer cannot keep a window waiting
    Read,   // as a command-line tool reads them, waiting for a writer that has not come yet
};

struct ImportedSong {
    std::string notation; // exactly what kelvane-import prints on standard output (LF line ends)
    int key = 0;          // the Play settings line: key 0..11
    int octave = 2;       // 1..3
    int speed = 120;      // quarter notes a minute
    ImportReport report;  // what the import did, printed on standard error before the Play line
};

// Detects the format from the content and converts the melody (track from 1, or the default choice),
// with a score's repeats played unless they are to be ignored.
std::variant<ImportedSong, ImportError> importSongBytes(std::string_view bytes,
                                                        std::optional<int> track = std::nullopt,
                                                        RepeatReading repeats = RepeatReading::Played);
// The same for the content of the file.
std::variant<ImportedSong, ImportError> importSongFile(const std::string& path,
                                                       std::optional<int> track = std::nullopt,
                                                       RepeatReading repeats = RepeatReading::Played,
                                                       SpecialFiles special = SpecialFiles::Refuse);

// The tracks (MIDI format 1), channels (format 0) or parts (MusicXML) that track numbers choose from.
std::variant<std::vector<SongPart>, ImportError> listSongBytes(std::string_view bytes);
std::variant<std::vector<SongPart>, ImportError> listSongFile(const std::string& path,
                                                              SpecialFiles special = SpecialFiles::Refuse);

} // namespace kelvane
