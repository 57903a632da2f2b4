// Benchmarks of the windows run inside the program's own application object, on the offscreen platform.
#pragma once

#include "TApplication.h"

#include <benchmark/benchmark.h>

// Supplies main(), so it stands once in a program and replaces BENCHMARK_MAIN(). The platform is
// set before the application is constructed, because Qt picks its platform plugin then, and the
// application outlives the benchmarks, whose widgets cannot exist without it.
#define KELVANE_GUI_BENCHMARK_MAIN()                                                                         \
    int main(int argc, char** argv) {                                                                        \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                                             \
        toolkit::TApplication application(argc, argv);                                                       \
        benchmark::Initialize(&argc, argv);                                                                  \
        benchmark::RunSpecifiedBenchmarks();                                                                 \
        return 0;                                                                                            \
    }
