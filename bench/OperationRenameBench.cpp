// The rename of a P/V code through the operation table and the fifteen
// register tables, each of 10,000 rows of which 50 hold the code, on the
// work database of the program's engine (SQLBase kind or Firebird
// embedded), offscreen, with the progress meter shown: one transaction
// from the new row to the commit. The code goes there and back in turns.
//
//   ./bin/kel_operation_rename_sqlbase_bench --benchmark_repetitions=5
//   ./bin/kel_operation_rename_firebird_bench --benchmark_repetitions=5

#include "FirebirdLockFolder.h"
#include "CodeListContext.h"
#include "Forms.h"
#include "SchemaRows.h"
#include "WorkContext.h"
#include "cQueryG.h"
#include "fModOPJD.h"
#include "uCisEnv.h"
#include "uCisRights.h"
#include "uCodeListEditors.h"
#include "uOpCodes.h"
#include "uTCiseln.h"

#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr int kRows = 10000;
constexpr int kOfTheCode = 50;

void FillTables() {
    testkit::WorkExec("INSERT INTO " + testkit::WorkTable("OP") + " (OP, DE, ATMD, NZOP) VALUES ('PV1', 'JDU', 1, "
                      "'Příjem')");
    for (const char* code : OperationRenameCodes()) {
        // The insert above already put one PV1 row into OP, so OP gets 49 more and the other
        // tables 50; with the 9,950 JINY rows below, each comes to 10,000.
        editorkit::AddSchemaRows(code, {{"OP", "'PV1'"}}, kOfTheCode - (std::string(code) == "OP" ? 1 : 0), 1);
        editorkit::AddSchemaRows(code, {{"OP", "'JINY'"}}, kRows - kOfTheCode, kOfTheCode + 1);
    }
}

void BM_RenameOperationCodeThroughSixteenTables(benchmark::State& state) {
    TCiselnik descriptor;
    descriptor.SetTableCode("OPJDU");
    const std::vector<std::string> columns{"OP", "DE", "ATMD", "SZDP", "KDDP", "NZOP", "SKOP", "KDDZ", "KDDC"};
    bool there = false;
    for (auto _ : state) {
        const std::string from = there ? "PV9" : "PV1";
        const std::string to = there ? "PV1" : "PV9";
        // A new editor each turn, given the old code; making, showing and hiding it count in the
        // measured time.
        TFrmModifyOPJDU editor(Application, from, &descriptor, 1, 24);
        editor.Show();
        // The nine values follow the order of columns, so the new code goes to OP and Příjem to
        // NZOP. The last three strings are the old code and the DE and ATMD that FillTables gave
        // its row.
        const bool renamed = RenameOperationRows(&editor, *editor.qModify,
                                                 {columns, {to, "JDU", "1", "", "", "Příjem", "", "", ""}, from,
                                                  "JDU", "1"},
                                                 OperationRenameCodes());
        editor.Hide();
        if (!renamed) {
            state.SkipWithError("the rename did not commit");
            break;
        }
        // Turned only after a successful rename, so that after a break the check below still looks
        // for the name the code last had.
        there = !there;
    }
    const std::string code = there ? "PV9" : "PV1";
    for (const char* table : OperationRenameCodes())
        if (testkit::WorkRows("SELECT COUNT(*) FROM " + testkit::WorkTable(table) + " WHERE OP = '" + code + "'") !=
            std::to_string(kOfTheCode))
            state.SkipWithError("a table does not hold the code's rows under its last name");
    state.counters["tables"] = static_cast<double>(OperationRenameCodes().size());
}
// The count must stay even: each repetition starts with there false and renames from PV1. Four
// turns give PV9, PV1, PV9, PV1 and leave the tables ready for the next.
BENCHMARK(BM_RenameOperationCodeThroughSixteenTables)->Unit(benchmark::kMillisecond)->Iterations(4);

TEST(OperationRenameBench, Run) {
    testkit::RenewWorkDatabase();
    testkit::ScopedWorkContext context(testkit::WorkContext{.CompanyVariant = 0});
    FillTables();
    // The first callback answers yes and the second 0, whatever is asked.
    SetCodeListRights({[](int, const std::string&, const std::vector<Variant>&) { return true; },
                       [](int, const std::string&) { return 0; }, {}});
    benchmark::RunSpecifiedBenchmarks();
    SetCodeListRights({});
}

}  // namespace

int main(int argc, char** argv) {
    // Each library takes its own arguments out of argv, so the host gets what remains.
    benchmark::Initialize(&argc, argv);
    testing::InitGoogleTest(&argc, argv);
    const testkit::TFirebirdLockFolder firebirdLock;
    // Must come before the host, since Qt reads the variable when the application is made.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TApplicationHost host(argc, argv);
    testkit::UseCodeListEnvironment();
    InitializeCodeListEditors();
    return RUN_ALL_TESTS();
}
