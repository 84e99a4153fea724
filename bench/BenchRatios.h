#pragma once
// A benchmark program's run with the ratios its figures are judged by: after
// the usual console report, each measured benchmark's real time over its
// anchor's from the same run (the median of the repetitions), printed as
// "ratio <measured> / <anchor>: <x>".

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace bench {

struct TRatio {
    std::string Measured, Anchor;
};

class TRatioReporter : public benchmark::ConsoleReporter {
public:
    explicit TRatioReporter(std::vector<TRatio> Ratios) : ratios_(std::move(Ratios)) {}

    void ReportRuns(const std::vector<Run>& Runs) override {
        benchmark::ConsoleReporter::ReportRuns(Runs);
        for (const Run& run : Runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0)
                seconds_[NameOf(run)].push_back(run.real_accumulated_time /
                                                       static_cast<double>(run.iterations));
    }

    void Finalize() override {
        benchmark::ConsoleReporter::Finalize();
        for (const TRatio& ratio : ratios_) {
            const double measured = Median(ratio.Measured), anchor = Median(ratio.Anchor);
            if (measured > 0 && anchor > 0)
                GetOutputStream() << "ratio " << ratio.Measured << " / " << ratio.Anchor << ": "
                                  << measured / anchor << "\n";
        }
    }

private:
    // The name as registered, without the run's settings (real_time, ...).
    static std::string NameOf(const Run& R) {
        return R.run_name.function_name + (R.run_name.args.empty() ? "" : "/" + R.run_name.args);
    }

    double Median(const std::string& Name) {
        std::vector<double>& times = seconds_[Name];
        if (times.empty())
            return 0;
        std::sort(times.begin(), times.end());
        const std::size_t n = times.size();
        return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    }

    std::vector<TRatio> ratios_;
    std::map<std::string, std::vector<double>> seconds_;
};

// Takes the command line, with the runs interleaved at random unless it
// says otherwise.
inline void InitializeInterleaved(int argc, char** argv) {
    static std::vector<char*> arguments;
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.assign(argv, argv + argc);
    bool given = false;
    for (char* argument : arguments)
        given |= std::strstr(argument, "--benchmark_enable_random_interleaving") == argument;
    if (!given)
        arguments.push_back(interleave);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
}

// Runs the benchmarks the command line chose and prints the ratios.
inline void RunWithRatios(std::vector<TRatio> Ratios) {
    TRatioReporter reporter(std::move(Ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
}

}  // namespace bench
