// Why a song file is refused, as a value: a reason and its arguments, which englishSentence words for
// the command line and a window may word in its own language.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvane {

// The readers a file can be given to.
enum class SongFormat { Midi, MusicXml, CompressedMusicXml, Ringtone };

// Each reason names the arguments it takes, in the order of its numbers: N for numbers, Q for the
// quoted text, D for the detail.
enum class ImportReason {
    // The file as a whole.
    CannotOpen,        // N: errno
    CannotRead,        // N: errno
    IsAFolder,         //
    NotARegularFile,   // a named pipe, a device or a socket
    TooLarge,          // N: the most bytes a song file may have
    NotASong,          // none of the formats
    SoundRecording,    // D: the kind of recording, e.g. "Ogg Opus"
    XmlButNotMusicXml, // Q: the root element's name

    // Choosing the melody.
    NoSuchVoice,              // N: the number asked for, how many there are; D: "track", "channel" or "part"
    RingtoneHasOneMelody,     // N: the number asked for
    VoiceHasNoNotes,          // N: the voice's number; D: "track", "channel" or "part"; Q: its name, if any
    NoNotesOutsidePercussion, //
    ScoreHasNoParts,          //
    RingtoneHasNoNotes,       //
    SongTooLong,              //

    // MIDI files; the offset is where the fault was found.
    MidiHeaderMissing,              //
    MidiHeaderCutShort,             //
    MidiFormatTwo,                  //
    MidiFormatUnknown,              // N: the format
    MidiNoTicks,                    //
    MidiChunkHeaderCutShort,        //
    MidiChunkTooLong,               // N: the bytes it claims, the bytes left
    MidiTooManyTracks,              // N: the limit
    MidiNoTracks,                   //
    MidiTooManyNoteEvents,          // N: the limit
    MidiTooManyMetaEvents,          // N: the limit
    MidiTrackEndsInDeltaTime,       // N: the track
    MidiTrackEndsBeforeEvent,       // N: the track
    MidiTrackDataWithoutStatus,     // N: the track
    MidiTrackUnknownEvent,          // N: the track, the status byte
    MidiTrackEndsInChannelMessage,  // N: the track
    MidiTrackDataByteAbove127,      // N: the track, the byte
    MidiTrackEndsInSystemExclusive, // N: the track
    MidiTrackEndsInMetaEvent,       // N: the track

    // XML, plain or unpacked from an archive.
    XmlTooDeep,               // N: the deepest nesting taken
    XmlTooManyNodes,          // N: the most elements, the most elements and attributes
    XmlNotWellFormed,         // D: the XML parser's description
    ScoreTimewise,            //
    ScoreRootMissing,         // Q: the root element's name
    ScoreDivisionsNotANumber, // Q: the text
    ScoreDivisionsOutOfRange, // Q: the text; N: the most divisions a quarter note may have
    ScoreDurationNotANumber,  // Q: the text; D: the element's name
    ScoreDurationOutOfRange,  // Q: the text; N: the longest duration taken; D: the element's name
    ScoreBadPitch,            //
    ScoreTooLong,             // D: the element's name
    ScoreBadTransposition,    // D: the element's name
    ScoreRepeatsTooLong,      // N: the most bars the repeats may play
    ScoreRepeatsTooMuch,      // N: the most elements the repeats may play

    // Compressed MusicXML.
    ZipUnreadable,             // D: the zip library's description
    ZipTooManyEntries,         // N: the limit
    ZipHasNoScore,             //
    ZipDirectoryDamaged,       //
    ZipEntryTooLarge,          // Q: the entry's name; N: its size, the limit
    ZipEntryCannotUnpack,      // Q: the entry's name; D: the zip library's description
    ZipEntryDamaged,           // Q: the entry's name; D: the zip library's description
    ZipEntryLargerThanClaimed, // Q: the entry's name

    // RTTTL ringtones.
    RingtoneHasNoLine,         //
    RingtoneSettingMalformed,  // Q: the setting
    RingtoneSettingNotANumber, // Q: the setting
    RingtoneSettingOutOfRange, // Q: the setting
    RingtoneBadNote,           // Q: the token
    RingtoneTooManyNotes,      // N: the limit
    RingtoneTooLong,           //
};

struct ImportError {
    // What the refusal means to the caller: a file that is no song at all may be text instead.
    enum class Kind { NotASong, NothingImportable, Unreadable };

    explicit ImportError(ImportReason reason = ImportReason::NotASong, std::vector<std::int64_t> numbers = {})
        : reason(reason), numbers(std::move(numbers)) {}

    // Sets the text from the file, shortened and quoted.
    ImportError& quoting(std::string_view text);
    ImportError& withDetail(std::string text) {
        detail = std::move(text);
        return *this;
    }
    ImportError& at(std::size_t byte) {
        offset = byte;
        return *this;
    }

    ImportReason reason;
    std::vector<std::int64_t> numbers;
    std::string quoted;                // text from the file, shortened and quoted to be shown safely
    std::string detail;                // words that are not the file's: an element's name, a library's
    std::optional<std::size_t> offset; // byte in the file (or in the unpacked score) where it was found
    std::optional<SongFormat> format;  // the reader that refused the file, when it was one

    Kind kind() const;
};

// One sentence in English, without the file's name, e.g. "The MIDI file cannot be read: track 2 ends
// inside a delta time (at byte 40)."
std::string englishSentence(const ImportError& error);

} // namespace kelvane
