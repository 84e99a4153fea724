// The code-list entry editors on the work database of the program's engine
// (two programs: SQLBase kind and Firebird embedded), offscreen: the
// dispatcher's Modify of a currency in mode 1 from the call to the shown
// editor with its entry loaded, each time on a descriptor of its own with
// the lists' cache emptied; and a change record written and announced
// while the notices go to no change table; the address book's editor
// opened in mode 1 to its shown, loaded entry, and its check of a new
// address's IČO and DIČ among 100,000 addresses of one series.
//
//   ./bin/kel_codelist_editor_sqlbase_bench --benchmark_enable_random_interleaving=true
//   ./bin/kel_codelist_editor_firebird_bench --benchmark_enable_random_interleaving=true

#include "CodeListContext.h"
#include "FirebirdLockFolder.h"
#include "CGuptaEd.h"
#include "Forms.h"
#include "GuiDriver.h"
#include "WorkContext.h"
#include "cConfig.h"
#include "ScratchSql.h"
#include "fMainCis.h"
#include "fModAD.h"
#include "fModSimple.h"
#include "uCisEnv.h"
#include "uCisRights.h"
#include "uCodeListEditors.h"
#include "uModCis.h"
#include "uTCiseln.h"

#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

void BM_ModifyCurrencyToShownEditor(benchmark::State& state) {
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    for (auto _ : state) {
        environment.CloseAllLists();
        TCiselnik descriptor;
        descriptor.SetTableCode("KDME");
        Clock::time_point start;
        double seconds = 0;
        bool loaded = false;
        testkit::FormWatch watch([] { return testkit::FindForm<TFrmModifySimple>(); },
                                 [&](TCustomForm* form) {
                                     auto* editor = static_cast<TFrmModifySimple*>(form);
                                     seconds = std::chrono::duration<double>(Clock::now() - start).count();
                                     loaded = editor->NameEdit->Text() == "Česká koruna";
                                     editor->SetModalResult(mrCancel);
                                     return true;
                                 },
                                 1);
        TModifyCiselnik modifier(&descriptor);
        start = Clock::now();
        modifier.Modify("CZK", 1, 24, false);
        if (!loaded)
            state.SkipWithError("the editor showed no loaded entry");
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_ModifyCurrencyToShownEditor)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ModifyAddressToShownEditor(benchmark::State& state) {
    static const bool stored = [] {
        testkit::ScratchExec("INSERT INTO " + testkit::WorkTable("AD") +
                             " (RA, AD, INSTITUCE, ICO, DIC, KDZE) VALUES ('01', '200001', 'Pila Úštěk a.s.', "
                             "'25596641', 'CZ25596641', 'CZ')");
        return true;
    }();
    (void)stored;
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    for (auto _ : state) {
        environment.CloseAllLists();
        TCiselnik descriptor;
        descriptor.SetTableCode("AD");
        Clock::time_point start;
        double seconds = 0;
        bool loaded = false;
        testkit::FormWatch watch([] { return testkit::FindForm<TFrmModifyAD>(); },
                                 [&](TCustomForm* form) {
                                     auto* editor = static_cast<TFrmModifyAD*>(form);
                                     seconds = std::chrono::duration<double>(Clock::now() - start).count();
                                     loaded = editor->EditOf("ICO")->Text() == "25596641";
                                     editor->SetModalResult(mrCancel);
                                     return true;
                                 },
                                 1);
        TModifyCiselnik modifier(&descriptor);
        start = Clock::now();
        modifier.Modify("200001", 1, 24, false);
        if (!loaded)
            state.SkipWithError("the editor showed no loaded address");
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_ModifyAddressToShownEditor)->UseManualTime()->Unit(benchmark::kMillisecond);

// 100,000 addresses of series 01 with IČO and DIČ of their own, once.
void FillAddresses() {
    static bool filled = false;
    if (filled)
        return;
    filled = true;
    const std::string table = testkit::WorkTable("AD");
    if (!testkit::WorkOnFirebird()) {
        testkit::ScratchExec("INSERT INTO " + table +
                             " (RA, AD, ICO, DIC) WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N "
                             "WHERE I < 100000) SELECT '01', 'B' || I, '7' || I, 'CZ7' || I FROM N");
    } else {
        testkit::ScratchExec("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 100000) DO BEGIN INSERT INTO " +
                             table + " (RA, AD, ICO, DIC) VALUES ('01', 'B' || :I, '7' || :I, 'CZ7' || :I); "
                             "I = I + 1; END END");
    }
}

void BM_DuplicateIcoDicAmongAddresses(benchmark::State& state) {
    FillAddresses();
    TCiselnik descriptor;
    descriptor.SetTableCode("AD");
    TFrmModifyAD editor(Application, "", &descriptor, 6, 24);
    editor.EditOf("ICO")->SetText("87654321");
    editor.EditOf("DIC")->SetText("CZ87654321");
    for (auto _ : state) {
        if (!editor.ConfirmDuplicateIcoDic())
            state.SkipWithError("an unused IČO and DIČ were taken");
    }
}
BENCHMARK(BM_DuplicateIcoDicAmongAddresses)->Unit(benchmark::kMillisecond);

void BM_WriteAndAnnounceChange(benchmark::State& state) {
    Config()->RecordChangesInTable = false;
    for (auto _ : state) {
        WritePchKey(pchKDME, 0, "XYZ");
        Config()->NotifyChange(pchKDME);
    }
}
BENCHMARK(BM_WriteAndAnnounceChange)->Unit(benchmark::kMicrosecond);

// The benchmarks run inside one test of the work context: the database and
// the context are the test environment's.
TEST(CodeListEditorBench, Run) {
    testkit::ScopedWorkContext context(testkit::WorkContext{});
    SetCodeListRights({[](int, const std::string&, const std::vector<Variant>&) { return true; },
                       [](int, const std::string&) { return 0; }, {}});
    benchmark::RunSpecifiedBenchmarks();
    SetCodeListRights({});
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    testing::InitGoogleTest(&argc, argv);
    const testkit::TFirebirdLockFolder firebirdLock;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TApplicationHost host(argc, argv);
    testkit::UseCodeListEnvironment();
    InitializeCodeListEditors();
    return RUN_ALL_TESTS();
}
