// What the proof costs against the music's length: a tune of 100 to 1500 notes of mixed values, legato
// and ordinary, at 132 quarter notes a minute (a whole note no whole number of machine cycles) on the
// 12 MHz board, built once, then run in the simulator and followed note by note. music_per_second is
// the seconds of music proven in a second; the CPU time is this program's share (reading the recording
// and following the tune), the rest of the real time the simulator's.
#include "kelvane/board/BoardCatalog.h"
#include "kelvane/board/DataFolder.h"
#include "kelvane/board/FirmwareBuild.h"
#include "kelvane/encoding/NotationEncoder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace {

using namespace kelvane::board;

// Ten notes: eighths, sixteenths and a quarter, two of them legato, one staccato.
constexpr const char* Bar = " 1_, 2_, 3_, ~, 5_, .1__, 6__, 5_, 0, 3, 2_, ~, 2_,";
constexpr int NotesInBar = 10;

void ProveTune(benchmark::State& state) {
    const std::string dataFolder = installedDataFolder();
    const auto catalog = BoardCatalog::load(dataFolder + "/" + BoardsFileName);
    const Toolchain tools = Toolchain::find();
    if (!std::holds_alternative<BoardCatalog>(catalog) || !tools.sdcc || !tools.s51) {
        state.SkipWithError("the boards file, SDCC or s51 is missing");
        return;
    }
    const BoardCatalog& boards = std::get<BoardCatalog>(catalog);
    const Board board = std::get<Board>(boards.resolve(*boards.preset("89c52-12m-p15"), {}));
    std::string notation;
    for (std::int64_t note = 0; note < state.range(0); note += NotesInBar)
        notation += Bar;
    const FirmwareProgram program("proof", board,
                                  {{"tune.txt", *kelvane::EncodeNotation(notation), {0, 2, 132}}}, false);
    const BuildResult built = buildFirmware(program, tools, {dataFolder, false});
    const auto sources = program.sources(dataFolder);
    const TemporaryFolder folder;
    if (built.failure || !std::holds_alternative<std::vector<SourceFile>>(sources) ||
        folder.write("proof.hex", built.image->hex.text())) {
        state.SkipWithError("the tune cannot be built");
        return;
    }
    const auto& files = std::get<std::vector<SourceFile>>(sources);
    const PlayerSettings player = PlayerSettings::fromHeader(
        std::ranges::find(files, std::string("Tonbrek.h"), &SourceFile::name)->text);
    for (auto _ : state) {
        const Verification proof =
            verifyFirmware(*tools.s51, folder.path() + "/proof.hex", *built.image, program, player, nullptr);
        if (!proof.proven())
            state.SkipWithError("the image is not proven");
    }
    state.counters["music_per_second"] = benchmark::Counter(
        musicSeconds(program, player) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["notes"] = static_cast<double>(program.noteCount());
}

} // namespace

BENCHMARK(ProveTune)->Arg(100)->Arg(500)->Arg(1500)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_MAIN();
