// Imports against what a musician plays: sounding pitch, each track's key, rests, and what the
// sixteenth grid cannot hold.
#include "ImportedSongs.h"
#include "MidiBytes.h"
#include "MidiKeys.h"
#include "ScoreSong.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kelvane;
using namespace kelvane::testing;

namespace {

constexpr int Quarter = 480, Sixteenth = 120, ThirtySecond = 60;
using namespace kelvane::testing::keys;

long count(const std::string& text, const std::string& token) {
    long found = 0;
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + 1))
        ++found;
    return found;
}

std::vector<int> pitchesHeard(const ImportedSong& song) {
    std::vector<int> pitches;
    for (const Heard& note : heard(song))
        pitches.push_back(note.midiPitch);
    return pitches;
}

// One part of written quarter notes, its attributes as given.
std::string writtenPart(const std::string& attributes, const std::vector<std::string>& notes) {
    std::string measure = "<attributes><divisions>1</divisions>" + attributes + "</attributes>";
    for (const std::string& note : notes)
        measure += "<note><pitch>" + note + "</pitch><duration>1</duration><voice>1</voice></note>";
    return "<score-partwise><part-list><score-part "
           "id=\"P1\"><part-name>Horn</part-name></score-part></part-list>"
           "<part id=\"P1\"><measure number=\"1\">" +
           measure + "</measure></part></score-partwise>";
}

std::string pitch(const char* step, int alter, int octave) {
    return std::string("<step>") + step + "</step><alter>" + std::to_string(alter) + "</alter><octave>" +
           std::to_string(octave) + "</octave>";
}

TEST(SoundingPitch, TransposingPartsSoundAsTheirInstrumentsPlayThem) {
    // Each part is written so that it sounds the first four notes of the C major scale.
    const std::vector<std::string> writtenD = {pitch("D", 0, 5), pitch("E", 0, 5), pitch("F", 1, 5),
                                               pitch("G", 0, 5)};
    const std::vector<std::string> writtenA = {pitch("A", 0, 4), pitch("B", 0, 4), pitch("C", 1, 5),
                                               pitch("D", 0, 5)};
    const std::vector<std::string> writtenG = {pitch("G", 0, 4), pitch("A", 0, 4), pitch("B", 0, 4),
                                               pitch("C", 0, 5)};
    const std::vector<std::string> writtenC = {pitch("C", 0, 5), pitch("D", 0, 5), pitch("E", 0, 5),
                                               pitch("F", 0, 5)};
    const struct {
        const char* instrument;
        std::string attributes;
        std::vector<std::string> notes;
        std::vector<int> sounding;
        const char* keyLine;
    } parts[] = {
        {"trumpet in B flat: a major second below",
         "<key><fifths>2</fifths></key>"
         "<transpose><diatonic>-1</diatonic><chromatic>-2</chromatic></transpose>",
         writtenD,
         {C5, D5, E5, F5},
         "key C major, from the key signature, at sounding pitch (written 2 semitones higher)"},
        {"tenor saxophone: a major ninth below",
         "<key><fifths>2</fifths></key><transpose><diatonic>-1</diatonic><chromatic>-2</chromatic>"
         "<octave-change>-1</octave-change></transpose>",
         writtenD,
         {C4, D4, E4, F4},
         "key C major, from the key signature, at sounding pitch (written 14 semitones higher)"},
        {"alto saxophone in E flat: a major sixth below",
         "<key><fifths>3</fifths></key><transpose><diatonic>-5</diatonic><chromatic>-9</chromatic></"
         "transpose>",
         writtenA,
         {C4, D4, E4, F4},
         "key C major, from the key signature, at sounding pitch (written 9 semitones higher)"},
        {"horn in F, the transposition before the key",
         "<transpose><chromatic>-7</chromatic></transpose>"
         "<key><fifths>1</fifths></key>",
         writtenG,
         {C4, D4, E4, F4},
         "key C major, from the key signature, at sounding pitch (written 7 semitones higher)"},
        {"doubled an octave below: the top line as written",
         "<key><fifths>0</fifths></key><transpose><chromatic>0</chromatic><double/></transpose>",
         writtenC,
         {C5, D5, E5, F5},
         "key C major, from the key signature"},
        {"doubled an octave above: the top line an octave up",
         "<key><fifths>0</fifths></key><transpose><chromatic>0</chromatic><double "
         "above=\"yes\"/></transpose>",
         writtenC,
         {C5 + 12, D5 + 12, E5 + 12, F5 + 12},
         "key C major, from the key signature, at sounding pitch (written 12 semitones lower)"},
    };
    for (const auto& part : parts) {
        SCOPED_TRACE(part.instrument);
        const ImportedSong song = imported(writtenPart(part.attributes, part.notes));
        EXPECT_EQ(pitchesHeard(song), part.sounding);
        EXPECT_EQ(song.key, 0);
        EXPECT_EQ(song.notation.find('#'), std::string::npos) << song.notation;
        EXPECT_TRUE(reports(song, part.keyLine)) << reportText(song);
    }
}

TEST(SoundingPitch, TheTransposingTrumpetOfAScoreIsHeardAsItsMidiFileHasIt) {
    ScoreSong song;
    song.title = "trumpet tune in F, written in G";
    song.fifths = -1;
    song.voices.push_back({"Trumpet in Bb", readTune("F4q G4q A4q Bb4q | C5h A4h | F4w |", 16).notes});
    song.voices.back().transposeChromatic = -2;
    const ImportedSong fromScore = imported(musicXmlOf(song));
    const ImportedSong fromMidi = imported(midiOf(song));
    EXPECT_EQ(heard(fromScore), heard(fromMidi));
    EXPECT_EQ(fromScore.notation, fromMidi.notation);
    EXPECT_EQ(fromScore.key, 5); // F major
}

// A conductor track in B flat major; a trombone with its own A flat major; a flute with none.
std::string bandWithTwoKeys() {
    MidiBytes midi;
    midi.header(1, 3, Quarter).track().event(0, {0xFF, 0x59, 2, 0xFE, 0}).endTrack();
    midi.track().name("Trombone").event(0, {0xFF, 0x59, 2, 0xFC, 0});
    for (int key : {Ab3, Bb3, C4, Db4, Eb4})
        midi.noteOn(0, 1, key).noteOff(Quarter, 1, key);
    midi.endTrack().track().name("Flute");
    for (int key : {Bb3 + 12, C5, D5, Eb4 + 12, F5})
        midi.noteOn(0, 2, key).noteOff(Quarter, 2, key);
    return midi.endTrack().bytes();
}

TEST(TrackKeys, ATracksOwnKeySignatureWinsElseTheFilesFirst) {
    const ImportedSong trombone = imported(bandWithTwoKeys(), 2);
    EXPECT_EQ(trombone.key, 8); // A flat
    EXPECT_EQ(trombone.notation, " 1, 2, 3, 4,| 5,\n");
    EXPECT_TRUE(reports(trombone, "key Ab major, from the track's own key signature"));

    const ImportedSong flute = imported(bandWithTwoKeys(), 3);
    EXPECT_EQ(flute.key, 10); // B flat
    EXPECT_EQ(flute.notation.find('#'), std::string::npos) << flute.notation;
    EXPECT_TRUE(reports(flute, "key Bb major, from the key signature of track 1"));
}

TEST(KeyEstimate, PrefersTheKeyThatNeedsFewerSharpsWhenTheNotesFitTwoAboutEqually) {
    // Six notes common to C and G major, four short F sharps and one F natural: C major holds as
    // much or a little more of the sounding time, but G major writes one sharp where C writes four.
    const struct {
        const char* what;
        const char* ringtone;
    } melodies[] = {
        {"a tie", "Tie:d=2,o=5,b=120:c,d,e,g,a,b,16f#,16f#,16f#,16f#,4f"},
        {"a near tie", "Near:d=2,o=5,b=120:c,d,e,g,a,b,16f#,16f#,16f#,16f#,4f."},
    };
    for (const auto& melody : melodies) {
        SCOPED_TRACE(melody.what);
        const ImportedSong song = imported(melody.ringtone);
        EXPECT_EQ(song.key, 7);
        EXPECT_EQ(count(song.notation, "#"), 1) << song.notation;
        EXPECT_TRUE(reports(song, "key G major, estimated from the notes"));
    }
}

TEST(Rests, ALongRestIsSilenceOfItsLengthAndTheNextNoteComesOnTime) {
    // C4 whole, ten bars' rest, D4 whole: 4/4 at 480 ticks a quarter.
    MidiBytes midi;
    midi.header(0, 1, Quarter).track().noteOn(0, 0, C4).noteOff(4 * Quarter, 0, C4);
    midi.noteOn(40 * Quarter, 0, D4).noteOff(4 * Quarter, 0, D4).endTrack();
    const ImportedSong song = imported(midi.bytes());
    EXPECT_EQ(heard(song), (std::vector<Heard>{{0, C4}, {176, D4}}));
    EXPECT_EQ(heardRests(song), (std::vector<SoundedRest>{{16, 160}}));
    EXPECT_EQ(count(song.notation, " r, -, -,|"), 10);
}

TEST(Rests, RestsAfterTheLastNoteOfAPartAreLeftOut) {
    ScoreSong song;
    song.title = "a part ending in five bars' rest";
    const Tune tune = readTune("C4q E4q G4h | E4h rh | rw | rw | rw | rw | rw |", 16);
    song.voices.push_back({"Flute", tune.notes});
    for (const std::string& file : {musicXmlOf(song), midiOf(song)}) {
        const ImportedSong imported = kelvane::testing::imported(file);
        EXPECT_EQ(imported.notation, " 1, 3, 5, -,| 3, -,\n");
        EXPECT_TRUE(heardRests(imported).empty());
    }
}

TEST(Rests, RestsInsideAScoreArePlayedWhereTheyStand) {
    ScoreSong song;
    song.title = "rests of each value";
    const Tune tune = readTune("C4q rq E4e re G4s re. | C5h. rq | rq. D5e E5h | F5w |", 16);
    song.voices.push_back({"Oboe", tune.notes});
    const ImportedSong imported = kelvane::testing::imported(musicXmlOf(song));
    EXPECT_EQ(heard(imported),
              (std::vector<Heard>{{0, C4}, {8, E4}, {12, G4}, {16, C5}, {38, D5}, {40, E5}, {48, F5}}));
    EXPECT_EQ(heardRests(imported), (std::vector<SoundedRest>{{4, 4}, {10, 2}, {13, 3}, {28, 10}}));
}

TEST(SixteenthGrid, ThirtySecondNotesTooShortForItAreCountedWithTheirBar) {
    // Bar 1: a whole note. Bar 2: eight thirty-seconds C D E F G A B C, then a half and a quarter.
    MidiBytes midi;
    midi.header(0, 1, Quarter).track().noteOn(0, 0, C4).noteOff(4 * Quarter, 0, C4);
    const int run[] = {C5, D5, E5, F5, G4 + 12, 81, 83, 84};
    for (int key : run)
        midi.noteOn(0, 0, key).noteOff(ThirtySecond, 0, key);
    midi.noteOn(0, 0, G4).noteOff(2 * Quarter, 0, G4).noteOn(0, 0, E4).noteOff(Quarter, 0, E4).endTrack();
    const ImportedSong song = imported(midi.bytes());
    // On the sixteenth grid the run keeps every other note, those that begin on a sixteenth.
    EXPECT_EQ(heard(song),
              (std::vector<Heard>{{0, C4}, {16, C5}, {17, E5}, {18, G4 + 12}, {19, 83}, {20, G4}, {28, E4}}));
    EXPECT_TRUE(reports(song, "notes too short for the sixteenth grid: 4, merged in bar 2"));
    EXPECT_TRUE(reports(song, "notes dropped from chords: 0"));
    EXPECT_TRUE(reports(song, "notes dropped under a higher note still sounding: 0"));
}

TEST(SixteenthGrid, SilenceShorterThanASixteenthIsFoldedAndItsWorstErrorNamesTheBar) {
    // Bar 1: four quarters; bar 2: a quarter that sounds a dotted eighth and a little more, then three
    // quarters, at 100 a minute. The silence after it is shorter than a sixteenth: no rest, a quarter
    // that sounds seven eighths of its value, half a sixteenth (75 ms) longer than the source.
    MidiBytes midi;
    midi.header(0, 1, Quarter).track().tempo(0, 600000);
    for (int i = 0; i < 4; ++i)
        midi.noteOn(0, 0, C4).noteOff(Quarter, 0, C4);
    midi.noteOn(0, 0, D4).noteOff(3 * Sixteenth + 40, 0, D4).noteOn(Sixteenth - 40, 0, E4);
    midi.noteOff(Quarter, 0, E4)
        .noteOn(0, 0, F4)
        .noteOff(Quarter, 0, F4)
        .noteOn(0, 0, G4)
        .noteOff(Quarter, 0, G4);
    const ImportedSong song = imported(midi.endTrack().bytes());
    EXPECT_EQ(song.notation, " 1, 1, 1, 1,| 2, 3, 4, 5,|\n");
    EXPECT_TRUE(reports(song, "rests not kept exactly: 1, worst sounding-time error 75 ms in bar 2"));
}

} // namespace
