// What the largest MIDI files the import takes cost: as many note events as a file may hold, read,
// listed and imported. A file at the limit should import in well under a second.
#include "kelvane/import/MidiFile.h"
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

void layouts(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgName("layout");
    for (const Layout layout : {Layout::OneAfterAnother, Layout::AllAtOnce, Layout::SixteenChannels})
        benchmark->Arg(static_cast<int>(layout));
}

} // namespace

BENCHMARK(ImportMidiAtTheLimit)->Apply(layouts)->Unit(benchmark::kMillisecond);
BENCHMARK(ListMidiAtTheLimit)->Apply(layouts)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
