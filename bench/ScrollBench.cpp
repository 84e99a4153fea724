// Scrolling a control of 100,000 rows by one row, as the system's grid does
// it (the pixels move, the one row uncovered is painted), beside painting the
// whole control again, on Qt's offscreen platform.
//
//   QT_QPA_PLATFORM=offscreen ./bin/kel_scroll_bench --benchmark_enable_random_interleaving=true

#include "Forms.h"
#include "OffscreenBench.h"
#include "RowProbe.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

namespace {

// A form of 800 by 592 (37 whole rows) with the probe filling it, shown.
struct TProbeWindow {
    TProbeWindow() {
        Form = CreateUnique<TForm>(nullptr);
        Form->SetBorderStyle(bsNone);
        Form->SetBounds(0, 0, 800, 37 * TRowProbe::RowHeight);
        Probe = new TRowProbe(Form.get(), 100000);
        Probe->SetParent(Form.get());
        Probe->SetAlign(alClient);
        Form->Show();
        QApplication::processEvents();
    }
    TUniquePtr<TForm> Form;
    TRowProbe* Probe = nullptr;
};

void BM_OneRowScroll(benchmark::State& state) {
    TProbeWindow window;
    TRowProbe* probe = window.Probe;
    int direction = 1;
    std::size_t painted = 0;
    for (auto _ : state) {
        if (probe->TopRow() + probe->VisibleRows() >= probe->RowCount())
            direction = -1;
        else if (probe->TopRow() == 0)
            direction = 1;
        probe->PaintedRows.clear();
        probe->Perform(WM_VSCROLL, direction > 0 ? SB_LINEDOWN : SB_LINEUP, 0);
        painted += probe->PaintedRows.size();
    }
    if (painted != static_cast<std::size_t>(state.iterations()))
        state.SkipWithError("a one-row scroll painted more than one row");
    state.counters["rows_painted"] = benchmark::Counter(static_cast<double>(painted), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OneRowScroll)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_WholeRepaint(benchmark::State& state) {
    TProbeWindow window;
    TRowProbe* probe = window.Probe;
    std::size_t painted = 0;
    for (auto _ : state) {
        probe->PaintedRows.clear();
        probe->Repaint();
        painted += probe->PaintedRows.size();
    }
    state.counters["rows_painted"] = benchmark::Counter(static_cast<double>(painted), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeRepaint)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    bench::TOffscreenBenchmarks benchmarks(argc, argv);
    if (!benchmarks.ArgumentsTaken())
        return 1;
    benchmarks.Run();
    return 0;
}
