// The price-list header over a stock series of 10,000 price lists on the
// work database of each engine, on the offscreen platform, each step on a
// new window: the next free number proposed when a new price list is
// opened, and a new price list saved (the checks, the insert, the commit
// and the notice).
//
//   ./bin/kel_price_list_sqlbase_bench --benchmark_enable_random_interleaving=true
//   ./bin/kel_price_list_firebird_bench --benchmark_enable_random_interleaving=true

#include "TestHostedBench.h"

#include "CGuptaEd.h"
#include "DialogRecorder.h"
#include "Forms.h"
#include "WorkContext.h"
#include "cConfig.h"
#include "cQueryG.h"
#include "fNoOprCN.h"

#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

const char* const kSeries = "92";
int ListCount() { return std::getenv("KEL_BENCH_SMOKE") ? 500 : 10000; }

std::string Lists() {
    std::string table;
    Config()->PhysicalTableName("SKLCN", -1, table);
    return table;
}

void MakeSeries() {
    testkit::WorkExec("INSERT INTO " + testkit::WorkTable("RS") + " (RS, FIFO, II, NZRS) VALUES ('" + kSeries +
                      "', 'N', '001', 'Sklad ceníků')");
    TqrWrk work;
    TGuptaQuery& query = *work.Query;
    query.SetSQL("INSERT INTO " + Lists() + " (IDCN, RS, NZCN, FLVA, FLDP) VALUES (:1, :2, :3, 'NNNNNNNNN', 'ANNNNNNNN')");
    query.Prepare();
    // The number edit holds two digits: the lists of the series take the
    // numbers above them, the saves the free ones below.
    for (int number = 100; number < 100 + ListCount(); ++number) {
        query.ParamByNumber(1).SetAsInteger(number);
        query.ParamByNumber(2).SetAsString(kSeries);
        query.ParamByNumber(3).SetAsString("Ceník číslo " + std::to_string(number));
        query.Execute();
        if (number % 5000 == 0)
            query.Commit();
    }
    query.Commit();
}

TNoOprCN* NewWindow() {
    auto* window = Create<TNoOprCN>(nullptr);
    window->Mode = 0;
    window->edRS->SetText(kSeries);
    window->CursorName = "CENIKY";
    return window;
}

void BM_ProposeNextNumber(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        TUniquePtr<TNoOprCN> window(NewWindow());
        state.ResumeTiming();
        window->FormShow(window.get());
        state.PauseTiming();
        if (window->edIDCN->Text().empty())
            throw std::runtime_error("no number proposed");
        window.reset();
        state.ResumeTiming();
    }
    state.counters["lists"] = ListCount();
}
BENCHMARK(BM_ProposeNextNumber)->Unit(benchmark::kMillisecond);

void BM_SaveNewPriceList(benchmark::State& state) {
    static int next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TUniquePtr<TNoOprCN> window(NewWindow());
        window->KeyGiven = true;
        window->edIDCN->SetText(std::to_string(++next));
        window->FormShow(window.get());
        window->edNZCN->SetText("Nový ceník");
        state.ResumeTiming();
        window->OkAction();
        state.PauseTiming();
        if (window->ModalResult() != mrOk)
            throw std::runtime_error("not saved");
        window.reset();
        state.ResumeTiming();
    }
    state.counters["lists"] = ListCount();
}
// Each save takes one of the 99 numbers.
BENCHMARK(BM_SaveNewPriceList)->Iterations(30)->Unit(benchmark::kMillisecond);

// The work context is a test environment: the benchmarks run as its one test.
TEST(PriceList, Benchmarks) {
    testkit::ScopedWorkContext context({.StockSeries = kSeries});
    // The flag edits ask the text catalogue for their words, which this
    // program does not load: its boxes are recorded, not shown.
    testkit::DialogRecorder boxes;
    MakeSeries();
    bench::HostedBenchmarks().Run();
}

}  // namespace

int main(int argc, char** argv) { return bench::RunTestHostedBenchmarks(argc, argv); }
