#include "kelvane/import/ImportError.h"

#include "kelvane/import/ShownText.h"

#include <cctype>
#include <cstring>

namespace kelvane {
namespace {

using Reason = ImportReason;

std::string number(const ImportError& error, std::size_t index) {
    return index < error.numbers.size() ? std::to_string(error.numbers[index]) : "?";
}

std::string hexByte(const ImportError& error, std::size_t index) {
    constexpr char digits[] = "0123456789ABCDEF";
    const auto byte = static_cast<unsigned>(index < error.numbers.size() ? error.numbers[index] : 0) & 0xFF;
    return {'0', 'x', digits[byte >> 4], digits[byte & 0xF]};
}

std::string systemError(const ImportError& error) {
    return error.numbers.empty() ? "unknown error" : std::strerror(static_cast<int>(error.numbers[0]));
}

// "1 track", "2 tracks".
std::string counted(const ImportError& error, std::size_t index, const std::string& what) {
    const bool one = index < error.numbers.size() && error.numbers[index] == 1;
    return number(error, index) + " " + what + (one ? "" : "s");
}

// "track 2 'Piano'", or "channel 3" for a voice without a name.
std::string voice(const ImportError& error) {
    return error.detail + " " + number(error, 0) + (error.quoted.empty() ? "" : " " + error.quoted);
}

std::string track(const ImportError& error) { return "track " + number(error, 0); }

std::string formatName(SongFormat format) {
    switch (format) {
    case SongFormat::Midi:
        return "MIDI file";
    case SongFormat::MusicXml:
        return "MusicXML file";
    case SongFormat::CompressedMusicXml:
        return "compressed MusicXML file";
    case SongFormat::Ringtone:
        return "ringtone";
    }
    return "file";
}

// What went wrong, without the final stop.
std::string clause(const ImportError& e) {
    switch (e.reason) {
    case Reason::CannotOpen:
        return "The file cannot be opened: " + systemError(e);
    case Reason::CannotRead:
        return "The file cannot be read: " + systemError(e);
    case Reason::IsAFolder:
        return "It is a folder, not a file";
    case Reason::NotARegularFile:
        return "It is not a regular file but a named pipe, a device or a socket: only files are imported";
    case Reason::TooLarge:
        return "The file is larger than " + std::to_string((e.numbers.empty() ? 0 : e.numbers[0]) >> 20) +
               " MiB, more than any song this program imports";
    case Reason::NotASong:
        return "The file is neither a MIDI file, a MusicXML score nor an RTTTL ringtone";
    case Reason::SoundRecording:
        return "The file is a sound recording (" + e.detail +
               "), not notes: only MIDI files, MusicXML scores and RTTTL ringtones can be imported";
    case Reason::XmlButNotMusicXml:
        return "The file is XML but not a MusicXML score: its root element is " + e.quoted;

    case Reason::NoSuchVoice:
        return "There is no " + e.detail + " " + number(e, 0) + ": the " +
               (e.detail == "part" ? "score" : "file") + " has " + counted(e, 1, e.detail);
    case Reason::RingtoneHasOneMelody:
        return "A ringtone has one melody: there is no track " + number(e, 0);
    case Reason::VoiceHasNoNotes:
        return "The " + voice(e) + " has no notes";
    case Reason::NoNotesOutsidePercussion:
        return "The file has no notes outside the percussion channel";
    case Reason::ScoreHasNoParts:
        return "The score has no parts";
    case Reason::RingtoneHasNoNotes:
        return "The ringtone has no notes";
    case Reason::SongTooLong:
        return "The song lasts longer than any song this program imports";

    case Reason::MidiHeaderMissing:
        return "the file does not begin with a MIDI header";
    case Reason::MidiHeaderCutShort:
        return "the MIDI header is cut short";
    case Reason::MidiFormatTwo:
        return "MIDI files of format 2 (independent patterns) cannot be imported";
    case Reason::MidiFormatUnknown:
        return "the MIDI format " + number(e, 0) + " is unknown";
    case Reason::MidiNoTicks:
        return "the MIDI header gives no ticks per beat or frame";
    case Reason::MidiChunkHeaderCutShort:
        return "the file ends inside a chunk header";
    case Reason::MidiChunkTooLong:
        return "a chunk claims " + number(e, 0) + " bytes but only " + number(e, 1) + " are left in the file";
    case Reason::MidiTooManyTracks:
        return "the file has more than " + number(e, 0) + " tracks";
    case Reason::MidiNoTracks:
        return "the MIDI file has no tracks";
    case Reason::MidiTooManyNoteEvents:
        return "the file has more than " + number(e, 0) + " note events";
    case Reason::MidiTooManyMetaEvents:
        return "the file has more than " + number(e, 0) + " tempo, time and key signature events";
    case Reason::MidiTrackEndsInDeltaTime:
        return track(e) + " ends inside a delta time";
    case Reason::MidiTrackEndsBeforeEvent:
        return track(e) + " ends before an event";
    case Reason::MidiTrackDataWithoutStatus:
        return track(e) + " has a data byte where an event should start";
    case Reason::MidiTrackUnknownEvent:
        return track(e) + " has an event " + hexByte(e, 1) + " that files do not hold";
    case Reason::MidiTrackEndsInChannelMessage:
        return track(e) + " ends inside a channel message";
    case Reason::MidiTrackDataByteAbove127:
        return track(e) + " has a data byte " + hexByte(e, 1) + " above 127";
    case Reason::MidiTrackEndsInSystemExclusive:
        return track(e) + " ends inside a system-exclusive message (its length runs past the track's end)";
    case Reason::MidiTrackEndsInMetaEvent:
        return track(e) + " ends inside a meta event (its length runs past the track's end)";

    case Reason::XmlTooDeep:
        return "the XML nests elements more than " + number(e, 0) + " deep";
    case Reason::XmlTooManyNodes:
        return "the XML has more than " + number(e, 0) + " elements or more than " + number(e, 1) +
               " elements and attributes";
    case Reason::XmlNotWellFormed:
        return "the XML is not well-formed: " + e.detail;
    case Reason::ScoreTimewise:
        return "timewise MusicXML scores cannot be imported; export the score partwise";
    case Reason::ScoreRootMissing:
        return "the XML is not a MusicXML score" +
               (e.quoted.empty() ? "" : ": its root element is " + e.quoted);
    case Reason::ScoreDivisionsNotANumber:
        return "an <attributes> of the score gives divisions " + e.quoted + " that are not a number";
    case Reason::ScoreDivisionsOutOfRange:
        return "an <attributes> of the score gives divisions of " + e.quoted + ", too small or more than " +
               number(e, 0);
    case Reason::ScoreDurationNotANumber:
        return "a <" + e.detail + "> of the score has a duration " + e.quoted + " that is not a number";
    case Reason::ScoreDurationOutOfRange:
        return "a <" + e.detail + "> of the score has a duration of " + e.quoted +
               ", less than 0 or more than " + number(e, 0);
    case Reason::ScoreBadPitch:
        return "a <note> of the score has a pitch that is not a step, alter and octave of a piano's range";
    case Reason::ScoreTooLong:
        return "a <" + e.detail + "> of the score takes the song past the longest this program imports";

    case Reason::ScoreBadTransposition:
        return "a <" + e.detail +
               "> of the score gives a transposition that is not whole semitones and octaves";
    case Reason::ScoreRepeatsTooLong:
        return "the score's repeats play more than " + number(e, 0) + " bars";
    case Reason::ScoreRepeatsTooMuch:
        return "the score's repeats play more than " + number(e, 0) +
               " elements (notes, rests and what they hold)";

    case Reason::ZipUnreadable:
        return "the compressed score is not a readable zip archive: " + e.detail;
    case Reason::ZipTooManyEntries:
        return "the archive has more than " + number(e, 0) + " entries";
    case Reason::ZipHasNoScore:
        return "the zip archive holds no MusicXML score";
    case Reason::ZipDirectoryDamaged:
        return "the archive's directory is damaged";
    case Reason::ZipEntryTooLarge:
        return "the archive's " + e.quoted + " unpacks to " + number(e, 0) + " bytes, more than the " +
               number(e, 1) + " a score may take";
    case Reason::ZipEntryCannotUnpack:
        return "the archive's " + e.quoted + " cannot be unpacked: " + e.detail;
    case Reason::ZipEntryDamaged:
        return "the archive's " + e.quoted + " is damaged: " + e.detail;
    case Reason::ZipEntryLargerThanClaimed:
        return "the archive's " + e.quoted + " unpacks to more bytes than its directory says";

    case Reason::RingtoneHasNoLine:
        return "the ringtone has no \"name:settings:notes\" line";
    case Reason::RingtoneSettingMalformed:
        return "the ringtone setting " + e.quoted + " is not of the form d=4";
    case Reason::RingtoneSettingNotANumber:
        return "the ringtone setting " + e.quoted + " does not give a whole number";
    case Reason::RingtoneSettingOutOfRange:
        return "the ringtone setting " + e.quoted + " is out of range";
    case Reason::RingtoneBadNote:
        return e.quoted + " is not a ringtone note";
    case Reason::RingtoneTooManyNotes:
        return "the ringtone has more than " + number(e, 0) + " notes";
    case Reason::RingtoneTooLong:
        return "the ringtone lasts longer than any song this program imports";
    }
    return "The file cannot be imported";
}

} // namespace

ImportError& ImportError::quoting(std::string_view text) {
    quoted = quotedText(text);
    return *this;
}

ImportError::Kind ImportError::kind() const {
    switch (reason) {
    case Reason::NotASong:
    case Reason::XmlButNotMusicXml:
        return Kind::NotASong;
    case Reason::VoiceHasNoNotes:
    case Reason::NoNotesOutsidePercussion:
    case Reason::ScoreHasNoParts:
    case Reason::RingtoneHasNoNotes:
        return Kind::NothingImportable;
    default:
        return Kind::Unreadable;
    }
}

std::string englishSentence(const ImportError& error) {
    std::string text = clause(error);
    if (error.offset)
        text += " (at byte " + std::to_string(*error.offset) + ")";
    if (!text.empty())
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (error.format)
        text = "The " + formatName(*error.format) + " cannot be read: " + text;
    return text + ".";
}

} // namespace kelvane
