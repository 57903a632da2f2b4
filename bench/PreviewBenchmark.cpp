// What a preview costs: working out a full tune, and rendering its sound.
#include "kelvane/encoding/NotationEncoder.h"
#include "kelvane/preview/TonbrekModel.h"
#include "kelvane/preview/ToneRenderer.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

kelvane::NoteCodeBuffer fullTune() {
    const std::string notes[] = {" 1_,", " 2_, #,", " .3,", " 4., (.),", " .5__, ~,|"};
    std::string text;
    for (int note = 0; note < 2047; ++note)
        text += notes[note % 5];
    return *kelvane::EncodeNotation(text);
}

// Time until the first piece of sound is ready: the whole tune is modelled, then one piece rendered.
void StartPreview(benchmark::State& state) {
    const kelvane::NoteCodeBuffer tune = fullTune();
    std::vector<std::int16_t> piece(4096);
    for (auto _ : state) {
        kelvane::preview::ToneRenderer renderer(
            kelvane::preview::modelTune(tune, {0, 2, static_cast<int>(state.range(0))}));
        benchmark::DoNotOptimize(renderer.render(piece));
    }
}

// Rendering speed, in seconds of sound per second.
void RenderSound(benchmark::State& state) {
    const kelvane::NoteCodeBuffer tune = fullTune();
    const auto notes = kelvane::preview::modelTune(tune, {});
    std::vector<std::int16_t> second(44100);
    for (auto _ : state) {
        kelvane::preview::ToneRenderer renderer(notes);
        benchmark::DoNotOptimize(renderer.render(second));
    }
    state.counters["sound_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(StartPreview)->Arg(1)->Arg(120)->Unit(benchmark::kMicrosecond);
BENCHMARK(RenderSound)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
