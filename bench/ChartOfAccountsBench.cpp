// The save of an account of the chart of accounts whose synthetic account
// has 1,000 analytic accounts, with a type change, on the work database of
// each engine and the offscreen platform: the type written to every account
// of the synthetic account, the four levels written (existing rows, so each
// insert turns into an update), the commit and the three notices. Each save
// is on a new window and changes the type back and forth.
//
//   ./bin/kel_chart_of_accounts_sqlbase_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
//   ./bin/kel_chart_of_accounts_firebird_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true

#include "CGuptaEd.h"
#include "CodeListContext.h"
#include "DialogRecorder.h"
#include "FirebirdLockFolder.h"
#include "Forms.h"
#include "cKELCis.h"
#include "KelSpeedButton.h"
#include "StdCtrls.h"
#include "WorkContext.h"
#include "cConfig.h"
#include "cQueryG.h"
#include "fPduZur.h"
#include "uCodeListEditors.h"
#include "uMenu.h"

#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

int AccountCount() { return std::getenv("KEL_BENCH_SMOKE") ? 100 : 1000; }

std::string Accounts() { return testkit::WorkTable("UR"); }

std::string AnalyticCode(int Index) { return "361" + std::to_string(1000 + Index).substr(1); }

// The saved account is one of the chart's, so its save updates its row.
int SavedIndex() { return AccountCount() / 2; }

void MakeChart() {
    TqrWrk work;
    TGuptaQuery& query = *work.Query;
    query.SetSQL("INSERT INTO " + Accounts() + " (UC, NZUC, TPUC, ATPA) VALUES (:1, :2, :3, 'N')");
    query.Prepare();
    auto add = [&](const std::string& code, const std::string& name, const std::string& type) {
        query.ParamByNumber(1).SetAsString(code);
        query.ParamByNumber(2).SetAsString(name);
        query.ParamByNumber(3).SetAsString(type);
        query.Execute();
    };
    add("3", "Zúčtovací vztahy", "");
    add("36", "Závazky ke společníkům", "");
    add("361", "Závazky ve skupině", "A");
    for (int i = 0; i < AccountCount(); ++i)
        add(AnalyticCode(i), "Odběratel " + std::to_string(i), "A");
    query.Commit();
}

void BM_SaveZurWithTypeChange(benchmark::State& state) {
    bool passive = false;
    for (auto _ : state) {
        state.PauseTiming();
        TUniquePtr<TFrmPduZur> window(Create<TFrmPduZur>(nullptr, TFrmPduZur::kIdm));
        window->geUcet->SetText(AnalyticCode(SavedIndex()));
        window->lSyntetika->SetCaption("361");
        window->lSkupina->SetCaption("36");
        window->lTrida->SetCaption("3");
        window->geUcetText->SetText("Odběratel " + std::to_string(SavedIndex()));
        window->geSyntetikaText->SetText("Závazky ve skupině");
        window->geSkupinaText->SetText("Závazky ke společníkům");
        window->geTridaText->SetText("Zúčtovací vztahy");
        window->geAtr->SetText("N");
        passive = !passive;
        window->geTyp->SetText(passive ? "P" : "A");
        window->geTyp->SetModified(true);
        state.ResumeTiming();
        window->SaveZur();
        state.PauseTiming();
        if (window->sbOk->Enabled())
            throw std::runtime_error("not saved");
        window.reset();
        state.ResumeTiming();
    }
    state.counters["accounts"] = AccountCount();
}
BENCHMARK(BM_SaveZurWithTypeChange)->Unit(benchmark::kMillisecond);

// The benchmarks run inside one test of the work context: the database and
// the context are the test environment's.
TEST(ChartOfAccountsBench, Run) {
    testkit::ScopedWorkContext context(testkit::WorkContext{});
    // The window asks the text catalogue, which this program does not load:
    // its boxes are recorded, not shown.
    testkit::DialogRecorder boxes;
    MakeChart();
    benchmark::RunSpecifiedBenchmarks();
    const std::string changed =
        testkit::WorkRows("SELECT COUNT(*) FROM " + Accounts() + " WHERE UC LIKE '361%' AND TPUC IS NOT NULL");
    EXPECT_EQ(changed, std::to_string(AccountCount() + 1));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    testing::InitGoogleTest(&argc, argv);
    const testkit::TFirebirdLockFolder firebirdLock;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TApplicationHost host(argc, argv);
    testkit::UseCodeListEnvironment();
    InstallCodeListLookups();
    InitializeMenus();
    InitializeCodeListEditors();
    const int result = RUN_ALL_TESTS();
    RemoveCodeListLookups();
    return result;
}
