// The console's text output: 100,000 rows of five columns (KEL_BENCH_ROWS
// sets another count) printed into the output pane of the real window on
// Qt's offscreen platform; and how soon Stop ends it.
//
//   QT_QPA_PLATFORM=offscreen ./bin/kel_console_text_bench
//
// KEL_BENCH_DIR keeps the database BENCH.db there (else a temporary folder),
// so that the same rows can be printed by the sqlite3 tool for comparison.

#include "Cp1250.h"
#include "ExtCtrls.h"
#include "Forms.h"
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
#include <cstdlib>
#include <filesystem>
#include <memory>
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

void Click(TControl* control) { QTest::mouseClick(control->Widget(), Qt::LeftButton); }

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_TextOutput(benchmark::State& state) {
    TfrmTalk& form = Window();
    const std::string done = "Rows fetched " + std::to_string(RowCount());
    for (auto _ : state) {
        state.PauseTiming();
        form.Clearoutput1Click(&form);
        state.ResumeTiming();
        Click(form.btnExec);
        if (LastLine(form) != done)
            throw std::runtime_error("the rows were not all printed: " + LastLine(form));
    }
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(RowCount()) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TextOutput)->Unit(benchmark::kMillisecond)->UseRealTime();

// Stop pressed while the rows print: how late a due timer fires, how many
// rows were printed when Stop came, and how soon printing ends after it.
void BM_StopDuringTextOutput(benchmark::State& state) {
    TfrmTalk& form = Window();
    const auto delay = std::chrono::milliseconds(RowCount() > 20000 ? 500 : 5);
    double late = 0, toEnd = 0, rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        form.Clearoutput1Click(&form);
        state.ResumeTiming();
        Clock::time_point due, pressed;
        int printed = 0;
        QTimer::singleShot(delay, [&] {
            pressed = Clock::now();
            Click(form.btnStop);
            printed = form.meOut->Lines()->Count() - 2;
        });
        due = Clock::now() + delay;
        Click(form.btnExec);
        const Clock::time_point end = Clock::now();
        if (printed <= 0)
            throw std::runtime_error("Stop came after the last row");
        late += Ms(pressed - due);
        toEnd += Ms(end - pressed);
        rows += printed;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["timer_late_ms"] = late / n;
    state.counters["stop_to_end_ms"] = toEnd / n;
    state.counters["rows_at_stop"] = rows / n;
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
