// Typesetting: a tune of the player's 2047 notes from notation to PDF, and a tune of 500 notes laid out
// again after one keystroke, as the score window does once the typing pauses. Goals: 0.3 s and 16 ms.
#include "kelvane/score/ScoreFiles.h"
#include "kelvane/score/ScoreLayout.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Bars of 4/4 with every kind of mark a score draws: lines, dots, dashes, sharps, arcs, wedges, rests.
std::string tuneOf(int notes) {
    const std::string bars[] = {
        " 5, 3_, 5_, .1, -,|",
        " 6, .1, 5, ~, 5,|",
        " 5__, 6__, 5__, 4__, 3_, 2_, 1, r,|",
        " .1_, (.), 7__, 6_, 5_, 4, #, 0, 3,|",
        " 2., -, -, -,|",
    };
    const int notesIn[] = {4, 4, 8, 6, 1};
    std::string text;
    for (int written = 0, bar = 0; written < notes; bar = (bar + 1) % 5) {
        text += bars[bar] + (bar == 4 ? "\r\n" : "");
        written += notesIn[bar];
    }
    return text;
}

void typesetToPdf(benchmark::State& state) {
    const std::string notation = tuneOf(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const kelvane::score::TuneMusic music = kelvane::score::readTuneMusic(notation);
        const kelvane::score::ScoreLayout layout = kelvane::score::layoutScore(music, {});
        std::string pdf;
        kelvane::score::writePdf(layout, "tune", [&pdf](const unsigned char* data, std::size_t size) {
            pdf.append(reinterpret_cast<const char*>(data), size);
            return true;
        });
        bytes = pdf.size();
        state.counters["pages"] = static_cast<double>(layout.pages.size());
    }
    state.counters["notes"] = static_cast<double>(state.range(0));
    state.counters["PDF bytes"] = static_cast<double>(bytes);
}

// A digit typed into the middle of the tune and taken back again in turns, so that every round lays out
// a changed text.
void layOutAfterKeystroke(benchmark::State& state) {
    std::string notation = tuneOf(static_cast<int>(state.range(0)));
    const std::size_t middle = notation.find(',', notation.size() / 2) + 1;
    bool typed = false;
    for (auto _ : state) {
        if (typed)
            notation.erase(middle, 3);
        else
            notation.insert(middle, " 5,");
        typed = !typed;
        const kelvane::score::ScoreLayout layout =
            kelvane::score::layoutScore(kelvane::score::readTuneMusic(notation), {});
        benchmark::DoNotOptimize(layout.pages.data());
    }
    state.counters["notes"] = static_cast<double>(state.range(0));
}

} // namespace

BENCHMARK(typesetToPdf)->Arg(2047)->Unit(benchmark::kMillisecond);
BENCHMARK(layOutAfterKeystroke)->Arg(500)->Arg(2047)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
