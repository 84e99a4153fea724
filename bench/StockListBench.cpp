// The stock-card list frame over a series of 100,000 cards on the work
// database of each engine, on the offscreen platform, each opening cold (a
// new frame with new cursors): the series opened and painted (the time to
// the first painted row as first_paint_ms), the totals recomputed, the
// series opened with card 99,000 made current, and the resident memory
// after scrolling through every row (the grid forgets the rows it does not
// show; the rows the engine's result set keeps are counted from before the
// opening, as rss_total_MB).
//
//   ./bin/kel_stock_list_sqlbase_bench --benchmark_enable_random_interleaving=true
//   ./bin/kel_stock_list_firebird_bench --benchmark_enable_random_interleaving=true

#include "TestHostedBench.h"

#include "CGDbGrid.h"
#include "Forms.h"
#include "WorkContext.h"
#include "cMQuery.h"
#include "cQueryG.h"
#include "vlkar.h"

#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

const char* const kSeries = "90";
int CardCount() { return std::getenv("KEL_BENCH_SMOKE") ? 2000 : 100000; }


// Resident memory of the process in kilobytes.
long ResidentKb() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * 4;
}

void MakeSeries() {
    testkit::WorkExec("INSERT INTO " + testkit::WorkTable("RS") + " (RS, FIFO, II, NZRS) VALUES ('" + kSeries +
                      "', 'N', '001', 'Sklad zkoušky')");
    TqrWrk work;
    TGuptaQuery& query = *work.Query;
    query.SetSQL("INSERT INTO " + testkit::WorkTable("SKLKARS") +
                 " (RS, IDKA, NZKA, CK, KDMJ, SZDP, FLAKHI, FLSPKA, SAKA, KZFH, KZMJ, MISAMJ, HMBR, HMOB, RODE, ROSI,"
                 " ROVY, FLOR) VALUES (:1, :2, :3, :4, 'ks', 21, 'A', 'N', 'A', :5, :6, 5, :7, 1, 1, 2, 3, :8)");
    query.Prepare();
    for (int card = 1; card <= CardCount(); ++card) {
        query.ParamByNumber(1).SetAsString(kSeries);
        query.ParamByNumber(2).SetAsInteger(card);
        query.ParamByNumber(3).SetAsString("Karta skladu číslo " + std::to_string(card));
        query.ParamByNumber(4).SetAsString("85" + std::to_string(1000000 + card));
        query.ParamByNumber(5).SetAsFloat(card * 1.25);
        query.ParamByNumber(6).SetAsFloat(card % 7);
        query.ParamByNumber(7).SetAsFloat(card % 13);
        query.ParamByNumber(8).SetAsString(card % 50 == 7 ? "A" : "N");
        query.Execute();
        if (card % 5000 == 0)
            query.Commit();
    }
    query.Commit();
}

struct Host {
    Host() {
        form.reset(Create<TForm>(nullptr));
        form->SetBounds(0, 0, 1000, 700);
        form->Show();
        Application->ProcessMessages();
    }
    // A new frame: new queries and cursors, nothing read yet.
    Tvlkar& Fresh() {
        delete frame;
        frame = new Tvlkar(form.get());
        frame->SetParent(form.get());
        frame->SetAlign(alClient);
        frame->HostForm = form.get();
        frame->Setup();
        Application->ProcessMessages();
        return *frame;
    }
    TUniquePtr<TForm> form;
    Tvlkar* frame = nullptr;
};

Host& TheHost() {
    static Host host;
    return host;
}

// The moment the grid paints its first data cell after the mark is set:
// the rows are on the screen before the totals below them are summed.
class TFirstPaint {
public:
    explicit TFirstPaint(Tvlkar& Frame) : FGrid(Frame.grdKar), FBefore(Frame.grdKar->OnBeforeFillRect) {
        FGrid->OnBeforeFillRect = [this](TObject* Sender, int ACol, int ARow, TRect Rect, TCanvas* Canvas) {
            if (!FPainted && ARow >= FGrid->FixedRows()) {
                FPainted = true;
                FAt = std::chrono::steady_clock::now();
            }
            if (FBefore)
                FBefore(Sender, ACol, ARow, Rect, Canvas);
        };
    }
    ~TFirstPaint() { FGrid->OnBeforeFillRect = FBefore; }
    TFirstPaint(const TFirstPaint&) = delete;
    TFirstPaint& operator=(const TFirstPaint&) = delete;
    void Start() {
        FPainted = false;
        FStart = std::chrono::steady_clock::now();
    }
    double Milliseconds() const {
        if (!FPainted)
            throw std::runtime_error("the grid painted no rows");
        return std::chrono::duration<double, std::milli>(FAt - FStart).count();
    }

private:
    TGDbGrid* FGrid;
    decltype(FGrid->OnBeforeFillRect) FBefore;
    bool FPainted = false;
    std::chrono::steady_clock::time_point FStart, FAt;
};

void Painted(Tvlkar& Frame) {
    Frame.grdKar->Repaint();
    Application->ProcessMessages();
    if (Frame.grdKar->Empty())
        throw std::runtime_error("the list shows no rows");
}

void BM_OpenSeriesCold(benchmark::State& state) {
    double firstPaint = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Tvlkar& frame = TheHost().Fresh();
        TFirstPaint paint(frame);
        paint.Start();
        state.ResumeTiming();
        frame.OpenSeries(kSeries, 0);
        Painted(frame);
        state.PauseTiming();
        firstPaint += paint.Milliseconds();
        state.ResumeTiming();
    }
    state.counters["cards"] = CardCount();
    state.counters["first_paint_ms"] = benchmark::Counter(firstPaint, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OpenSeriesCold)->Unit(benchmark::kMillisecond);

void BM_RecalcTotals(benchmark::State& state) {
    Tvlkar& frame = TheHost().Fresh();
    frame.OpenSeries(kSeries, 0);
    for (auto _ : state)
        frame.RecalcTotals();
    state.counters["cards"] = CardCount();
}
BENCHMARK(BM_RecalcTotals)->Unit(benchmark::kMillisecond);

void BM_OpenSeriesAtCard99000(benchmark::State& state) {
    const int card = CardCount() * 99 / 100;
    double firstPaint = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Tvlkar& frame = TheHost().Fresh();
        TFirstPaint paint(frame);
        paint.Start();
        state.ResumeTiming();
        frame.OpenSeries(kSeries, card);
        Painted(frame);
        state.PauseTiming();
        firstPaint += paint.Milliseconds();
        std::string rs;
        int current = 0;
        frame.GetCurrentCard(rs, current);
        if (current != card)
            throw std::runtime_error("the card is not current");
        state.ResumeTiming();
    }
    state.counters["cards"] = CardCount();
    state.counters["first_paint_ms"] = benchmark::Counter(firstPaint, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OpenSeriesAtCard99000)->Unit(benchmark::kMillisecond);

// Every row passes the grid once, 40 at a time.
void BM_ScrollAllRows(benchmark::State& state) {
    long growth = 0, total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Tvlkar& frame = TheHost().Fresh();
        const long opened = ResidentKb();
        frame.OpenSeries(kSeries, 0);
        Painted(frame);
        // The rows counted, as the frame counts them after the first paint.
        const int rows = frame.ListQuery()->RowCount();
        const long before = ResidentKb();
        state.ResumeTiming();
        for (int record = 0; record < rows; record += 40) {
            frame.grdKar->GoToRecord(record);
            Application->ProcessMessages();
        }
        state.PauseTiming();
        growth = std::max(growth, ResidentKb() - before);
        total = std::max(total, ResidentKb() - opened);
        state.ResumeTiming();
    }
    state.counters["cards"] = CardCount();
    state.counters["rss_growth_MB"] = static_cast<double>(growth) / 1024.0;
    state.counters["rss_total_MB"] = static_cast<double>(total) / 1024.0;
}
BENCHMARK(BM_ScrollAllRows)->Unit(benchmark::kMillisecond)->Iterations(1);

// The work context is a test environment: the benchmarks run as its one test.
TEST(StockList, Benchmarks) {
    testkit::ScopedWorkContext context({.StockSeries = kSeries});
    MakeSeries();
    bench::HostedBenchmarks().Run();
    // Under an X server with KEL_SCREENSHOT_DIR set, the list opened on card
    // 99,000 is kept as stock-list.png.
    if (const char* dir = std::getenv("KEL_SCREENSHOT_DIR")) {
        Tvlkar& frame = TheHost().Fresh();
        frame.OpenSeries(kSeries, CardCount() * 99 / 100);
        Painted(frame);
        TheHost().form->GetFormImage()->SaveToFile(std::string(dir) + "/stock-list.png");
    }
    delete TheHost().frame;
    TheHost().frame = nullptr;
    TheHost().form.reset();
}

}  // namespace

int main(int argc, char** argv) { return bench::RunTestHostedBenchmarks(argc, argv); }
