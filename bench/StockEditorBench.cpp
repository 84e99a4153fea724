// The stock-card editor over a series of 100,000 cards on the work database
// of each engine, on the offscreen platform, each step cold (a new window
// with new cursors): the editor shown on a card and the card loaded, a new
// card saved (its number, the insert, the commit and the notice), and the
// duplicate dialog's condition and count with a name prefix as the key.
//
//   ./bin/kel_stock_editor_sqlbase_bench --benchmark_enable_random_interleaving=true
//   ./bin/kel_stock_editor_firebird_bench --benchmark_enable_random_interleaving=true

#include "TestHostedBench.h"

#include "CGuptaEd.h"
#include "Forms.h"
#include "WorkContext.h"
#include "cConfig.h"
#include "cEdDavOp.h"
#include "cQueryG.h"
#include "fDuplKa.h"
#include "fNovaKar.h"
#include "uCfgDef_params.h"

#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

// Times the stock-card editor and its duplicate dialog against one seeded series. The BENCHMARK
// lines only register the functions; the test at the end opens the work context, fills the series
// and then runs them, so each can count on cards 1 to CardCount() being there. They share that one
// database, and cards saved by one benchmark stay in the series for whatever runs next. Each
// checks its result with the timer paused and throws if it is wrong, so a step that did nothing
// yields no time.
const char* const kSeries = "91";
int CardCount() { return std::getenv("KEL_BENCH_SMOKE") ? 2000 : 100000; }

void MakeSeries() {
    testkit::WorkExec("INSERT INTO " + testkit::WorkTable("RS") + " (RS, FIFO, II, NZRS) VALUES ('" + kSeries +
                      "', 'N', '001', 'Sklad zkoušky')");
    std::string stores;
    Config()->PhysicalTableName("KDSK", -1, stores);
    // Store S1 has to exist because the seeded cards refer to it and BM_SaveNewCard enters it.
    testkit::WorkExec("INSERT INTO " + stores + " (RS, KDSK, NZKDSK) VALUES ('" + kSeries + "', 'S1', 'Hlavní')");
    TqrWrk work;
    TGuptaQuery& query = *work.Query;
    query.SetSQL("INSERT INTO " + testkit::WorkTable("SKLKARS") +
                 " (RS, IDKA, NZKA, TIKA0, CK, KDSK, SZDP, FLAKHI, FLSPKA, SAKA, KZFH, KZMJ, HMBR, HMOB, RODE, ROSI,"
                 " ROVY) VALUES (:1, :2, :3, :4, :5, 'S1', 21, 'A', 'N', 'A', 0, 0, 5, 1, 1, 2, 3)");
    query.Prepare();
    for (int card = 1; card <= CardCount(); ++card) {
        query.ParamByNumber(1).SetAsString(kSeries);
        query.ParamByNumber(2).SetAsInteger(card);
        query.ParamByNumber(3).SetAsString("Karta skladu číslo " + std::to_string(card));
        query.ParamByNumber(4).SetAsString("K" + std::to_string(card));
        query.ParamByNumber(5).SetAsString("85" + std::to_string(1000000 + card));
        query.Execute();
        // Blocks of 5,000 keep the transactions short. The smoke run's 2,000 cards never reach a
        // block end, so the commit after the loop is their only one.
        if (card % 5000 == 0)
            query.Commit();
    }
    query.Commit();
}

// The caller owns the form and must show it; series, mode and card are set before that. Mode 1
// goes with the id of an existing card, mode 0 with id 0 for a new one.
TKartaForm* Editor(Byte Mode, int CardId) {
    auto* form = Create<TKartaForm>(nullptr);
    form->edRS->SetText(kSeries);
    form->Mode = Mode;
    form->CardId = CardId;
    return form;
}

void BM_OpenEditorOnCard(benchmark::State& state) {
    // Raised before use, so a full run starts at card 50001 and has 50,000 cards to open, each
    // once per run of the function.
    int card = CardCount() / 2;
    for (auto _ : state) {
        TUniquePtr<TKartaForm> form(Editor(1, ++card));
        form->Show();
        Application->ProcessMessages();
        state.PauseTiming();
        if (form->edNZKA->GetText().empty())
            throw std::runtime_error("the card is not shown");
        form->Hide();
        form.reset();
        // The timer must be running again when the loop comes round.
        state.ResumeTiming();
    }
    state.counters["cards"] = CardCount();
}
BENCHMARK(BM_OpenEditorOnCard)->Unit(benchmark::kMillisecond);

void BM_SaveNewCard(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        TUniquePtr<TKartaForm> form(Editor(0, 0));
        form->Show();
        form->edNZKA->SetText("Nová karta");
        form->edTIKA0->SetText("NOVA");
        form->edKDSK->SetText("S1");
        // Events raised by showing and filling the form are handled here, outside the measured
        // save.
        Application->ProcessMessages();
        state.ResumeTiming();
        if (!form->SaveNewCard())
            throw std::runtime_error("the card was not saved");
        state.PauseTiming();
        form->Hide();
        form.reset();
        state.ResumeTiming();
    }
    // The seeded count; cards added by the iterations are not in it.
    state.counters["cards"] = CardCount();
}
BENCHMARK(BM_SaveNewCard)->Unit(benchmark::kMillisecond);

void BM_DuplicateConditionAndCount(benchmark::State& state) {
    // The explicit reference return type prevents a copy, so the setters act on the object
    // ParamFor hands back.
    const auto param = [](PIDG Desc) -> TConfigOvl& {
        return Config()->ParamFor(Desc, -1, -1, Config()->GetCompanyId(), 0, "SKL", -1, "", "", "", kSeries, "", "");
    };
    param(&IDG935).SetAsBoolean(true);
    param(&IDG938).SetAsBoolean(true);
    param(&IDG942).SetAsInteger(22);
    int count = 0;
    for (auto _ : state) {
        bool enabled = false;
        std::string condition;
        // The key differs in case from the seeded names. Those beginning with this text are cards
        // 12, 120 to 129, 1200 to 1299 and 12000 to 12999: 1,111 in full, 111 in the smoke run.
        BuildDuplicateCondition(kSeries, "", "", "karta skladu číslo 12", "", enabled, condition);
        TUniquePtr<TfrmDuplKa> dialog(Create<TfrmDuplKa>(nullptr));
        dialog->OpenList(kSeries, condition, count);
        state.PauseTiming();
        if (count < 1)
            throw std::runtime_error("no duplicates");
        dialog.reset();
        state.ResumeTiming();
    }
    state.counters["cards"] = CardCount();
    state.counters["duplicates"] = count;
}
BENCHMARK(BM_DuplicateConditionAndCount)->Unit(benchmark::kMillisecond);

// The work context is a test environment: the benchmarks run as its one test.
TEST(StockEditor, Benchmarks) {
    // Must outlive both the seeding and the run, which work in its database.
    testkit::ScopedWorkContext context({.StockSeries = kSeries});
    MakeSeries();
    bench::HostedBenchmarks().Run();
}

}  // namespace

int main(int argc, char** argv) { return bench::RunTestHostedBenchmarks(argc, argv); }
