// The draw grid at a million rows: paging down through 1,000,000 rows of
// 10 columns with every page painted, and filling the cell store of such a
// grid, on Qt's offscreen platform.
//
//   QT_QPA_PLATFORM=offscreen ./bin/kel_grid_paging_bench
//
// Under KEL_BENCH_SMOKE the grid has 10,000 rows and pages 20 times.

#include "GridTestKit.h"
#include "GuiDriver.h"
#include "OffscreenBench.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using gridkit::TProbeGrid;

bool Smoke() { return std::getenv("KEL_BENCH_SMOKE") != nullptr; }
int Rows() { return Smoke() ? 10000 : 1000000; }
constexpr int Cols = 10;
int Pages() { return Smoke() ? 20 : 1000; }

// Texts as a list of goods has them: a code, a Czech name, an amount.
std::string CellText(int Col, int Row) {
    switch (Col % 3) {
    case 0: return "K" + std::to_string(Row);
    case 1: return "Kůň " + std::to_string(Row % 977);
    default: return std::to_string(Row % 10007) + ",50";
    }
}

// The texts made beforehand, so that the fill measures the store.
const std::vector<std::string>& Texts() {
    static const std::vector<std::string> All = [] {
        std::vector<std::string> T;
        for (int I = 0; I < 1000 * Cols; ++I)
            T.push_back(CellText(I % Cols, I / Cols));
        return T;
    }();
    return All;
}

void Fill(TProbeGrid* Grid) {
    const std::vector<std::string>& T = Texts();
    const int RowCount = Grid->RowCount();
    for (int R = 1; R < RowCount; ++R)
        for (int C = 0; C < Cols; ++C)
            Grid->SetCells(C, R, T[static_cast<std::size_t>((R % 1000) * Cols + C)]);
}

TProbeGrid* MakeGrid(TForm* Form) {
    auto* Grid = new TProbeGrid(Form);
    Grid->SetParent(Form);
    Grid->SetBounds(0, 0, 800, 600);
    Grid->SetColCount(Cols);
    Grid->SetRowCount(Rows());
    return Grid;
}

// Warm: the memory of an earlier fill, freed, is taken again; cold: the
// process asks the system for new memory, whose first touch is the larger
// part of the cost on a virtual machine.
void CellStoreFill(benchmark::State& state, bool Warm) {
    auto Form = CreateUnique<TForm>(nullptr);
    Texts();
    for (auto _ : state) {
        state.PauseTiming();
        if (Warm) {
            TProbeGrid* Earlier = MakeGrid(Form.get());
            Fill(Earlier);
            delete Earlier;
        }
        TProbeGrid* Grid = MakeGrid(Form.get());
        state.ResumeTiming();
        Fill(Grid);
        state.PauseTiming();
        if (Grid->GetCells(Cols - 1, Rows() - 1) != CellText(Cols - 1, (Rows() - 1) % 1000))
            throw std::runtime_error("the last cell was not stored");
        delete Grid;
        state.ResumeTiming();
    }
    const double Cells = static_cast<double>(Rows() - 1) * Cols;
    state.counters["ns_per_cell"] =
        benchmark::Counter(Cells * static_cast<double>(state.iterations()) * 1e-9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CellStoreFillCold(benchmark::State& state) { CellStoreFill(state, false); }
void BM_CellStoreFillWarm(benchmark::State& state) { CellStoreFill(state, true); }
BENCHMARK(BM_CellStoreFillCold)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_CellStoreFillWarm)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

TForm* PagingForm = nullptr;
TProbeGrid* PagingGrid = nullptr;
long DrawnCells = 0;

void BM_PageDown(benchmark::State& state) {
    TProbeGrid* Grid = PagingGrid;
    Grid->SetFocus();
    QApplication::processEvents();
    gridkit::KeyClick(Qt::Key_Home, gridkit::ModCtrl);
    Grid->Update();
    DrawnCells = 0;
    long Pages = 0;
    double PaintMs = 0;
    for (auto _ : state) {
        if (Grid->Row() == Grid->RowCount() - 1) {
            state.PauseTiming();
            gridkit::KeyClick(Qt::Key_Home, gridkit::ModCtrl);
            Grid->Update();
            state.ResumeTiming();
        }
        const int Before = Grid->TopRow();
        gridkit::KeyClick(Qt::Key_PageDown);
        const auto Painting = std::chrono::steady_clock::now();
        Grid->Update();
        PaintMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Painting).count();
        if (Grid->TopRow() == Before && Grid->Row() != Grid->RowCount() - 1)
            throw std::runtime_error("Page Down did not page");
        ++Pages;
    }
    state.counters["ms_per_page"] =
        benchmark::Counter(static_cast<double>(Pages) * 1e-3, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["cells_per_page"] = static_cast<double>(DrawnCells) / static_cast<double>(Pages);
    state.counters["top_row"] = Grid->TopRow();
    // Of a page, the part the paint of the new page takes.
    state.counters["paint_ms"] = PaintMs / static_cast<double>(Pages);
}
BENCHMARK(BM_PageDown)->Unit(benchmark::kMillisecond)->Iterations(Pages())->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    bench::TOffscreenBenchmarks benchmarks(argc, argv);
    if (!benchmarks.ArgumentsTaken())
        return 1;
    auto Form = CreateUnique<TForm>(nullptr);
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(0, 0, 800, 600);
    PagingForm = Form.get();
    PagingGrid = MakeGrid(Form.get());
    Fill(PagingGrid);
    auto Draw = PagingGrid->OnDrawCell;
    PagingGrid->OnDrawCell = [Draw](TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState_ State) {
        ++DrawnCells;
        Draw(Sender, ACol, ARow, Rect, State);
    };
    Form->Show();
    testkit::Activate(Form.get());
    QApplication::processEvents();
    benchmarks.Run();
    return 0;
}
