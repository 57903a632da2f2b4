// What the largest songs the import takes cost: MIDI files with as many note events as a file may
// hold, read, listed and imported; scores whose repeats play as many elements as a part may hold. A
// file at either limit should import in well under a second.
#include "kelvane/import/MidiFile.h"
#include "kelvane/import/MusicXmlScore.h"
#include "kelvane/import/SongImport.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <variant>

namespace {

using kelvane::MidiFile;

constexpr int Division = 480;
constexpr int NoteKinds = 48;
constexpr int LowestKey = 40;

void bigEndian(std::string& bytes, std::uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i)
        bytes += static_cast<char>(value >> (8 * i) & 0xFF);
}

enum class Layout {
    OneAfterAnother, // a note each 32nd of a quarter, one track, as long as a song may last
    AllAtOnce,       // every note struck on the first beat, one track
    SixteenChannels, // format 0, one after another, the channels taking turns
};

// A file with exactly MidiFile::MaxNoteEvents note events, each as short as the format allows: a
// one-byte delta time and running status where the channel stays the same.
std::string midiAtTheNoteEventLimit(Layout layout) {
    constexpr std::size_t notes = MidiFile::MaxNoteEvents / 2;
    const int apart = layout == Layout::AllAtOnce ? 0 : Division / 32 - 1;
    std::string events;
    events.reserve(MidiFile::MaxNoteEvents * 4);
    for (std::size_t i = 0; i < notes; ++i) {
        const int channel = layout == Layout::SixteenChannels ? static_cast<int>(i % 16) : 0;
        const char key = static_cast<char>(LowestKey + i % NoteKinds);
        if (layout == Layout::AllAtOnce) {
            events += std::string{0, i == 0 ? '\x90' : key};
            events += i == 0 ? std::string{key, 100} : std::string{100};
        } else {
            // On, with its own status because the channel may change, then off as an on of velocity 0.
            events += std::string{static_cast<char>(apart), static_cast<char>(0x90 | channel), key, 100};
            events += std::string{0, key, 0};
        }
    }
    if (layout == Layout::AllAtOnce)
        for (std::size_t i = 0; i < notes; ++i)
            events += std::string{i == 0 ? static_cast<char>(Division / 4) : '\0',
                                  static_cast<char>(LowestKey + i % NoteKinds), 0};
    events += std::string{0, '\xFF', 0x2F, 0};

    std::string file = "MThd";
    bigEndian(file, 6, 4);
    bigEndian(file, layout == Layout::SixteenChannels ? 0 : 1, 2);
    bigEndian(file, 1, 2);
    bigEndian(file, Division, 2);
    file += "MTrk";
    bigEndian(file, static_cast<std::uint32_t>(events.size()), 4);
    return file + events;
}

void ImportMidiAtTheLimit(benchmark::State& state) {
    const std::string file = midiAtTheNoteEventLimit(static_cast<Layout>(state.range(0)));
    for (auto _ : state) {
        const auto imported = kelvane::importSongBytes(file);
        if (!std::holds_alternative<kelvane::ImportedSong>(imported))
            state.SkipWithError("the file is refused");
        benchmark::DoNotOptimize(imported);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}

void ListMidiAtTheLimit(benchmark::State& state) {
    const std::string file = midiAtTheNoteEventLimit(static_cast<Layout>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(kelvane::listSongBytes(file));
}

enum class Repeated {
    NotesOfNoTime,             // notes a ten-millionth of a quarter long
    Chord,                     // a chord of quarter notes
    TempoInTheLastOfManyParts, // parts of notes of no time; the tempo is searched for in all
};

// A score whose first measure is played 50000 times by repeats nested 100 x 100 x 5, the notes in it
// as many as MusicXmlScore::MaxPlayedElements allows.
std::string scoreAtTheRepeatLimit(Repeated layout) {
    constexpr int FirstMeasurePlayed = 100 * 100 * 5;
    constexpr int PartsOfMany = 40;
    const std::string pitch = "<pitch><step>C</step><octave>4</octave></pitch><duration>1</duration>";
    const std::string note = "<note>" + pitch + "</note>";              // 5 elements
    const std::string chordNote = "<note><chord/>" + pitch + "</note>"; // 6 elements
    const auto backward = [](int times) {
        return "<barline location=\"right\"><repeat direction=\"backward\" times=\"" + std::to_string(times) +
               "\"/></barline>";
    };
    // Measures 2 and 3 (8 elements each, and a tempo) are played 500 and 5 times; the first has 7
    // elements besides its notes.
    const std::size_t perPlay =
        (kelvane::MusicXmlScore::MaxPlayedElements - 505 * 8 - 5) / FirstMeasurePlayed - 7;
    std::string first =
        "<barline location=\"left\"><repeat direction=\"forward\"/></barline><attributes><divisions>" +
        std::string(layout == Repeated::Chord ? "1" : "10000000") + "</divisions></attributes>";
    if (layout == Repeated::Chord) {
        first += note;
        for (std::size_t used = 5; used + 6 <= perPlay; used += 6)
            first += chordNote;
    } else {
        for (std::size_t used = 0; used + 5 <= perPlay; used += 5)
            first += note;
    }
    // The tempo, where there is one, stands in the last measure, played five times.
    const auto partOf = [&](const std::string& tempo) {
        return "<measure number=\"1\">" + first + backward(100) + "</measure><measure number=\"2\">" + note +
               backward(100) + "</measure><measure number=\"3\">" + note + tempo + backward(5) + "</measure>";
    };
    const int parts = layout == Repeated::TempoInTheLastOfManyParts ? PartsOfMany : 1;
    std::string list, body;
    for (int i = 1; i <= parts; ++i) {
        const std::string id = "P" + std::to_string(i);
        list += "<score-part id=\"" + id + "\"><part-name>Part</part-name></score-part>";
        body += "<part id=\"" + id + "\">" + partOf(i == parts && parts > 1 ? "<sound tempo=\"90\"/>" : "") +
                "</part>";
    }
    return "<score-partwise><part-list>" + list + "</part-list>" + body + "</score-partwise>";
}

void ImportScoreAtTheRepeatLimit(benchmark::State& state) {
    const std::string file = scoreAtTheRepeatLimit(static_cast<Repeated>(state.range(0)));
    for (auto _ : state) {
        const auto imported = kelvane::importSongBytes(file);
        if (!std::holds_alternative<kelvane::ImportedSong>(imported))
            state.SkipWithError("the score is refused");
        benchmark::DoNotOptimize(imported);
    }
}

void layouts(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgName("layout");
    for (const Layout layout : {Layout::OneAfterAnother, Layout::AllAtOnce, Layout::SixteenChannels})
        benchmark->Arg(static_cast<int>(layout));
}

} // namespace

BENCHMARK(ImportMidiAtTheLimit)->Apply(layouts)->Unit(benchmark::kMillisecond);
BENCHMARK(ListMidiAtTheLimit)->Apply(layouts)->Unit(benchmark::kMillisecond);
BENCHMARK(ImportScoreAtTheRepeatLimit)
    ->ArgName("layout")
    ->DenseRange(0, static_cast<int>(Repeated::TempoInTheLastOfManyParts))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
