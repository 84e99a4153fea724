// The console's text output: 100,000 rows of five columns (KEL_BENCH_ROWS
// sets another count) printed into the output pane of the real window on
// Qt's offscreen platform; and how soon Stop ends it, pressed at a random
// row (KEL_BENCH_SEED repeats the rows of a run, whose seed it reports).
//
//   QT_QPA_PLATFORM=offscreen ./bin/kel_console_text_bench
//
// KEL_BENCH_DIR keeps the database BENCH.db there (else a temporary folder),
// so that the same rows can be printed by the sqlite3 tool for comparison.

#include "Cp1250.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "GuiDriver.h"
#include "OffscreenBench.h"
#include "SqliteTestDb.h"
#include "StdCtrls.h"
#include "WinDirs.h"
#include "cGuptaDb.h"
#include "cKelDb.h"
#include "cQueryG.h"
#include "fTalk.h"
#include "uDbKind.h"

#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kSelect = "select ID, KOD, NAZEV, CENA, DATUM from BIG";

// KEL_BENCH_ROWS sets another size (a million, beside sqlite3).
int RowCount() {
    // Enough for Stop to come while the rows print, even in a smoke run.
    if (std::getenv("KEL_BENCH_SMOKE"))
        return 20000;
    const char* rows = std::getenv("KEL_BENCH_ROWS");
    return rows ? std::max(10, std::atoi(rows)) : 100000;
}

// BENCH.db with the table BIG, made with the sqlite3 tool.
std::string MakeDatabase() {
    static std::unique_ptr<testkit::SqliteTestDb> temporary;
    std::filesystem::path file;
    if (const char* dir = std::getenv("KEL_BENCH_DIR")) {
        setenv(testkit::kSqlBaseDbDirVariable, dir, 1);
        file = std::filesystem::path(dir) / "BENCH.db";
        std::filesystem::remove(file);
    } else {
        temporary = std::make_unique<testkit::SqliteTestDb>("BENCH");
        file = temporary->File();
    }
    testkit::Sqlite3Cli(file, text::Cp1250ToUtf8(
                                  "CREATE TABLE BIG (ID INTEGER NOT NULL, KOD VARCHAR(10), NAZEV VARCHAR(40), "
                                  "CENA DECIMAL(15,2), DATUM DATE);"
                                  "WITH RECURSIVE N(I) AS (SELECT 0 UNION ALL SELECT I + 1 FROM N WHERE I + 1 < " +
                                  std::to_string(RowCount()) +
                                  ") INSERT INTO BIG SELECT I, 'K' || (I % 1000), 'Příliš žluťoučký kůň ' || I, "
                                  "I * 1.25, date('2000-01-01', '+' || (I % 3000) || ' days') FROM N;"));
    return "BENCH";
}

TfrmTalk* window = nullptr;

// The window, shown with text output and connected to BENCH as the connect
// dialog leaves it.
TUniquePtr<TfrmTalk> MakeWindow() {
    SetProgramArguments({"-GUPTA"});
    const std::string name = MakeDatabase();
    auto form = CreateUnique<TfrmTalk>(nullptr);
    form->Show();
    form->chkGrid->SetChecked(false);  // the text output is what is measured
    form->Database->SetSqlDatabase("");
    form->Database->SetSqlDatabase(name);
    form->Query->SetActive(true);
    form->Memo1->SetText(kSelect);
    return form;
}

TfrmTalk& Window() { return *window; }

std::string LastLine(TfrmTalk& form) {
    TStrings* lines = form.meOut->Lines();
    return lines->Count() ? lines->Strings(lines->Count() - 1) : std::string();
}


double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_TextOutput(benchmark::State& state) {
    TfrmTalk& form = Window();
    const std::string done = "Rows fetched " + std::to_string(RowCount());
    for (auto _ : state) {
        state.PauseTiming();
        form.Clearoutput1Click(&form);
        state.ResumeTiming();
        testkit::Click(form.btnExec);
        if (LastLine(form) != done)
            throw std::runtime_error("the rows were not all printed: " + LastLine(form));
    }
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(RowCount()) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TextOutput)->Unit(benchmark::kMillisecond)->UseRealTime();

// The seed of the Stop points: KEL_BENCH_SEED, or a new one each run
// (reported, so that a run can be repeated).
unsigned StopSeed() {
    static const unsigned seed = [] {
        if (const char* given = std::getenv("KEL_BENCH_SEED"))
            return static_cast<unsigned>(std::strtoul(given, nullptr, 10));
        return std::random_device{}();
    }();
    return seed;
}

// Stop pressed while the rows print, at a moment drawn at random from the
// first four fifths of the output (its whole length measured once, untimed):
// how late the window's timer that presses it fires, how many rows were
// printed when Stop came, and how soon the output ends after it (the rest
// of the rows counted).
void BM_StopDuringTextOutput(benchmark::State& state) {
    TfrmTalk& form = Window();
    static const double wholeMs = [&form] {
        form.Clearoutput1Click(&form);
        const Clock::time_point started = Clock::now();
        testkit::Click(form.btnExec);
        return Ms(Clock::now() - started);
    }();
    // One sequence for the whole run: each repetition takes the next moments.
    static std::mt19937 random(StopSeed());
    std::uniform_real_distribution<double> stopAt(0.02, 0.8);
    double late = 0, toEnd = 0, rows = 0;
    benchmark::IterationCount afterEnd = 0;
    for (auto _ : state) {
        state.PauseTiming();
        form.Clearoutput1Click(&form);
        const auto delay = std::chrono::milliseconds(std::max(1LL, std::llround(stopAt(random) * wholeMs)));
        state.ResumeTiming();
        Clock::time_point due, pressed;
        int printed = 0;
        // The timer goes with the iteration: one that has not fired when
        // the output ended must not press Stop in the next. Precise: a coarse
        // one (Qt's choice from two seconds) may fire 5 % early.
        QTimer stopper;
        stopper.setSingleShot(true);
        stopper.setTimerType(Qt::PreciseTimer);
        QObject::connect(&stopper, &QTimer::timeout, [&] {
            pressed = Clock::now();
            testkit::Click(form.btnStop);
            printed = form.meOut->Lines()->Count() - 2;
        });
        stopper.start(delay);
        due = Clock::now() + delay;
        testkit::Click(form.btnExec);
        const Clock::time_point end = Clock::now();
        // A run faster than the measured one may end before its moment.
        if (printed <= 0 || pressed == Clock::time_point()) {
            ++afterEnd;
            continue;
        }
        late += Ms(pressed - due);
        toEnd += Ms(end - pressed);
        rows += printed;
    }
    if (afterEnd == state.iterations()) {
        state.SkipWithError("every Stop came after the last row");
        return;
    }
    const double n = static_cast<double>(state.iterations() - afterEnd);
    state.counters["stops_after_end"] = static_cast<double>(afterEnd);
    state.counters["timer_late_ms"] = late / n;
    state.counters["stop_to_end_ms"] = toEnd / n;
    state.counters["rows_at_stop"] = rows / n;
    state.SetLabel("seed " + std::to_string(StopSeed()));
}
BENCHMARK(BM_StopDuringTextOutput)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    bench::TOffscreenBenchmarks benchmarks(argc, argv);
    if (!benchmarks.ArgumentsTaken())
        return 1;
    TUniquePtr<TfrmTalk> form = MakeWindow();
    window = form.get();
    benchmarks.Run();
    form.reset();
    FreeSharedDatabase();
    return 0;
}
