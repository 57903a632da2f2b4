// Throughput of a whole conversion: notation text to array text.
#include "kelvane/encoding/CodeArrayWriter.h"
#include "kelvane/encoding/NotationEncoder.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string fullTune() {
    const std::string notes[] = {" 1_,", " 2_, #,", " 3,", " 4., (.),", " .5__, ~,|"};
    std::string text;
    // Cycles through five kinds of note, with a line break after every twentieth.
    for (int note = 0; note < 2047; ++note)
        text += notes[note % 5] + (note % 20 == 19 ? "\r\n" : "");
    return text;
}

// 64 MiB of layout: blanks, bar lines and line breaks, with a full tune spread through it.
std::string paddedTune() {
    constexpr std::size_t size = 64u << 20;
    // Each round is 32 KiB: 8 characters of note, bar and line break, then 32760 blanks. The 2047
    // rounds end 32 KiB short of 64 MiB, which resize() fills with bar lines.
    const std::string filler(size / 2048 - 8, ' ');
    std::string text;
    text.reserve(size);
    for (int note = 0; note < 2047; ++note)
        text += " 5_, |\r\n" + filler;
    text.resize(size, '|');
    return text;
}

// The text must encode without error, since the result is dereferenced directly.
void convert(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        const auto tune = kelvane::EncodeNotation(text);
        std::string array = kelvane::FormatCodeArray(*tune, false);
        benchmark::DoNotOptimize(array);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void FullTune(benchmark::State& state) { convert(state, fullTune()); }
void LayoutHeavy64MiB(benchmark::State& state) {
    // Static, because the library may call this function several times while it settles the number
    // of iterations.
    static const std::string text = paddedTune();
    convert(state, text);
}

} // namespace

BENCHMARK(FullTune);
BENCHMARK(LayoutHeavy64MiB)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
