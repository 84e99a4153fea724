// F9 in a module window to the configuration screen shown, on the work
// database of the SQLBase kind on the offscreen platform, with the
// configuration store warm (the screen's values read once before): the
// order-generation screen beside the placeholder screen of a group without
// a screen of its own, the automatic-posting screen with the most cells
// (group 230), the issued invoices' screen (group 11, the largest of the
// document modules' screens: four panels, about forty values), and the
// resident memory a thousand openings and closings of the order-generation
// screen and five hundred of the issued invoices' screen leave behind, with
// and without Qt's pixmap cache.
//
//   ./bin/kel_config_screen_bench --benchmark_enable_random_interleaving=true

#include "ConfigScreenKit.h"
#include "FCFGSC43.h"
#include "FirebirdLockFolder.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "fCfgSc01.h"
#include "fCfgSc03.h"
#include "fCfgSc24.h"

#include <QtCore/qnamespace.h>
#include <QtGui/QPixmapCache>

#include <benchmark/benchmark.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

bool Smoke() { return std::getenv("KEL_BENCH_SMOKE") != nullptr; }

testkit::ModuleWindow* Window = nullptr;

// One F9: the time until the screen shows; the screen is closed at once.
template <class TScreen>
double PressF9(int Group) {
    Window->Group = Group;
    Clock::time_point shown{};
    testkit::FormWatch watch([] { return testkit::FindForm<TScreen>(); },
                             [&](TCustomForm* screen) {
                                 shown = Clock::now();
                                 static_cast<TScreen*>(screen)->CancelAction();
                                 return true;
                             },
                             1);
    const Clock::time_point start = Clock::now();
    testkit::KeyClick(Window->Edit, Qt::Key_F9);
    if (shown == Clock::time_point{})
        std::abort();
    return std::chrono::duration<double>(shown - start).count();
}

template <class TScreen>
void F9ToShownScreen(benchmark::State& state, int Group) {
    PressF9<TScreen>(Group);  // the store's values read once
    for (auto _ : state)
        state.SetIterationTime(PressF9<TScreen>(Group));
}

void BM_F9ToShownOrderGeneration(benchmark::State& state) { F9ToShownScreen<TfrmCfg43>(state, 523); }
BENCHMARK(BM_F9ToShownOrderGeneration)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_F9ToShownPlaceholder(benchmark::State& state) { F9ToShownScreen<TfrmCfg01>(state, 999); }
BENCHMARK(BM_F9ToShownPlaceholder)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_F9ToShownPostingScreen(benchmark::State& state) { F9ToShownScreen<TfrmCfg24>(state, 230); }
BENCHMARK(BM_F9ToShownPostingScreen)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_F9ToShownIssuedInvoices(benchmark::State& state) { F9ToShownScreen<TfrmCfg03>(state, 11); }
BENCHMARK(BM_F9ToShownIssuedInvoices)->UseManualTime()->Unit(benchmark::kMillisecond);

// Resident memory in kB, with the heap's free pages given back first.
double ResidentKb() {
    malloc_trim(0);
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
}

template <class TScreen>
void OpenCloseCycles(benchmark::State& state, int Group, int Cycles) {
    const int cycles = Smoke() ? 20 : Cycles;
    for (int i = 0; i < 50; ++i)
        PressF9<TScreen>(Group);
    for (auto _ : state) {
        // Qt keeps drawn pixmaps (of the list boxes, among others) in a cache
        // of at most QPixmapCache::cacheLimit() kB; the growth without it is
        // what the screens leave behind.
        QPixmapCache::clear();
        const double before = ResidentKb();
        for (int i = 0; i < cycles; ++i)
            PressF9<TScreen>(Group);
        state.counters["rss_growth_kB"] = ResidentKb() - before;
        QPixmapCache::clear();
        state.counters["rss_growth_without_pixmap_cache_kB"] = ResidentKb() - before;
    }
    state.counters["cycles"] = cycles;
}

void BM_OpenCloseCycles(benchmark::State& state) { OpenCloseCycles<TfrmCfg43>(state, 523, 1000); }
BENCHMARK(BM_OpenCloseCycles)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OpenCloseIssuedInvoices(benchmark::State& state) { OpenCloseCycles<TfrmCfg03>(state, 11, 500); }
BENCHMARK(BM_OpenCloseIssuedInvoices)->Iterations(1)->Unit(benchmark::kMillisecond);

// The benchmarks run inside the work context, which the test library's
// environment makes.
TEST(ConfigScreenBench, Run) {
    testkit::ScopedWorkContext context({.Level = 11});
    const TUniquePtr<testkit::ModuleWindow> window(Create<testkit::ModuleWindow>(nullptr));
    Window = window.get();
    testkit::ShowActive(window.get());
    benchmark::RunSpecifiedBenchmarks();
    Window = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const testkit::TFirebirdLockFolder firebirdLock;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TApplicationHost host(argc, argv);
    testkit::StartConfigScreens();
    const int result = RUN_ALL_TESTS();
    testkit::StopConfigScreens();
    benchmark::Shutdown();
    return result;
}
