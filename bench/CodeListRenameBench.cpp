// A code renamed on the SQLBase-kind bridge while 10,000 rows of 40 tables
// refer to it through declared foreign keys: the code-list engine's rename
// (the referencing tables found in the catalogue, the new row, one UPDATE
// per table, the old row deleted, one commit) beside the same statements
// run directly on a query of the bridge. Each iteration renames the code
// back and forth, so both always move the same rows.
//
//   ./bin/kel_codelist_rename_bench --benchmark_enable_random_interleaving=true

#include "BenchFixture.h"
#include "SqliteTestDb.h"
#include "WinDirs.h"
#include "cConfig.h"
#include "cGuptaDb.h"
#include "cQueryG.h"
#include "uCisEnv.h"
#include "uTCiseln.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kTables = 40;
int ReferencesPerTable() { return std::getenv("KEL_BENCH_SMOKE") ? 10 : 250; }

std::string TableName(int i) { return "REF" + std::string(i < 10 ? "0" : "") + std::to_string(i); }

// TPRK is a code list of the catalogue without company or year; each
// referencing table holds as many rows of another code beside the renamed
// one, so that every UPDATE has to find its rows.
std::string Script() {
    std::string script = "CREATE TABLE TPRK (TPRK VARCHAR(10) NOT NULL PRIMARY KEY, NZTPRK VARCHAR(40));"
                         "INSERT INTO TPRK VALUES ('A', 'renamed'), ('OTHER', 'kept');";
    const std::string rows = std::to_string(ReferencesPerTable());
    for (int i = 1; i <= kTables; ++i) {
        const std::string t = TableName(i);
        script += "CREATE TABLE " + t + " (ID INTEGER NOT NULL PRIMARY KEY, TPRK VARCHAR(10) REFERENCES TPRK (TPRK), " +
                  "TXT VARCHAR(20));CREATE INDEX " + t + "_TPRK ON " + t + " (TPRK);" +
                  "WITH RECURSIVE N(I) AS (SELECT 0 UNION ALL SELECT I + 1 FROM N WHERE I + 1 < 2 * " + rows + ") " +
                  "INSERT INTO " + t + " SELECT I, CASE WHEN I % 2 = 0 THEN 'A' ELSE 'OTHER' END, 'row ' || I FROM N;";
    }
    return script;
}

struct Bench {
    Bench() {
        SetProgramArguments({"-GUPTA"});
        db = std::make_unique<testkit::SqliteTestDb>("CLRENAME");
        testkit::Sqlite3Cli(db->File(), Script());
        GetSharedDatabase().SetSqlDatabase(db->Name());
        Config()->SetCompanyId(1);
        SetCiselnikEnvironment(std::make_unique<TCiselnikEnvironment>());
        descriptor.SetTableCode("TPRK");
        descriptor.SetFromTable("TPRK");
    }
    ~Bench() { SetCiselnikEnvironment(nullptr); }

    // The code the rows refer to now, and the one the next rename gives.
    std::string Next() const { return current == "A" ? "B" : "A"; }
    void Check(const std::string& code) {
        TqrWrk work;
        const std::string sql = "SELECT COUNT(*) FROM " + TableName(kTables) + " WHERE TPRK = '" + code + "'";
        work.Query->SetSQL(sql);
        work.Query->Execute();
        if (work.Query->Columns(0)->GetAsString() != std::to_string(ReferencesPerTable()))
            throw std::runtime_error("the rows did not follow the rename to " + code);
    }

    std::unique_ptr<testkit::SqliteTestDb> db;
    TCiselnik descriptor;
    std::string current = "A";
};

void Counters(benchmark::State& state) {
    state.counters["rows"] = kTables * ReferencesPerTable();
    state.counters["tables"] = kTables;
}

void BM_EngineRename(benchmark::State& state) {
    Bench& bench = ::bench::Fixture<Bench>();
    TCiselnikEnvironment& env = RequireCiselnikEnvironment();
    for (auto _ : state) {
        const std::string next = bench.Next();
        if (!env.UpdateRow(nullptr, &bench.descriptor, {"TPRK", "NZTPRK"}, {next, "renamed"}, true, bench.current,
                           true, true))
            throw std::runtime_error("the rename was refused");
        bench.current = next;
    }
    bench.Check(bench.current);
    Counters(state);
}
BENCHMARK(BM_EngineRename)->Unit(benchmark::kMillisecond);

void BM_DirectUpdates(benchmark::State& state) {
    Bench& bench = ::bench::Fixture<Bench>();
    TCiselnikEnvironment& env = RequireCiselnikEnvironment();
    TGuptaQuery& query = *env.WorkQuery;
    const auto run = [&query](const std::string& sql) {
        query.SetOpen(false);
        query.SetSQL(sql);
        query.Execute();
    };
    for (auto _ : state) {
        const std::string next = bench.Next();
        run("INSERT INTO TPRK(TPRK, NZTPRK ) VALUES( '" + next + "', 'renamed' )");
        for (int i = 1; i <= kTables; ++i)
            run("UPDATE " + TableName(i) + " SET TPRK = '" + next + "' WHERE TPRK = '" + bench.current + "'");
        run("DELETE FROM TPRK WHERE TPRK = '" + bench.current + "'");
        query.Commit();
        bench.current = next;
    }
    bench.Check(bench.current);
    Counters(state);
}
BENCHMARK(BM_DirectUpdates)->Unit(benchmark::kMillisecond);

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
