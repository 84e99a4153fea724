#pragma once
// The start and end of a benchmark program that shows windows: Qt's
// offscreen platform unless the caller chose another, the application up
// for the whole run, and Google Benchmark's own arguments taken.

#include "Forms.h"

namespace bench {

class TOffscreenBenchmarks {
public:
    TOffscreenBenchmarks(int& argc, char** argv);
    TOffscreenBenchmarks(const TOffscreenBenchmarks&) = delete;
    TOffscreenBenchmarks& operator=(const TOffscreenBenchmarks&) = delete;

    // False when an argument was neither Qt's nor the benchmark library's.
    bool ArgumentsTaken() const { return FArgumentsTaken; }
    // Runs the benchmarks the arguments chose and ends the library.
    void Run();

private:
    struct TPlatformChoice {
        TPlatformChoice();
    };
    TPlatformChoice FPlatform;  // before the application, which reads it
    TApplicationHost FHost;
    bool FArgumentsTaken;
};

}  // namespace bench
