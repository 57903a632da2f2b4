/*
 * Reads a Standard MIDI File from memory into a MidiFile, or returns the first error met.
 * readMidiFile checks the header, then walks the chunks and gives each track chunk to a TrackChunk
 * of its own. That turns delta times into absolute ticks and stores note events in the newest
 * track, but tempos, time signatures and key signatures in lists shared by the whole file. One
 * note counter runs through all tracks, so its limit holds for the file. Note-ons and note-offs
 * are stored as separate events and are not paired here.
 */
#include "kelvane/import/MidiFile.h"

#include "ByteReader.h"
#include "kelvane/import/ShownText.h"

#include <algorithm>

namespace kelvane {
namespace {

constexpr std::size_t MinHeaderLength = 6;
// A note event takes at least a one-byte delta time and two data bytes under running status.
constexpr std::size_t MinNoteEventBytes = 3;

constexpr std::uint8_t MetaEvent = 0xFF;
constexpr std::uint8_t SysExEvent = 0xF0;
constexpr std::uint8_t SysExContinuation = 0xF7;
constexpr std::uint8_t MetaTrackName = 0x03;
constexpr std::uint8_t MetaLyric = 0x05;
constexpr std::uint8_t MetaEndOfTrack = 0x2F;
constexpr std::uint8_t MetaTempo = 0x51;
constexpr std::uint8_t MetaTimeSignature = 0x58;
constexpr std::uint8_t MetaKeySignature = 0x59;
constexpr int MaxDenominatorPower = 6; // sixty-fourth notes

// The data bytes a channel message carries, by its status.
std::size_t dataBytesOf(std::uint8_t status) {
    // Program changes and channel pressure carry one data byte; taking two would swallow the next
    // event's delta time.
    const std::uint8_t kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

// Reads the events of one track chunk into the file.
class TrackChunk {
public:
    // The track must already be in file.tracks: track_ refers to the last one, and the number of
    // tracks so far is its 1-based number in errors. Adding another track may move it, so a
    // TrackChunk must be done before that.
    TrackChunk(MidiFile& file, ByteReader chunk, std::size_t& noteEvents)
        : file_(file), track_(file.tracks.back()), in_(chunk), noteEvents_(noteEvents),
          trackNumber_(static_cast<std::int64_t>(file.tracks.size())) {
        // Room for as many note events as the chunk can hold, so that they are never copied while it is
        // read. Memory that no event fills is never touched.
        track_.notes.reserve(std::min(in_.left() / MinNoteEventBytes, MidiFile::MaxNoteEvents - noteEvents_));
    }

    std::optional<ImportError> read() {
        MidiTicks tick = 0;
        std::uint8_t runningStatus = 0;
        // A chunk that runs out right after a whole event is accepted, even without an
        // end-of-track event.
        while (in_.left() > 0) {
            const std::optional<std::uint32_t> delta = in_.varLength();
            if (!delta)
                return damaged(ImportReason::MidiTrackEndsInDeltaTime);
            tick += *delta;
            // Set before the event is read, so the delay before the end-of-track event counts too.
            // Notes still on are later ended at this tick.
            track_.endTick = tick;
            const std::optional<std::uint8_t> next = in_.peek();
            if (!next)
                return damaged(ImportReason::MidiTrackEndsBeforeEvent);
            // A byte below 0x80 is the first data byte of a message that reuses the last status,
            // so it is only peeked at and left for readChannelMessage. After 90 3C 40, the bytes
            // 00 3C 00 are a delta time of 0 and a second message with status 90.
            std::uint8_t status = runningStatus;
            if (*next >= 0x80)
                status = *in_.u8();
            else if (runningStatus == 0)
                return damaged(ImportReason::MidiTrackDataWithoutStatus);

            std::optional<ImportError> failure;
            if (status == MetaEvent) {
                // Meta and system exclusive events cancel the running status, so a data byte right
                // after one is an error and not taken for a note.
                runningStatus = 0;
                bool ended = false;
                // An end-of-track event ends the reading at once; bytes after it in the chunk are
                // left unread.
                failure = readMeta(tick, ended);
                if (ended)
                    return failure;
            } else if (status == SysExEvent || status == SysExContinuation) {
                runningStatus = 0;
                failure = skipSysEx();
            } else if (status >= 0xF0) {
                return damaged(ImportReason::MidiTrackUnknownEvent, status);
            } else {
                runningStatus = status;
                failure = readChannelMessage(tick, status);
            }
            if (failure)
                return failure;
        }
        return std::nullopt;
    }

private:
    ImportError damaged(ImportReason reason, std::optional<std::uint8_t> byte = std::nullopt) const {
        ImportError error(reason, {trackNumber_});
        if (byte)
            error.numbers.push_back(*byte);
        return error.at(in_.offset());
    }

    std::optional<ImportError> readChannelMessage(MidiTicks tick, std::uint8_t status) {
        const auto data = in_.take(dataBytesOf(status));
        if (!data)
            return damaged(ImportReason::MidiTrackEndsInChannelMessage);
        // This keeps keys within 0 to 127, which notesOfVoices relies on when it indexes an array
        // by key.
        for (std::uint8_t byte : *data)
            if (byte >= 0x80)
                return damaged(ImportReason::MidiTrackDataByteAbove127, byte);
        const std::uint8_t kind = status & 0xF0;
        if (kind != 0x80 && kind != 0x90)
            return std::nullopt;
        // Note-ons and note-offs both count. Passing the limit ends the whole import, so the
        // subtraction in the constructor cannot wrap around for a later track.
        if (++noteEvents_ > MidiFile::MaxNoteEvents)
            return ImportError(ImportReason::MidiTooManyNoteEvents, {MidiFile::MaxNoteEvents})
                .at(in_.offset());
        // A note-on with velocity 0 is a note-off: 93 3C 00 is stored as channel 3, key 60, off.
        const bool on = kind == 0x90 && (*data)[1] != 0;
        track_.notes.push_back({tick, static_cast<std::uint8_t>(status & 0x0F), (*data)[0], on});
        return std::nullopt;
    }

    std::optional<ImportError> skipSysEx() {
        const std::optional<std::uint32_t> length = in_.varLength();
        if (!length || !in_.take(*length))
            return damaged(ImportReason::MidiTrackEndsInSystemExclusive);
        return std::nullopt;
    }

    std::optional<ImportError> readMeta(MidiTicks tick, bool& ended) {
        const std::optional<std::uint8_t> type = in_.u8();
        // Each step runs only when the one before it succeeded, so a single test covers a missing
        // type, length or data. The full length is taken whatever the type, which leaves the
        // reader at the next delta time.
        const std::optional<std::uint32_t> length = type ? in_.varLength() : std::nullopt;
        const auto data = length ? in_.take(*length) : std::nullopt;
        if (!data)
            return damaged(ImportReason::MidiTrackEndsInMetaEvent);
        if (file_.tempos.size() + file_.timeSignatures.size() + file_.keySignatures.size() >=
            MidiFile::MaxMetaEvents)
            return ImportError(ImportReason::MidiTooManyMetaEvents, {MidiFile::MaxMetaEvents})
                .at(in_.offset());
        const std::span<const std::uint8_t> bytes = *data;
        switch (*type) {
        case MetaEndOfTrack:
            ended = true;
            break;
        case MetaTrackName:
            // The first name that is not empty stays; later ones are ignored.
            if (track_.name.empty())
                track_.name = shortenedText(
                    std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
            break;
        case MetaTempo:
            // A tempo of 0 is dropped because MidiTempoMap divides by it. The bytes 07 A1 20 give
            // 458752 + 41216 + 32 = 500000 microseconds a quarter note.
            if (bytes.size() >= 3 && (bytes[0] | bytes[1] | bytes[2]) != 0)
                file_.tempos.push_back(
                    {tick, static_cast<std::uint32_t>(bytes[0] << 16 | bytes[1] << 8 | bytes[2])});
            break;
        case MetaTimeSignature:
            // The second byte is a power of two, so 6 and 3 mean 6/8. Values out of range are
            // ignored and do not fail the import.
            if (bytes.size() >= 2 && bytes[0] > 0 && bytes[1] <= MaxDenominatorPower)
                file_.timeSignatures.push_back({tick, bytes[0], bytes[1]});
            break;
        case MetaKeySignature:
            // The first byte is signed: 0xFD is -3, three flats. The track is stored as an index
            // from 0, unlike the number in errors.
            if (bytes.size() >= 2)
                file_.keySignatures.push_back(
                    {tick, static_cast<std::int8_t>(bytes[0]), file_.tracks.size() - 1});
            break;
        case MetaLyric:
            ++track_.lyrics;
            break;
        default:
            break;
        }
        return std::nullopt;
    }

    MidiFile& file_;
    MidiTrack& track_;
    ByteReader in_;
    std::size_t& noteEvents_;
    std::int64_t trackNumber_;
};

} // namespace

bool looksLikeMidi(std::span<const std::uint8_t> bytes) { return ByteReader(bytes).startsWith("MThd"); }

ParseResult<MidiFile> readMidiFile(std::span<const std::uint8_t> bytes) {
    ByteReader in(bytes);
    if (!in.startsWith("MThd"))
        return ImportError(ImportReason::MidiHeaderMissing).at(0);
    in.take(4);
    const std::optional<std::uint32_t> headerLength = in.u32();
    // Six bytes are enough for the three 16-bit reads below, which are therefore not tested. A
    // longer header is taken whole, so the chunks still start in the right place.
    if (!headerLength || *headerLength < MinHeaderLength || *headerLength > in.left())
        return ImportError(ImportReason::MidiHeaderCutShort).at(in.offset());
    ByteReader header(*in.take(*headerLength), in.offset() - *headerLength);

    MidiFile file;
    file.format = *header.u16();
    header.u16(); // the track count: the chunks themselves are what counts
    file.division = *header.u16();
    // Only formats 0 and 1 get past these two checks, so later code may treat whatever is not 0 as
    // format 1.
    if (file.format == 2)
        return ImportError(ImportReason::MidiFormatTwo).at(8);
    if (file.format > 2)
        return ImportError(ImportReason::MidiFormatUnknown, {file.format}).at(8);
    // With the top bit set, the low byte is the ticks in a frame; otherwise the value is the ticks
    // in a quarter note. Zero would leave no rate to turn ticks into time.
    const bool smpte = (file.division & 0x8000) != 0;
    if ((smpte ? (file.division & 0xFF) : file.division) == 0)
        return ImportError(ImportReason::MidiNoTicks).at(12);

    std::size_t noteEvents = 0;
    while (in.left() > 0) {
        const std::size_t chunkStart = in.offset();
        // Tested before take(4) moves the reader past the chunk's kind.
        const bool isTrack = in.startsWith("MTrk");
        if (!in.take(4))
            break; // a few stray bytes after the last chunk
        const std::optional<std::uint32_t> length = in.u32();
        if (!length)
            return ImportError(ImportReason::MidiChunkHeaderCutShort).at(chunkStart);
        if (*length > in.left())
            return ImportError(ImportReason::MidiChunkTooLong,
                               {*length, static_cast<std::int64_t>(in.left())})
                .at(chunkStart);
        const std::size_t dataStart = in.offset();
        const std::span<const std::uint8_t> data = *in.take(*length);
        if (!isTrack)
            continue; // chunks of unknown kinds are skipped, as the format asks
        if (file.tracks.size() == MidiFile::MaxTracks)
            return ImportError(ImportReason::MidiTooManyTracks, {MidiFile::MaxTracks}).at(chunkStart);
        // The track is added first because TrackChunk binds to the last one.
        file.tracks.emplace_back();
        if (auto failure = TrackChunk(file, ByteReader(data, dataStart), noteEvents).read())
            return *failure;
    }
    if (file.tracks.empty())
        return ImportError(ImportReason::MidiNoTracks);
    return file;
}

} // namespace kelvane
