/*
 * Sets the platform and brings up the application before the benchmark library reads the
 * arguments, then runs the benchmarks.
 */
#include "OffscreenBench.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace bench {

TOffscreenBenchmarks::TPlatformChoice::TPlatformChoice() {
    // The 0 keeps a platform already set.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
}

TOffscreenBenchmarks::TOffscreenBenchmarks(int& argc, char** argv) : FHost(argc, argv) {
    benchmark::Initialize(&argc, argv);
    FArgumentsTaken = !benchmark::ReportUnrecognizedArguments(argc, argv);
}

void TOffscreenBenchmarks::Run() {
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

}  // namespace bench
