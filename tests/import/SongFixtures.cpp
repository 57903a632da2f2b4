#include "SongFixtures.h"

#include "MidiBytes.h"
#include "MidiKeys.h"
#include "RunProgram.h"

#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace kelvane::testing {
namespace {

constexpr int Division = 480, Eighth = 240, Quarter = 480;
using namespace kelvane::testing::keys;
constexpr int BassDrum = 36;
constexpr int Percussion = 9;

void conductorEvents(MidiBytes& midi) {
    midi.tempo(0, 600000)                       // 100 quarter notes a minute
        .event(0, {0xFF, 0x58, 4, 3, 2, 24, 8}) // 3/4
        .event(0, {0xFF, 0x59, 2, 1, 0});       // one sharp, major: G major
}

void drumEvents(MidiBytes& midi) {
    for (int i = 0; i < 12; ++i)
        midi.noteOn(0, Percussion, BassDrum).noteOff(Eighth, Percussion, BassDrum);
}

void melodyEvents(MidiBytes& midi, bool tempoChange) {
    midi.noteOn(0, 0, G4).noteOff(Quarter, 0, G4);
    midi.noteOn(0, 0, G4).noteOn(0, 0, B4).noteOn(0, 0, D5);
    midi.noteOff(Quarter, 0, G4).noteOff(0, 0, B4).noteOff(0, 0, D5);
    midi.noteOn(0, 0, A4).noteOff(Eighth, 0, A4).noteOn(0, 0, B4).noteOff(Eighth, 0, B4);
    if (tempoChange)
        midi.tempo(0, 500000);
    midi.noteOn(0, 0, C5).noteOff(2 * Quarter, 0, C5).event(Quarter, {0xFF, 0x01, 0});
}

} // namespace

std::string twoTrackMidi() {
    MidiBytes midi;
    midi.header(1, 2, Division).track().name("Drums");
    conductorEvents(midi);
    drumEvents(midi);
    midi.endTrack().track().name("Melody");
    melodyEvents(midi, true);
    return midi.endTrack().bytes();
}

std::string oneTrackMidi() {
    MidiBytes midi;
    midi.header(0, 1, Division).track();
    conductorEvents(midi);
    melodyEvents(midi, false);
    for (int i = 0; i < 3; ++i)
        midi.noteOn(0, Percussion, BassDrum).noteOff(Eighth, Percussion, BassDrum);
    return midi.endTrack().bytes();
}

std::string tiedScoreXml() {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE score-partwise PUBLIC "-//Recordare//DTD MusicXML 4.0 Partwise//EN" "http://www.musicxml.org/dtds/partwise.dtd">
<score-partwise version="4.0">
  <part-list>
    <score-part id="P1"><part-name>Voice</part-name></score-part>
    <score-part id="P2"><part-name>Bass</part-name></score-part>
  </part-list>
  <part id="P1">
    <measure number="1">
      <attributes><divisions>2</divisions><key><fifths>-1</fifths></key>
        <time><beats>4</beats><beat-type>4</beat-type></time></attributes>
      <direction placement="above"><direction-type><words>Andante</words></direction-type><sound tempo="90"/></direction>
      <note><pitch><step>F</step><octave>4</octave></pitch><duration>2</duration><voice>1</voice><type>quarter</type></note>
      <note><pitch><step>A</step><octave>4</octave></pitch><duration>2</duration><voice>1</voice><type>quarter</type></note>
      <note><chord/><pitch><step>C</step><octave>5</octave></pitch><duration>2</duration><voice>1</voice><type>quarter</type></note>
      <note><pitch><step>C</step><octave>5</octave></pitch><duration>4</duration><tie type="start"/><voice>1</voice><type>half</type></note>
      <backup><duration>8</duration></backup>
      <note><pitch><step>F</step><octave>3</octave></pitch><duration>8</duration><voice>2</voice><type>whole</type></note>
    </measure>
    <measure number="2">
      <note><pitch><step>C</step><octave>5</octave></pitch><duration>2</duration><tie type="stop"/><voice>1</voice><type>quarter</type></note>
      <note><pitch><step>B</step><alter>-1</alter><octave>4</octave></pitch><duration>2</duration><voice>1</voice><type>quarter</type></note>
      <note><pitch><step>A</step><octave>4</octave></pitch><duration>4</duration><voice>1</voice><type>half</type></note>
    </measure>
  </part>
  <part id="P2">
    <measure number="1">
      <attributes><divisions>2</divisions><key><fifths>-1</fifths></key></attributes>
      <note><pitch><step>F</step><octave>3</octave></pitch><duration>8</duration><voice>1</voice></note>
    </measure>
    <measure number="2"><note><rest measure="yes"/><duration>8</duration><voice>1</voice></note></measure>
  </part>
</score-partwise>
)";
}

std::string sixEightScoreXml() {
    std::string notes;
    for (const char step : std::string("CDEFGA"))
        notes += std::string("<note><pitch><step>") + step +
                 "</step><octave>5</octave></pitch><duration>1</duration><voice>1</voice></note>";
    return R"(<score-partwise><part-list><score-part id="P1"><part-name>Flute</part-name></score-part></part-list>
<part id="P1"><measure number="1">
<attributes><divisions>2</divisions><time><beats>6</beats><beat-type>8</beat-type></time></attributes>
<direction><direction-type><metronome><beat-unit>quarter</beat-unit><beat-unit-dot/><per-minute>50</per-minute></metronome></direction-type></direction>
)" + notes +
           "</measure></part></score-partwise>\n";
}

std::string zipOf(const std::vector<std::pair<std::string, std::string>>& entries) {
    const TemporaryFile file("", "archive.zip");
    int error = 0;
    zip_t* archive = zip_open(file.path().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error("cannot create a zip archive");
    for (const auto& [name, content] : entries) {
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE) < 0)
            throw std::runtime_error("cannot add to a zip archive");
    }
    if (zip_close(archive) != 0)
        throw std::runtime_error("cannot write a zip archive");
    return readFile(file.path());
}

std::string tiedScoreMxl() {
    const std::string container = R"(<?xml version="1.0" encoding="UTF-8"?>
<container><rootfiles><rootfile full-path="score/song.musicxml" media-type="application/vnd.recordare.musicxml+xml"/></rootfiles></container>)";
    return zipOf({{"mimetype", "application/vnd.recordare.musicxml"},
                  {"META-INF/container.xml", container},
                  {"score/song.musicxml", tiedScoreXml()}});
}

TemporaryFile::TemporaryFile(const std::string& content, const std::string& name) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kelvane-import-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    folder_ = pattern;
    path_ = folder_ + "/" + name;
    writeFile(path_, content);
}

TemporaryFile::~TemporaryFile() { std::filesystem::remove_all(folder_); }

} // namespace kelvane::testing
