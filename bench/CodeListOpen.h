#pragma once
// A code list opened cold, timed alike by the engine's and the browser's
// benchmarks: the environment's cache emptied outside the timing, then the
// list read until every row can be searched.

#include "CQueryZ.h"
#include "uCisEnv.h"
#include "uTCiseln.h"

#include <benchmark/benchmark.h>

namespace bench {

inline void TimeColdListOpens(benchmark::State& state, TCiselnik& descriptor, int rows) {
    TCiselnikEnvironment& env = RequireCiselnikEnvironment();
    for (auto _ : state) {
        state.PauseTiming();
        env.CloseAllLists();
        state.ResumeTiming();
        env.OpenList(&descriptor);
        benchmark::DoNotOptimize(env.CurrentList->Query->RowCount());
    }
    state.counters["rows"] = rows;
}

}  // namespace bench
