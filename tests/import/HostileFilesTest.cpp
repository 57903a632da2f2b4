// Song files made to hurt: each is refused, or read cleanly, with nothing of the file acting on the
// terminal or the window that shows what the import says.
#include "ImportProgram.h"
#include "MidiBytes.h"
#include "NamedPipe.h"
#include "RepeatedText.h"
#include "RunProgram.h"
#include "SongFixtures.h"

#include "kelvane/import/MidiFile.h"
#include "kelvane/import/MusicXmlScore.h"
#include "kelvane/import/SongImport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <variant>

using namespace kelvane;
using kelvane::testing::MidiBytes;
using kelvane::testing::runProgram;
using kelvane::testing::TemporaryFile;

namespace {

using kelvane::testing::Program;

// A terminal title, a bell and a colour: what a name could do to a terminal that prints it raw.
const std::string Escapes = "Solo\x1B]0;owned\x07\x1B[31m";
// "Melody" in Chinese, two characters of three bytes each in UTF-8.
const std::string MelodyInChinese = "\xE6\x97\x8B\xE5\xBE\x8B";
// How a shell-quoted name shows those bytes, and reads them back.
const std::string EscapesQuoted = "'Solo'$'\\033'']0;owned'$'\\a\\033''[31m'";
// Bidirectional controls: "Solo", a right-to-left override (U+202E) and "dim.exe" show as "Soloexe.mid";
// a left-to-right isolate (U+2066) left open reorders what follows on the line.
const std::string RightToLeftOverride = "\xE2\x80\xAE", LeftToRightIsolate = "\xE2\x81\xA6";
const std::string Bidi = "Solo" + RightToLeftOverride + "dim.exe" + LeftToRightIsolate;
const std::string BidiAsReferences = "Solo&#x202E;dim.exe&#x2066;"; // as XML may write it
const std::string BidiQuoted = "'Solo'$'\\342\\200\\256''dim.exe'$'\\342\\201\\246'";

// Control characters, or the invisible characters the names hold, shown as they are.
bool hasHiddenCharacters(const std::string& text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) {
                           const auto byte = static_cast<unsigned char>(c);
                           return (byte < 0x20 && c != '\n') || byte == 0x7F;
                       }) ||
           text.find(RightToLeftOverride) != std::string::npos ||
           text.find(LeftToRightIsolate) != std::string::npos;
}

std::size_t longestLine(const std::string& text) {
    std::size_t longest = 0;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        longest = std::max(longest, end - start);
        start = end + 1;
    }
    return longest;
}

std::string scoreWithPart(const std::string& name, const std::string& measure) {
    return "<score-partwise><part-list><score-part id=\"P1\"><part-name>" + name +
           "</part-name></score-part></part-list><part "
           "id=\"P1\"><measure><attributes><divisions>1</divisions>"
           "</attributes>" +
           measure + "</measure></part></score-partwise>";
}

const std::string MiddleC =
    "<note><pitch><step>C</step><octave>4</octave></pitch><duration>1</duration></note>";

std::string midiWithTrackNames(const std::string& first, const std::string& second) {
    MidiBytes midi;
    midi.header(1, 2, 96).track().name(first).noteOn(0, 0, 60).noteOff(96, 0, 60).endTrack();
    return midi.track().name(second).endTrack().bytes();
}

struct HostileName {
    const char* what;
    std::string content;
    std::vector<std::string> args; // before the file
    std::string shown;             // how the name must appear on standard error
};

// Names and tokens from the file reach standard error quoted and shortened, in reports and refusals alike.
TEST(HostileFiles, NamesFromTheFileAreQuotedAndShortenedWhereverTheyAreShown) {
    const std::string huge(20 << 20, 'n');
    const std::string hugeShown = "'" + std::string(61, 'n') + "\xE2\x80\xA6'";
    const HostileName cases[] = {
        {"a MIDI track name in the report", midiWithTrackNames(Escapes, ""), {}, EscapesQuoted},
        {"a MIDI track name in a refusal", midiWithTrackNames("", Escapes), {"--track", "2"}, EscapesQuoted},
        {"a MIDI track name in the list", midiWithTrackNames(Escapes, ""), {"--list"}, EscapesQuoted},
        {"a part name in the report", scoreWithPart(Escapes, MiddleC), {}, EscapesQuoted},
        {"a part name in a refusal", scoreWithPart(Escapes, ""), {}, EscapesQuoted},
        {"a part name of 20 MB in a refusal", scoreWithPart(huge, ""), {}, hugeShown},
        {"a part name of 20 MB in the list", scoreWithPart(huge, ""), {"--list"}, hugeShown},
        // Cut between characters: ten times the two three-byte characters fill 60 of the 61 bytes left.
        {"a long Chinese part name",
         scoreWithPart(kelvane::testing::repeated(MelodyInChinese, 30), MiddleC),
         {},
         "'" + kelvane::testing::repeated(MelodyInChinese, 10) + "\xE2\x80\xA6'"},
        {"a ringtone's name in the report", Escapes + ":d=4,o=5,b=100:c,e", {}, EscapesQuoted},
        {"a ringtone's note in a refusal", "Bad:d=4,o=5,b=100:c," + Escapes + ",e", {}, EscapesQuoted},
        {"a ringtone's setting in a refusal",
         "Bad:d=4,o=" + Escapes + ":c",
         {},
         "'o=" + EscapesQuoted.substr(1)},
        {"a MIDI track name of bidirectional controls in the report",
         midiWithTrackNames(Bidi, ""),
         {},
         BidiQuoted},
        {"a MIDI track name of bidirectional controls in the list",
         midiWithTrackNames(Bidi, ""),
         {"--list"},
         BidiQuoted},
        {"a part name of bidirectional controls in the list",
         scoreWithPart(Bidi, MiddleC),
         {"--list"},
         BidiQuoted},
        {"a part name of character references to them in the report",
         scoreWithPart(BidiAsReferences, MiddleC),
         {},
         BidiQuoted},
        {"a part name of character references to them in a refusal",
         scoreWithPart(BidiAsReferences, ""),
         {},
         BidiQuoted},
        {"a ringtone's name of bidirectional controls in the report",
         Bidi + ":d=4,o=5,b=100:c,e",
         {},
         BidiQuoted},
        {"a ringtone's note of bidirectional controls in a refusal",
         "Bad:d=4,o=5,b=100:c," + Bidi + ",e",
         {},
         BidiQuoted},
    };
    for (const HostileName& c : cases) {
        const TemporaryFile file(c.content, "song");
        std::vector<std::string> args = c.args;
        args.push_back(file.path());
        const auto run = runProgram(Program, args);
        const std::string shown = run.out + run.err;
        EXPECT_FALSE(hasHiddenCharacters(shown)) << c.what << ":\n" << shown.substr(0, 400);
        EXPECT_LT(longestLine(shown), 320u) << c.what; // a few screen widths, whatever the file holds
        EXPECT_NE(shown.find(c.shown), std::string::npos) << c.what << ":\n" << shown.substr(0, 400);
    }
}

std::string chordNote(const std::string& duration) {
    return "<note><chord/><pitch><step>E</step><octave>4</octave></pitch><duration>" + duration +
           "</duration></note>";
}

std::variant<ImportedSong, ImportError> importedScore(const std::string& measure) {
    return importSongBytes(scoreWithPart("Tune", measure));
}

// The longest song lasts 2^16 quarter notes; a note of a chord may not sound past it any more than a
// note on its own may. Before, chord notes were never measured: a duration of 1e10 quarters grew memory
// until the program aborted, and one of 1e6 quarters was written out as a million notes.
TEST(HostileFiles, NotesOfAChordSoundingPastTheLongestSongAreRefused) {
    const struct {
        const char* what;
        std::string measure;
    } cases[] = {
        {"a chord note of 1e10 quarters", MiddleC + chordNote("1e10")},
        {"a chord note of 1e6 quarters", MiddleC + chordNote("1e6")},
        {"a chord note ending one quarter past the longest song", MiddleC + chordNote("65537")},
        {"a chord note after going back",
         MiddleC + "<backup><duration>1</duration></backup>" + MiddleC + chordNote("1e8")},
        {"a note of 1e6 quarters",
         "<note><pitch><step>C</step><octave>4</octave></pitch><duration>1e6</duration></note>"},
    };
    for (const auto& c : cases) {
        const auto result = importedScore(c.measure);
        const ImportError* error = std::get_if<ImportError>(&result);
        ASSERT_NE(error, nullptr) << c.what;
        EXPECT_EQ(error->reason, ImportReason::ScoreTooLong) << c.what;
        EXPECT_EQ(error->kind(), ImportError::Kind::Unreadable) << c.what;
    }
    // A chord note that ends where the longest song ends is read.
    EXPECT_TRUE(std::holds_alternative<ImportedSong>(importedScore(MiddleC + chordNote("65536"))));
}

const std::string Forward = R"(<barline location="left"><repeat direction="forward"/></barline>)";

std::string backward(int times) {
    return R"(<barline location="right"><repeat direction="backward" times=")" + std::to_string(times) +
           R"("/></barline>)";
}

// A part of the measures (their content), numbered from 1.
std::string scoreOfMeasures(const std::vector<std::string>& measures) {
    std::string part;
    for (std::size_t i = 0; i < measures.size(); ++i)
        part += "<measure number=\"" + std::to_string(i + 1) + "\">" + measures[i] + "</measure>";
    return "<score-partwise><part-list><score-part id=\"P1\"><part-name>Tune</part-name></score-part>"
           "</part-list><part id=\"P1\">" +
           part + "</part></score-partwise>";
}

// The elements a piece of XML begins: its start tags, empty ones included.
std::size_t elementsOf(const std::string& xml) {
    std::size_t count = 0;
    for (std::size_t at = xml.find('<'); at != std::string::npos; at = xml.find('<', at + 1))
        count += at + 1 < xml.size() && std::isalpha(static_cast<unsigned char>(xml[at + 1])) ? 1 : 0;
    return count;
}

// The first measure held between repeat signs played 100 times, the second 100 times around it, the
// third 5 times around both: the first is played 50000 times.
std::string nestedRepeats(const std::string& divisions, const std::string& firstMeasure) {
    const std::string note =
        "<note><pitch><step>D</step><octave>4</octave></pitch><duration>1</duration></note>";
    return scoreOfMeasures({Forward + "<attributes><divisions>" + divisions + "</divisions></attributes>" +
                                firstMeasure + backward(100),
                            note + backward(100), note + backward(5)});
}

// Repeats multiply what a small file holds. Before, a score of 82 KB with 1000 notes of no time played
// 50000 times took a minute and 1.6 GB, and kelvane-build then built it.
TEST(HostileFiles, RepeatsThatPlayMoreThanAPartMayHoldAreRefusedAsTheyUnroll) {
    const std::string lyric = "<lyric><text>la</text></lyric>";
    const struct {
        const char* what;
        std::string content;
    } cases[] = {
        {"1000 notes of no time", nestedRepeats("10000000", kelvane::testing::repeated(MiddleC, 1000))},
        {"a chord of 1000 quarter notes",
         nestedRepeats("1", MiddleC + kelvane::testing::repeated(chordNote("1"), 999))},
        {"rests",
         nestedRepeats("1", kelvane::testing::repeated("<note><rest/><duration>0</duration></note>", 1000))},
        {"a note holding 100000 words",
         nestedRepeats("1", "<note><pitch><step>C</step><octave>4</octave></pitch><duration>1</duration>" +
                                kelvane::testing::repeated(lyric, 100000) + "</note>")},
    };
    for (const auto& c : cases) {
        const auto result = importSongBytes(c.content);
        const ImportError* error = std::get_if<ImportError>(&result);
        ASSERT_NE(error, nullptr) << c.what;
        EXPECT_EQ(error->reason, ImportReason::ScoreRepeatsTooMuch) << c.what;
        EXPECT_EQ(englishSentence(*error), "The score's repeats play more than " +
                                               std::to_string(MusicXmlScore::MaxPlayedElements) +
                                               " elements (notes, rests and what they hold).")
            << c.what;
        // Read as they stand, the bars are a song like any other.
        EXPECT_TRUE(
            std::holds_alternative<ImportedSong>(importSongBytes(c.content, {}, RepeatReading::Ignored)))
            << c.what;
    }
}

// Every element of a measure counts each time the measure is played, its own included: a part played
// to exactly the limit is read, one element more is refused.
TEST(HostileFiles, RepeatsMayPlayExactlyAsManyElementsAsAPartMayHold) {
    const std::string first = Forward + "<attributes><divisions>1</divisions></attributes>" + MiddleC +
                              kelvane::testing::repeated("<print/>", 40000) + backward(100);
    const std::string second = MiddleC;
    const std::size_t measure = 1; // the <measure> element itself
    const std::size_t filler = MusicXmlScore::MaxPlayedElements - 100 * (measure + elementsOf(first)) -
                               (measure + elementsOf(second));
    const auto atTheLimit =
        importSongBytes(scoreOfMeasures({first, second + kelvane::testing::repeated("<print/>", filler)}));
    ASSERT_TRUE(std::holds_alternative<ImportedSong>(atTheLimit))
        << englishSentence(std::get<ImportError>(atTheLimit));
    EXPECT_EQ(std::get<ImportedSong>(atTheLimit).report.notes, 101);

    const auto past = importSongBytes(
        scoreOfMeasures({first, second + kelvane::testing::repeated("<print/>", filler + 1)}));
    ASSERT_TRUE(std::holds_alternative<ImportError>(past));
    EXPECT_EQ(std::get<ImportError>(past).reason, ImportReason::ScoreRepeatsTooMuch);
}

// Where the XML parser ends a document type declaration, as its own reading of these shows; the shape
// check must end it there too, or the elements after it go unseen. Before, "] >" or a missing "]" hid
// the whole document: 8 M elements were parsed at 590 MiB and a million levels of nesting accepted.
const std::string DoctypeForms[] = {
    R"(<!DOCTYPE score-partwise PUBLIC "-//Recordare//DTD MusicXML 4.0 Partwise//EN" "partwise.dtd">)",
    "<!DOCTYPE score-partwise [ ] >",
    "<!DOCTYPE score-partwise [ >",
    R"(<!DOCTYPE score-partwise [ <!ENTITY end "]>"> ]>)",
    "<!DOCTYPE score-partwise <!-- ]> --> >",
    "<!DOCTYPE score-partwise <![ a <![ ]> ]]> ]]> >",
    "<!DOCTYPE score-partwise <? ]> ?> >",
};

TEST(HostileFiles, ElementsAfterAnyDocumentTypeDeclarationAreCounted) {
    const std::string deep = kelvane::testing::repeated("<a>", 100000);
    const std::string many = kelvane::testing::repeated("<a/>", 600000);
    for (const std::string& doctype : DoctypeForms) {
        const auto small = importSongBytes(doctype + scoreWithPart("Tune", MiddleC));
        EXPECT_TRUE(std::holds_alternative<ImportedSong>(small)) << doctype;

        const struct {
            std::string content;
            ImportReason reason;
        } refusals[] = {
            {doctype + scoreWithPart("Tune", deep), ImportReason::XmlTooDeep},
            {doctype + scoreWithPart("Tune", many), ImportReason::XmlTooManyNodes},
            {kelvane::testing::zipOf({{"score.musicxml", doctype + scoreWithPart("Tune", deep)}}),
             ImportReason::XmlTooDeep},
        };
        for (const auto& refusal : refusals) {
            const auto result = importSongBytes(refusal.content);
            const ImportError* error = std::get_if<ImportError>(&result);
            ASSERT_NE(error, nullptr) << doctype;
            EXPECT_EQ(error->reason, refusal.reason) << doctype << ": " << englishSentence(*error);
        }
    }
}

// A window that opens a file must never wait on it: a named pipe without a writer kept it from ever
// painting. Such files are refused at once; the command line reads them as other tools do.
TEST(HostileFiles, SpecialFilesAreRefusedAtOnceUnlessTheCommandLineReadsThem) {
    const kelvane::testing::NamedPipe silent;
    const TemporaryFile song("Scale:d=4,o=5,b=120:c,d,e", "song");
    const std::string folder = song.path().substr(0, song.path().rfind('/'));
    const struct {
        const char* what;
        std::string path;
        ImportReason reason;
    } cases[] = {
        {"a named pipe without a writer", silent.path(), ImportReason::NotARegularFile},
        {"a device", "/dev/null", ImportReason::NotARegularFile},
        {"a folder", folder, ImportReason::IsAFolder},
    };
    for (const auto& c : cases) {
        const auto imported = importSongFile(c.path);
        ASSERT_TRUE(std::holds_alternative<ImportError>(imported)) << c.what;
        EXPECT_EQ(std::get<ImportError>(imported).reason, c.reason) << c.what;
        EXPECT_EQ(std::get<ImportError>(imported).kind(), ImportError::Kind::Unreadable) << c.what;
        const auto listed = listSongFile(c.path);
        ASSERT_TRUE(std::holds_alternative<ImportError>(listed)) << c.what;
        EXPECT_EQ(std::get<ImportError>(listed).reason, c.reason) << c.what;
    }

    const kelvane::testing::NamedPipe fed("Scale:d=4,o=5,b=120:c,d,e");
    const auto run = runProgram(Program, {fed.path()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, " 1, 2, 3,\n"); // C, D and E in C major
}

// Past its limit of note events a MIDI file is refused, where the events end, before more memory goes.
TEST(HostileFiles, MidiFilesPastTheNoteEventLimitAreRefused) {
    MidiBytes midi;
    midi.header(0, 1, 96).track().event(0, {0x90, 60, 100});
    // Under running status each further note event is three bytes: a delta time, a key, a velocity.
    std::string events;
    for (std::size_t i = 1; i <= MidiFile::MaxNoteEvents; ++i)
        events += std::string{1, static_cast<char>(60 + i % 12), static_cast<char>(i % 2 ? 0 : 100)};
    std::string file = midi.bytes() + events;
    const auto chunkLength = static_cast<std::uint32_t>(file.size() - 22);
    for (int i = 0; i < 4; ++i)
        file[18 + i] = static_cast<char>(chunkLength >> (24 - 8 * i));

    const auto result = importSongBytes(file);
    ASSERT_TRUE(std::holds_alternative<ImportError>(result));
    const ImportError& error = std::get<ImportError>(result);
    EXPECT_EQ(error.reason, ImportReason::MidiTooManyNoteEvents);
    EXPECT_EQ(error.offset, file.size());
}

std::string utf16(const std::string& utf8, bool littleEndian) {
    std::u16string units;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k)
            c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        if (c >= 0x10000) {
            units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(c);
        }
    }
    std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (const char16_t unit : units) {
        const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
        bytes += littleEndian ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
}

std::string notationOf(const std::string& content) {
    const auto result = importSongBytes(content);
    if (const ImportError* error = std::get_if<ImportError>(&result))
        return "refused: " + englishSentence(*error);
    return std::get<ImportedSong>(result).notation;
}

bool reports(const std::string& content, const std::string& line) {
    const auto result = importSongBytes(content);
    const ImportedSong* song = std::get_if<ImportedSong>(&result);
    if (!song)
        return false;
    const std::vector<std::string> lines = englishReport(song->report);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Scores a notation program may well write are read: in UTF-16, or with a long prolog before the score.
TEST(HostileFiles, ScoresInUtf16OrAfterALongPrologAreRead) {
    // The G clef, outside the 16-bit plane, takes a surrogate pair in UTF-16.
    const std::string score = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n" +
                              scoreWithPart("\xF0\x9D\x84\x9E Tune", MiddleC + MiddleC);
    const std::string plain = notationOf(score);
    ASSERT_EQ(plain.find("refused"), std::string::npos) << plain;
    for (const bool littleEndian : {true, false}) {
        EXPECT_EQ(notationOf(utf16(score, littleEndian)), plain) << littleEndian;
        EXPECT_TRUE(reports(utf16(score, littleEndian), "melody from part 1 '\xF0\x9D\x84\x9E Tune'"));
        EXPECT_EQ(notationOf(kelvane::testing::zipOf({{"score.musicxml", utf16(score, littleEndian)}})),
                  plain);
    }
    const std::string longComment = "<!--" + std::string(100 << 10, '-') + " -->\n";
    EXPECT_EQ(notationOf(longComment + score), plain);
    EXPECT_EQ(notationOf(DoctypeForms[0] + longComment + score.substr(score.find('\n') + 1)), plain);
}

// Files that are no songs are called what they are.
TEST(HostileFiles, SoundRecordingsAndOtherXmlAreCalledWhatTheyAre) {
    const struct {
        std::string start;
        std::string kind;
    } recordings[] = {
        {std::string("OggS\0\2", 6) + std::string(22, '\0') + "OpusHead\1\2", "Ogg Opus"},
        {std::string("OggS\0\2", 6) + std::string(22, '\0') + "\1vorbis", "Ogg Vorbis"},
        {"fLaC\0\0\0\x22", "FLAC"},
        {std::string("RIFF\x24\0\0\0WAVEfmt ", 16), "WAV"},
        {std::string("FORM\0\0\0\x2E"
                     "AIFFCOMM",
                     16),
         "AIFF"},
        {"ID3\4\0\0\0\0\0\0", "MP3"},
        {"\xFF\xFB\x90\x64", "MP3"},
        {"\xFF\xF1\x50\x80", "AAC"},
        {std::string("\0\0\0\x20"
                     "ftypM4A ",
                     12),
         "MPEG-4"},
    };
    for (const auto& recording : recordings) {
        const auto result = importSongBytes(recording.start + std::string(200, '\x55'));
        ASSERT_TRUE(std::holds_alternative<ImportError>(result)) << recording.kind;
        const ImportError& error = std::get<ImportError>(result);
        EXPECT_EQ(error.reason, ImportReason::SoundRecording) << recording.kind;
        EXPECT_EQ(error.detail, recording.kind);
        EXPECT_EQ(error.kind(), ImportError::Kind::Unreadable) << recording.kind;
    }

    const auto html = importSongBytes("<!DOCTYPE html>\n<html><body>score-partwise</body></html>");
    ASSERT_TRUE(std::holds_alternative<ImportError>(html));
    EXPECT_EQ(std::get<ImportError>(html).reason, ImportReason::XmlButNotMusicXml);
    EXPECT_EQ(std::get<ImportError>(html).quoted, "'html'");
    EXPECT_EQ(std::get<ImportError>(html).kind(),
              ImportError::Kind::NotASong); // the window may open it as text
}

// A number out of range is called so, not "not a number"; one of a thing is not "1 things".
TEST(HostileFiles, RefusalsSayWhatIsWrongInPlainWords) {
    const std::string note = "<note><pitch><step>C</step><octave>4</octave></pitch><duration>";
    const std::string divisions =
        "<score-partwise><part-list><score-part id=\"P1\"/></part-list><part id=\"P1\"><measure><attributes>"
        "<divisions>";
    const struct {
        std::string content;
        std::optional<int> track;
        ImportReason reason;
        std::string saying;
    } cases[] = {
        {scoreWithPart("T", note + "1e12</duration></note>"),
         {},
         ImportReason::ScoreDurationOutOfRange,
         "duration of '1e12', less than 0 or more than 10000000000"},
        {scoreWithPart("T", note + "-1</duration></note>"),
         {},
         ImportReason::ScoreDurationOutOfRange,
         "duration of '-1', less than 0"},
        {scoreWithPart("T", note + "half</duration></note>"),
         {},
         ImportReason::ScoreDurationNotANumber,
         "duration 'half' that is not a number"},
        {divisions + "0</divisions></attributes></measure></part></score-partwise>",
         {},
         ImportReason::ScoreDivisionsOutOfRange,
         "divisions of '0', too small or more than 10000000"},
        {divisions + "1e9</divisions></attributes></measure></part></score-partwise>",
         {},
         ImportReason::ScoreDivisionsOutOfRange,
         "more than 10000000"},
        {divisions + "four</divisions></attributes></measure></part></score-partwise>",
         {},
         ImportReason::ScoreDivisionsNotANumber,
         "divisions 'four' that are not a number"},
        {"Fast:d=4,o=5,b=1000000:c",
         {},
         ImportReason::RingtoneSettingOutOfRange,
         "'b=1000000' is out of range"},
        {"Odd:d=x,o=5,b=100:c",
         {},
         ImportReason::RingtoneSettingNotANumber,
         "'d=x' does not give a whole number"},
        {MidiBytes().header(1, 1, 96).track().noteOn(0, 0, 60).noteOff(96, 0, 60).endTrack().bytes(), 3,
         ImportReason::NoSuchVoice, "There is no track 3: the file has 1 track."},
        {kelvane::testing::tiedScoreXml(), 3, ImportReason::NoSuchVoice,
         "There is no part 3: the score has 2 parts."},
        {scoreWithPart("T", MiddleC), 2, ImportReason::NoSuchVoice,
         "There is no part 2: the score has 1 part."},
    };
    for (const auto& c : cases) {
        const auto result = importSongBytes(c.content, c.track);
        ASSERT_TRUE(std::holds_alternative<ImportError>(result)) << c.saying;
        const ImportError& error = std::get<ImportError>(result);
        EXPECT_EQ(error.reason, c.reason) << c.saying;
        EXPECT_NE(englishSentence(error).find(c.saying), std::string::npos) << englishSentence(error);
        if (c.reason == ImportReason::ScoreDurationOutOfRange ||
            c.reason == ImportReason::ScoreDivisionsOutOfRange) {
            EXPECT_EQ(englishSentence(error).find("not a number"), std::string::npos)
                << englishSentence(error);
        }
    }
}

} // namespace
