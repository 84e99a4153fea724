/*
 * Builds the benchmark object from the command line, publishes it through a file-local pointer and
 * runs the GoogleTest suite, so that a test can fetch it with HostedBenchmarks while the run
 * lasts.
 */
#include "TestHostedBench.h"

#include "FirebirdLockFolder.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace bench {

namespace {
TOffscreenBenchmarks* Hosted = nullptr;
}

TOffscreenBenchmarks& HostedBenchmarks() {
    if (!Hosted)
        throw std::logic_error("no benchmarks are hosted");
    return *Hosted;
}

int RunTestHostedBenchmarks(int argc, char** argv) {
    TOffscreenBenchmarks benchmarks(argc, argv);
    if (!benchmarks.ArgumentsTaken())
        return 1;
    Hosted = &benchmarks;
    // The tests take no arguments of their own: those were the benchmarks'.
    int testArgc = 1;
    // The array ends with a null pointer that testArgc does not count, as main's argv does.
    char* testArgv[] = {argv[0], nullptr};
    testing::InitGoogleTest(&testArgc, testArgv);
    const testkit::TFirebirdLockFolder firebirdLock;
    const int result = RUN_ALL_TESTS();
    Hosted = nullptr;
    return result;
}

}  // namespace bench
