// A code list of 10,000 rows on the SQLBase-kind bridge: opening it cold
// (read from the database into the environment's cache) and 1,000 lookups
// of codes spread over it once it is open, by the ordered search in the
// engine's Czech order.
//
//   ./bin/kel_codelist_bench --benchmark_enable_random_interleaving=true

#include "BenchFixture.h"
#include "CodeListOpen.h"
#include "Cp1250.h"
#include "SqliteTestDb.h"
#include "WinDirs.h"
#include "cConfig.h"
#include "CQueryZ.h"
#include "cGuptaDb.h"
#include "uCisEnv.h"
#include "uTCiseln.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

int RowCount() { return std::getenv("KEL_BENCH_SMOKE") ? 1000 : 10000; }
constexpr int kLookups = 1000;

// CODES: a code of a Czech word and a number, and a name.
std::string CodesScript() {
    std::string script = "CREATE TABLE CODES (KOD VARCHAR(20) NOT NULL, NAZEV VARCHAR(40));" +
                         ::bench::WordTableScript("W", {"čaj", "chléb", "hrnec", "ikona", "žehlička", "řetěz", "šroub", "sůl", "cukr", "cihla"});
    script += ::bench::NumbersCte(RowCount()) + " INSERT INTO CODES SELECT W.T || (I * 7919 % 100000), 'název ' || I " +
              "FROM N JOIN W ON W.N = I % 10;";
    return text::Cp1250ToUtf8(script);
}

struct Bench {
    Bench() {
        SetProgramArguments({"-GUPTA"});
        db = std::make_unique<testkit::SqliteTestDb>("CLBENCH");
        testkit::Sqlite3Cli(db->File(), CodesScript());
        GetSharedDatabase().SetSqlDatabase(db->Name());
        Config()->SetCompanyId(1);
        SetCiselnikEnvironment(std::make_unique<TCiselnikEnvironment>());
        descriptor.SetTableCode("CODES");
        descriptor.SetSelectColumns("KOD,NAZEV");
        descriptor.SetFromTable("CODES");
        descriptor.SetOrderBy("KOD");
        descriptor.SetOrderDirection("ASC");
    }
    ~Bench() { SetCiselnikEnvironment(nullptr); }

    // Codes spread over the list, read from it once.
    const std::vector<std::string>& Codes() {
        if (codes.empty()) {
            TCiselnikEnvironment& env = RequireCiselnikEnvironment();
            env.OpenList(&descriptor);
            TGuptaQueryZakl& query = *env.CurrentList->Query;
            const int rows = query.RowCount();
            for (int i = 0; i < kLookups; ++i) {
                query.FetchRow(static_cast<int>((static_cast<long long>(i) * 7927) % rows));
                codes.push_back(query.FieldByName("KOD").GetAsString());
            }
        }
        return codes;
    }

    std::unique_ptr<testkit::SqliteTestDb> db;
    TCiselnik descriptor;
    std::vector<std::string> codes;
};

void BM_OpenListCold(benchmark::State& state) {
    ::bench::TimeColdListOpens(state, ::bench::Fixture<Bench>().descriptor, RowCount());
}
BENCHMARK(BM_OpenListCold)->Unit(benchmark::kMillisecond);

void BM_LocateCode(benchmark::State& state) {
    Bench& bench = ::bench::Fixture<Bench>();
    const std::vector<std::string>& codes = bench.Codes();
    TCiselnikEnvironment& env = RequireCiselnikEnvironment();
    env.OpenList(&bench.descriptor);
    for (auto _ : state) {
        for (const std::string& code : codes) {
            const int row = env.LocateCode(&bench.descriptor, code, false, false);
            if (row < 0)
                throw std::runtime_error("a listed code was not found: " + code);
            benchmark::DoNotOptimize(row);
        }
    }
    state.counters["per lookup"] =
        benchmark::Counter(static_cast<double>(codes.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}
BENCHMARK(BM_LocateCode)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ::bench::FreeFixture<Bench>();
    // The configuration object goes while the connection is still there.
    FinalizeConfig();
    return 0;
}
