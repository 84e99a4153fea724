// The group series routine of the document series on the work database of
// the program's engine (two programs: SQLBase kind and Firebird embedded):
// RegisterGroupSeries of a cash desk added to the oldest of 30 years of a
// company, which asks every later year for the series before it takes the
// group's closing balances, and commits.
//
//   ./bin/kel_series_routines_sqlbase_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
//   ./bin/kel_series_routines_firebird_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true

#include "CodeListContext.h"
#include "FirebirdLockFolder.h"
#include "Forms.h"
#include "KelDates.h"
#include "ScratchSql.h"
#include "SqlLiterals.h"
#include "WorkContext.h"
#include "uRdSeries.h"

#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int kFirstYear = 1995;  // with the work database's 2023 and 2024: 30 years

std::string Date(const std::string& Text) { return DateToSqlLiteral(TextToDate(Text)); }

// The company's older years, each with its series table; the cash desk 01
// stands in the oldest year and in the group table.
void AddYears() {
    for (int year = kFirstYear; year < 2023; ++year) {
        const std::string yy = FormatShortYear(year % 100);
        const std::string y = std::to_string(year);
        testkit::ScratchExec("INSERT INTO RR001 (RR, RRRR, UCOBOD, UCOBDO, OZUCOB, NZOZUCOB) VALUES (" +
                             std::to_string(year % 100) + ", " + y + ", " + Date("01.01." + y) + ", " +
                             Date("31.12." + y) + ", '" + yy + "', 'Účetní období " + y + "')");
        testkit::ScratchExec("CREATE TABLE RD001" + yy +
                             " (DE VARCHAR(3) NOT NULL, RD VARCHAR(2) NOT NULL, II VARCHAR(9), NZRD VARCHAR(30), "
                             "PZTU DOUBLE PRECISION, PZVA DOUBLE PRECISION, PRIMARY KEY (DE, RD))");
    }
    testkit::ScratchExec("INSERT INTO RD001" + FormatShortYear(kFirstYear % 100) +
                         " (DE, RD, II, NZRD) VALUES ('PKL', '01', '001', 'Pokladna')");
    testkit::ScratchExec("INSERT INTO RDPKL001 (RD, KZTU, KZVA) VALUES ('01', 1500, 20)");
}

void BM_RegisterGroupSeriesIn30Years(benchmark::State& state) {
    for (auto _ : state)
        RegisterGroupSeries(1, kFirstYear, "PKL", "01", true);
    if (testkit::ScratchRows("SELECT PZTU FROM RD001" + FormatShortYear(kFirstYear % 100) + " WHERE RD = '01'") !=
        "1500")
        state.SkipWithError("the series took no opening balance");
}
BENCHMARK(BM_RegisterGroupSeriesIn30Years)->Unit(benchmark::kMillisecond);

TEST(SeriesRoutinesBench, Run) {
    testkit::ScopedWorkContext context(testkit::WorkContext{});
    AddYears();
    benchmark::RunSpecifiedBenchmarks();
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    testing::InitGoogleTest(&argc, argv);
    const testkit::TFirebirdLockFolder firebirdLock;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TApplicationHost host(argc, argv);
    testkit::UseCodeListEnvironment();
    return RUN_ALL_TESTS();
}
