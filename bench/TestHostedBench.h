#pragma once
// Benchmarks run from inside a test of the program, so that the test's
// fixture (the work context) surrounds them.

#include "OffscreenBench.h"

namespace bench {

// Takes the arguments and runs the program's tests with the Firebird lock
// folder held; 1 when an argument was neither Qt's nor the library's.
int RunTestHostedBenchmarks(int argc, char** argv);
// The benchmarks a test runs, while RunTestHostedBenchmarks runs.
TOffscreenBenchmarks& HostedBenchmarks();

}  // namespace bench
