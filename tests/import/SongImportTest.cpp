#include "ImportedSongs.h"
#include "MidiBytes.h"
#include "MidiKeys.h"
#include "SongFixtures.h"

#include "kelvane/import/SongImport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

using namespace kelvane;
using namespace kelvane::testing;

namespace {

using namespace kelvane::testing::keys;

TEST(MidiImport, TwoTrackFileGivesTheMelodyTracksTopNotesInItsKeyAndFirstTempo) {
    const ImportedSong song = imported(kelvane::testing::twoTrackMidi());
    EXPECT_EQ(heard(song), (std::vector<Heard>{{0, G4}, {4, D5}, {8, A4}, {10, B4}, {12, C5}}));
    // G major, 3/4: G is 1; the quarter rest after the last note is left out.
    EXPECT_EQ(song.notation, " 1, 5, 2_, 3_,| 4, -,\n");
    EXPECT_TRUE(heardRests(song).empty());
    EXPECT_EQ(song.key, 7);
    EXPECT_EQ(song.octave, 2);
    EXPECT_EQ(song.speed, 100);
    EXPECT_TRUE(reports(song, "melody from track 2 'Melody'"));
    EXPECT_TRUE(reports(song, "chosen by default: the only track with pitched notes"));
    EXPECT_TRUE(reports(song, "key G major, from the key signature of track 1"));
    EXPECT_TRUE(reports(song, "notes dropped from chords: 2"));
    EXPECT_TRUE(reports(song, "tempo changes not followed: 1"));
    EXPECT_TRUE(reports(song, "rests not kept exactly: 0"));
}

TEST(MidiImport, TracksAndChannelsAreListedFromOneWithTheirNotes) {
    const std::vector<SongPart> tracks = listed(kelvane::testing::twoTrackMidi());
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_EQ(tracks[0].name, "Drums");
    EXPECT_EQ(tracks[0].notes, 12);
    EXPECT_TRUE(tracks[0].percussion);
    EXPECT_EQ(tracks[1].name, "Melody");
    EXPECT_EQ(tracks[1].notes, 7);

    const std::vector<SongPart> channels = listed(kelvane::testing::oneTrackMidi());
    ASSERT_EQ(channels.size(), 16u);
    EXPECT_EQ(channels[0].kind, "channel");
    EXPECT_EQ(channels[0].notes, 7);
    EXPECT_EQ(channels[1].notes, 0);
    EXPECT_EQ(channels[9].notes, 3);
    EXPECT_TRUE(channels[9].percussion);
}

TEST(MidiImport, FormatZeroTakesTheTunesChannelAndPercussionOnlyWhenChosen) {
    const ImportedSong song = imported(kelvane::testing::oneTrackMidi());
    EXPECT_EQ(heard(song), (std::vector<Heard>{{0, G4}, {4, D5}, {8, A4}, {10, B4}, {12, C5}}));
    EXPECT_TRUE(reports(song, "melody from channel 1"));

    // C2 lies below the lowest register in G major: each of the twelve strokes is moved up.
    const ImportedSong drums = imported(kelvane::testing::twoTrackMidi(), 1);
    EXPECT_TRUE(reports(drums, "melody from track 1 'Drums'"));
    EXPECT_TRUE(reports(drums, "notes moved by an octave: 12"));
    EXPECT_EQ(refused(kelvane::testing::twoTrackMidi(), 3).kind(), ImportError::Kind::Unreadable);

    MidiBytes onlyDrums;
    onlyDrums.header(1, 1, 96).track().noteOn(0, 9, 36).noteOff(48, 9, 36).endTrack();
    EXPECT_EQ(refused(onlyDrums.bytes()).kind(), ImportError::Kind::NothingImportable);
}

TEST(MidiImport, SmpteTimeRunningStatusAndVelocityZeroOffs) {
    // 25 frames of 40 ticks: 1000 ticks a second; at the default 120 a minute a quarter is 500 ticks.
    MidiBytes midi;
    midi.header(0, 1, 0xE728).track().event(0, {0x90, C5, 90}).event(500, {C5, 0}).event(0, {D5, 90});
    midi.event(250, {D5, 0}).event(250, {C5, 90}).event(500, {C5, 0}).endTrack();
    const ImportedSong song = imported(midi.bytes());
    EXPECT_EQ(heard(song), (std::vector<Heard>{{0, C5}, {4, D5}, {8, C5}}));
    EXPECT_EQ(heardRests(song), (std::vector<SoundedRest>{{6, 2}}));
    EXPECT_EQ(song.speed, 120);
}

TEST(MusicXmlImport, KeySignatureTiesChordsAndTheFirstVoice) {
    const ImportedSong song = imported(kelvane::testing::tiedScoreXml());
    EXPECT_EQ(heard(song), (std::vector<Heard>{{0, F4}, {4, C5}, {8, C5}, {20, Bb4}, {24, A4}}));
    // F major: F is 1, B flat is 4; the tied C is one note cut at the bar line.
    EXPECT_EQ(song.notation, " 1, 5, 5, -, ~,| 5, 4, 3, -,|\n");
    EXPECT_EQ(song.key, 5);
    EXPECT_EQ(song.speed, 90);
    EXPECT_TRUE(reports(song, "key F major, from the key signature"));
    EXPECT_TRUE(reports(song, "notes dropped from chords: 1"));

    const ImportedSong bass = imported(kelvane::testing::tiedScoreXml(), 2);
    EXPECT_EQ(heard(bass), (std::vector<Heard>{{0, F3}}));
    // F3 whole and a whole rest: the rest after the last note is left out.
    EXPECT_EQ(bass.notation, " 1, -, -,|\n");
}

TEST(MusicXmlImport, PartsAreListedWithNamesAndNotes) {
    const std::vector<SongPart> parts = listed(kelvane::testing::tiedScoreXml());
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].name, "Voice");
    EXPECT_EQ(parts[0].notes, 7); // both voices, the tied C counted once
    EXPECT_EQ(parts[1].name, "Bass");
    EXPECT_EQ(parts[1].notes, 1);
}

// Found by a large hand-made score run through the import fuzzer: each part's name was looked up through
// the whole part list, so listing a score of tens of thousands of parts took minutes.
TEST(MusicXmlImport, ManyPartsAreListedEachWithTheFirstNameOfItsId) {
    constexpr int PartCount = 40000;
    std::string list, parts;
    for (int i = 1; i <= PartCount; ++i) {
        list += "<score-part id=\"P" + std::to_string(i) + "\"><part-name>N" + std::to_string(i) +
                "</part-name></score-part>";
        parts += "<part id=\"P" + std::to_string(PartCount + 1 - i) + "\"><measure/></part>";
    }
    list += R"(<score-part id="P1"><part-name>Later</part-name></score-part>)"
            R"(<score-part><part-name>Without an id</part-name></score-part>)";
    parts += "<part><measure/></part>";
    const std::vector<SongPart> listedParts =
        listed("<score-partwise><part-list>" + list + "</part-list>" + parts + "</score-partwise>");
    ASSERT_EQ(listedParts.size(), std::size_t{PartCount} + 1);
    for (int i = 0; i < PartCount; ++i)
        ASSERT_EQ(listedParts[i].name, "N" + std::to_string(PartCount - i)) << i;
    EXPECT_EQ(listedParts.back().name, ""); // a part without an id has no name
}

TEST(MusicXmlImport, CompressedScoreReadsAsThePlainOne) {
    const ImportedSong plain = imported(kelvane::testing::tiedScoreXml());
    const ImportedSong packed = imported(kelvane::testing::tiedScoreMxl());
    EXPECT_EQ(packed.notation, plain.notation);
    EXPECT_EQ(packed.key, plain.key);
    EXPECT_EQ(packed.speed, plain.speed);
}

TEST(MusicXmlImport, SixEightAtDottedQuarterFiftyIsSpeedSeventyFive) {
    const ImportedSong song = imported(kelvane::testing::sixEightScoreXml());
    EXPECT_EQ(song.speed, 75);
    EXPECT_EQ(song.notation, " 1_, 2_, 3_, 4_, 5_, 6_,|\n"); // one bar of twelve sixteenths
}

TEST(RtttlImport, BothDotPlacesReadAlikeInScientificOctaves) {
    const ImportedSong before = imported("Scale:d=8,o=5,b=120:c.6,16d6,e.6,16f6,4g6\n");
    const ImportedSong after = imported("Scale:d=8,o=5,b=120:c6.,16d6,e6.,16f6,4g6\n");
    EXPECT_EQ(heard(before), (std::vector<Heard>{{0, C6}, {3, D6}, {4, E6}, {7, F6}, {8, G6}}));
    EXPECT_EQ(after.notation, before.notation);
    EXPECT_EQ(before.speed, 120);
}

TEST(RtttlImport, DefaultsAndRests) {
    // No settings: quarter notes, octave 6, 63 beats a minute. The eighth rest is an eighth rest.
    const ImportedSong song = imported("Defaults::c,8e,8p,g");
    EXPECT_EQ(heard(song), (std::vector<Heard>{{0, C6}, {4, E6}, {8, G6}}));
    EXPECT_EQ(heardRests(song), (std::vector<SoundedRest>{{6, 2}}));
    EXPECT_EQ(song.speed, 63);
    EXPECT_TRUE(reports(song, "rests not kept exactly: 0"));

    const ImportedSong a440 = imported("A:d=4,o=4,b=100:a");
    EXPECT_EQ(heard(a440), (std::vector<Heard>{{0, A4}}));
    EXPECT_EQ(refused("Silence:d=4,o=5,b=100:p,p").kind(), ImportError::Kind::NothingImportable);
}

TEST(SongImport, TextThatIsNoSongIsLeftToBeOpenedAsText) {
    for (const std::string text : {" 1, 2, 3, 4,|\r\n", "", "<html><body>score</body></html>", "name: value"})
        EXPECT_EQ(refused(text).kind(), ImportError::Kind::NotASong) << text;
}

struct Damage {
    const char* what;
    std::string content;
    const char* saying;
    ImportReason reason;
};

std::string midiHeaderThen(std::initializer_list<int> bytes, int format = 1, int division = 96) {
    return MidiBytes().header(format, 1, division).raw(bytes).bytes();
}

std::string deflatedZeros(std::size_t size) {
    return kelvane::testing::zipOf({{"score.xml", std::string(size, '\0')}});
}

// The zip of deflatedZeros(size) with every header claiming that the score unpacks to `claimed` bytes.
std::string understatedZeros(std::size_t size, std::uint32_t claimed) {
    std::string zip = deflatedZeros(size);
    const auto claimAt = [&](std::string_view signature, std::size_t sizeOffset) {
        for (std::size_t at = zip.find(signature); at != std::string::npos; at = zip.find(signature, at + 1))
            for (std::size_t byte = 0; byte < 4; ++byte)
                zip[at + sizeOffset + byte] = static_cast<char>(claimed >> (8 * byte));
    };
    claimAt(std::string_view("PK\3\4", 4), 22); // local header: uncompressed size
    claimAt(std::string_view("PK\1\2", 4), 24); // central directory: uncompressed size
    return zip;
}

std::string manyEntries(int count) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back({"part" + std::to_string(i) + ".xml", "<a/>"});
    return kelvane::testing::zipOf(entries);
}

std::string xmlWith(const std::string& measureContent) {
    return "<score-partwise><part-list><score-part id=\"P1\"/></part-list><part id=\"P1\"><measure>"
           "<attributes><divisions>1</divisions></attributes>" +
           measureContent + "</measure></part></score-partwise>";
}

std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Damaged and hostile files: each is refused as unreadable with a message that says why.
TEST(SongImport, DamagedFilesOfEachFormatAreRefusedWithTheReason) {
    const std::string mxl = kelvane::testing::tiedScoreMxl();
    const Damage damages[] = {
        {"MIDI header cut short", std::string("MThd\0\0\0\6\0\1", 10), "cut short",
         ImportReason::MidiHeaderCutShort},
        {"MIDI chunk of absurd length", midiHeaderThen({'M', 'T', 'r', 'k', 0xFF, 0xFF, 0xFF, 0xF0, 0, 0x90}),
         "claims 4294967280 bytes", ImportReason::MidiChunkTooLong},
        {"MIDI event cut short", midiHeaderThen({'M', 'T', 'r', 'k', 0, 0, 0, 3, 0, 0x90, 60}),
         "inside a channel", ImportReason::MidiTrackEndsInChannelMessage},
        {"MIDI meta longer than its track",
         midiHeaderThen({'M', 'T', 'r', 'k', 0, 0, 0, 5, 0, 0xFF, 1, 0x7F, 'a'}), "meta event",
         ImportReason::MidiTrackEndsInMetaEvent},
        {"MIDI data without a status", midiHeaderThen({'M', 'T', 'r', 'k', 0, 0, 0, 3, 0, 60, 64}),
         "data byte", ImportReason::MidiTrackDataWithoutStatus},
        {"MIDI delta time of five bytes",
         midiHeaderThen({'M', 'T', 'r', 'k', 0, 0, 0, 5, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}), "delta time",
         ImportReason::MidiTrackEndsInDeltaTime},
        {"MIDI format 2", midiHeaderThen({}, 2), "format 2", ImportReason::MidiFormatTwo},
        {"MIDI without ticks a beat", midiHeaderThen({}, 1, 0), "ticks", ImportReason::MidiNoTicks},
        {"MIDI note after nine hours",
         midiHeaderThen(
             {'M', 'T', 'r', 'k', 0, 0, 0, 11, 0xFF, 0xFF, 0xFF, 0x7F, 0x90, 60, 64, 0, 0x80, 60, 0}),
         "lasts longer", ImportReason::SongTooLong},
        {"XML nested deeply", "<score-partwise>" + repeated("<a>", 100000), "nests",
         ImportReason::XmlTooDeep},
        {"XML of too many elements", "<score-partwise>" + repeated("<a/>", 600000), "more than",
         ImportReason::XmlTooManyNodes},
        {"XML of too many attributes", "<score-partwise><a " + repeated("b=\"\" ", 1100000) + "/>",
         "attributes", ImportReason::XmlTooManyNodes},
        {"XML not well-formed", "<score-partwise><part-list></score-partwise>", "not well-formed",
         ImportReason::XmlNotWellFormed},
        {"MusicXML pitch out of range",
         xmlWith("<note><pitch><step>C</step><octave>9999</octave></pitch><duration>1</duration></note>"),
         "pitch", ImportReason::ScoreBadPitch},
        {"MusicXML duration not a number",
         xmlWith("<note><pitch><step>C</step><octave>4</octave></pitch><duration>nan</duration></note>"),
         "duration", ImportReason::ScoreDurationNotANumber},
        {"MusicXML duration of years",
         xmlWith("<note><pitch><step>C</step><octave>4</octave></pitch><duration>1e9</duration></note>"),
         "longest", ImportReason::ScoreTooLong},
        {"MusicXML timewise", "<score-timewise><part-list/></score-timewise>", "export the score partwise",
         ImportReason::ScoreTimewise},
        {"mxl zip bomb", deflatedZeros(std::size_t{40} << 20), "unpacks to", ImportReason::ZipEntryTooLarge},
        {"mxl whose directory understates its score", understatedZeros(std::size_t{40} << 20, 1000),
         "more bytes than its directory says", ImportReason::ZipEntryLargerThanClaimed},
        {"mxl of too many entries", manyEntries(1001), "more than 1000 entries",
         ImportReason::ZipTooManyEntries},
        {"mxl cut in half", mxl.substr(0, mxl.size() / 2), "not a readable zip", ImportReason::ZipUnreadable},
        {"zip without a score", kelvane::testing::zipOf({{"readme.txt", "hello"}}), "no MusicXML score",
         ImportReason::ZipHasNoScore},
        {"RTTTL unknown note", "Bad:d=4,o=5,b=100:c,zz,e", "is not a ringtone note",
         ImportReason::RingtoneBadNote},
        {"RTTTL duration of three", "Bad:d=3,o=5,b=100:c", "out of range",
         ImportReason::RingtoneSettingOutOfRange},
        {"RTTTL of endless rests", "Long:d=1,o=5,b=100:" + repeated("p,", 20000), "lasts longer",
         ImportReason::RingtoneTooLong},
    };
    for (const Damage& damage : damages) {
        const ImportError error = refused(damage.content);
        EXPECT_EQ(error.kind(), ImportError::Kind::Unreadable) << damage.what;
        EXPECT_EQ(error.reason, damage.reason) << damage.what;
        const std::string message = englishSentence(error);
        EXPECT_NE(message.find(damage.saying), std::string::npos) << damage.what << ": " << message;
        EXPECT_EQ(message.back(), '.') << damage.what;
    }
}

} // namespace
