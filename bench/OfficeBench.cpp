// An office on the Firebird server: workstations of the system writing their
// rounds (the lock row, a row, a commit or a rollback, a series renamed away
// and back) beside isql-fb processes running the same statements, as many
// processes and rounds each, interleaved.
//
//   ./bin/kel_office_bench --benchmark_enable_random_interleaving=true --benchmark_repetitions=3
//
// Each reports the rounds committed per second of the office as a whole, a
// workstation's start of the program left out (from its first round to its
// end); KEL_OFFICE_STATIONS and KEL_OFFICE_ROUNDS set the office's size.

#include "../codelists/tests/OfficeLoad.h"

#include "ChildProcess.h"
#include "FirebirdIsql.h"
#include "FirebirdServer.h"
#include "TempDir.h"
#include "WorkContext.h"
#include "WorkContextDb.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace office;
namespace fs = std::filesystem;

bool Smoke() { return std::getenv("KEL_BENCH_SMOKE") != nullptr; }

int Setting(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

int Stations() { return Setting("KEL_OFFICE_STATIONS", Smoke() ? 2 : 16); }
int Rounds() { return Setting(kRoundsVariable, Smoke() ? 2 : 40); }
constexpr int kRollbackPercent = 10;

// The office's database on the server, made once per run from the work
// database's template, with the round table and each workstation's series.
struct Office {
    testkit::FirebirdServer& Server = testkit::FirebirdServer::Shared();
    testkit::WorkDatabaseAt At;
    fs::path File;
    std::vector<std::string> Constraints;  // the references to the series table
    std::vector<std::string> Referencing;  // the tables they are of, one each

    Office() {
        At = {Server.DataFolder().string(), "OFFICEB", Server.Address()};
        File = Server.DataFolder() / "OFFICEB.FDB";
        fs::copy_file(testkit::WorkDatabaseTemplate(TSqlEngine::Firebird), File, fs::copy_options::overwrite_existing);
        std::string script = std::string("CREATE TABLE ") + kRoundTable +
                             " (WS INTEGER NOT NULL, RND INTEGER NOT NULL, NAME VARCHAR(30), PRIMARY KEY (WS, RND));"
                             "COMMIT; INSERT INTO SKLLOCK001 VALUES (0);";
        for (int w = 1; w <= Stations(); ++w) {
            script += std::string("INSERT INTO ") + kSeriesTable + " (DE, RD, II, NZRD) VALUES ('" + kRegister + "', '" +
                      HomeSeries(w) + "', '001', 'Rada pracoviste " + std::to_string(w) + "');";
            for (int k = 0; k < kKindsPerSeries; ++k)
                script += std::string("INSERT INTO ") + kKindTable + " (DRDK, DE, RD, II) VALUES ('" + KindCode(w, k) +
                          "', '" + kRegister + "', '" + HomeSeries(w) + "', '001');";
        }
        Server.IsqlOrThrow(File, script + "COMMIT;");
        const std::string found = Server.IsqlOrThrow(
            File, "SET HEADING OFF; SELECT TRIM(RDB$INDEX_NAME), TRIM(RDB$RELATION_NAME) FROM RDB$INDICES WHERE "
                  "RDB$FOREIGN_KEY = (SELECT RDB$INDEX_NAME FROM RDB$RELATION_CONSTRAINTS WHERE "
                  "RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' AND RDB$RELATION_NAME = '" + std::string(kSeriesTable) + "');");
        std::istringstream words(found);
        for (std::string constraint, table; words >> constraint >> table;) {
            Constraints.push_back(constraint);
            Referencing.push_back(table);
        }
    }

    void EmptyRounds() const { Server.IsqlOrThrow(File, std::string("DELETE FROM ") + kRoundTable + "; COMMIT;"); }

    int CommittedRounds() const {
        const std::string text =
            Server.IsqlOrThrow(File, std::string("SET HEADING OFF; SELECT COUNT(*) FROM ") + kRoundTable + ";");
        return std::atoi(text.c_str() + text.find_first_not_of(" \n\r\t"));
    }
};

Office& TheOffice() {
    static Office office;
    return office;
}

// A notice reads the server's time twice: to drop the old records, and for
// its own.
std::string NoticeStatements() { return "SELECT CURRENT_TIMESTAMP FROM LUMOXSYS;SELECT CURRENT_TIMESTAMP FROM LUMOXSYS;"; }

// What a workstation's program asks the catalogue once, at its first
// rename: the references of the series table, the other tables named like
// the code's, and the columns of each reference.
std::string CatalogueStatements(const Office& o) {
    std::string s = "SELECT RDB$INDEX_NAME FROM RDB$INDICES WHERE RDB$FOREIGN_KEY = (SELECT DISTINCT A.RDB$INDEX_NAME "
                    "FROM RDB$RELATION_CONSTRAINTS A, RDB$INDEX_SEGMENTS B WHERE A.RDB$INDEX_NAME = B.RDB$INDEX_NAME "
                    "AND A.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' AND A.RDB$RELATION_NAME = '" +
                    std::string(kSeriesTable) + "');";
    for (const char* prefix : {"HKAS00124", "RKAS00124"})
        s += std::string("SELECT DISTINCT RDB$RELATION_NAME FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME LIKE '") +
             prefix + "%' AND RDB$FIELD_NAME = 'RD';";
    for (const std::string& constraint : o.Constraints)
        s += "SELECT a.RDB$RELATION_NAME, b.RDB$FIELD_NAME, u.RDB$FIELD_NAME FROM RDB$INDICES a, "
             "RDB$INDEX_SEGMENTS b, RDB$RELATION_CONSTRAINTS c, RDB$REF_CONSTRAINTS r, RDB$RELATION_CONSTRAINTS p, "
             "RDB$INDEX_SEGMENTS u WHERE a.RDB$INDEX_NAME = '" + constraint +
             "' AND b.RDB$INDEX_NAME = a.RDB$INDEX_NAME AND c.RDB$INDEX_NAME = a.RDB$INDEX_NAME AND "
             "c.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY' AND r.RDB$CONSTRAINT_NAME = c.RDB$CONSTRAINT_NAME AND "
             "p.RDB$CONSTRAINT_NAME = r.RDB$CONST_NAME_UQ AND u.RDB$INDEX_NAME = p.RDB$INDEX_NAME AND "
             "u.RDB$FIELD_POSITION = b.RDB$FIELD_POSITION ORDER BY b.RDB$FIELD_POSITION;";
    return s;
}

// The statements a workstation's rename runs: the new code looked for, the
// new row, every reference moved, the old row deleted, one commit; and the
// notice's two readings of the server's time.
std::string RenameStatements(const Office& o, int w, const std::string& from, const std::string& to) {
    const std::string series = kSeriesTable;
    std::string s = "SET TRANSACTION WAIT LOCK TIMEOUT 1;";
    s += "SELECT * FROM " + series + " WHERE RD = '" + to + "' AND DE = '" + kRegister + "';";
    s += "INSERT INTO " + series + " (RD, DE, NZRD, II) VALUES ('" + to + "', '" + kRegister + "', 'Rada pracoviste " +
         std::to_string(w) + "', '001');";
    for (const std::string& table : o.Referencing)
        s += "UPDATE " + table + " SET RD = '" + to + "' WHERE DE = '" + kRegister + "' AND RD = '" + from + "';";
    s += "DELETE FROM " + series + " WHERE RD = '" + from + "' AND DE = '" + kRegister + "';COMMIT;";
    return s + NoticeStatements();
}

std::string IsqlScript(const Office& o, int w) {
    std::string s = CatalogueStatements(o);
    for (int r = 1; r <= Rounds(); ++r) {
        s += "SET TRANSACTION WAIT LOCK TIMEOUT 1;UPDATE SKLLOCK001 SET LOCK = IIF(LOCK = 0, 1, 0);";
        s += std::string("INSERT INTO ") + kRoundTable + " (WS, RND, NAME) VALUES (" + std::to_string(w) + ", " +
             std::to_string(r) + ", 'Pracoviste " + std::to_string(w) + "');";
        if (RolledBack(w, r, kRollbackPercent)) {
            s += "ROLLBACK;";
            continue;
        }
        s += "COMMIT;" + NoticeStatements();
        s += RenameStatements(o, w, HomeSeries(w), AwaySeries(w));
        s += RenameStatements(o, w, AwaySeries(w), HomeSeries(w));
    }
    return s;
}

using Clock = std::chrono::steady_clock;

void OfficeOfWorkstations(benchmark::State& state) {
    Office& o = TheOffice();
    for (auto _ : state) {
        o.EmptyRounds();
        std::vector<testkit::ProgramRun> runs(Stations());
        std::vector<std::thread> threads;
        for (int w = 1; w <= Stations(); ++w)
            threads.emplace_back([&, w] {
                testkit::ProgramOptions options;
                options.Arguments = {"--gtest_filter=OfficeWorkstation.DISABLED_Rounds",
                                     "--gtest_also_run_disabled_tests"};
                const auto [variable, value] = testkit::WorkDatabaseAtEnvironment(o.At);
                options.Env[variable] = value;
                options.Env["KEL_DB_USER"] = o.Server.Login().User;
                options.Env["KEL_DB_PASSWORD"] = o.Server.Login().Password;
                options.Env["QT_QPA_PLATFORM"] = "offscreen";
                options.Env[kWorkstationVariable] = std::to_string(w);
                options.Env[kRoundsVariable] = std::to_string(Rounds());
                options.Env[kRollbackVariable] = std::to_string(kRollbackPercent);
                options.WorkingDir = testkit::BinDir();
                options.TimeoutSeconds = 600;
                runs[w - 1] = testkit::RunProgram(KEL_OFFICE_WORKSTATION, options);
            });
        for (std::thread& t : threads)
            t.join();
        long long from = std::numeric_limits<long long>::max(), to = 0;
        int refusals = 0;
        for (const testkit::ProgramRun& run : runs) {
            for (std::size_t at = run.Out.find("\nerror "); at != std::string::npos; at = run.Out.find("\nerror ", at + 1))
                ++refusals;
            const std::size_t at = run.Out.find("\nspan ");
            if (run.ExitCode != 0 || at == std::string::npos) {
                state.SkipWithError(("a workstation failed: " + run.Err.substr(0, 400)).c_str());
                return;
            }
            std::istringstream words(run.Out.substr(at + 6));
            long long a = 0, b = 0;
            words >> a >> b;
            from = std::min(from, a);
            to = std::max(to, b);
        }
        const double seconds = static_cast<double>(to - from) / 1e9;
        state.SetIterationTime(seconds);
        state.counters["rounds_per_s"] = o.CommittedRounds() / seconds;
        state.counters["refusals"] = refusals;
    }
}

void OfficeOfIsqlProcesses(benchmark::State& state) {
    Office& o = TheOffice();
    testkit::TempDir scripts;
    for (int w = 1; w <= Stations(); ++w)
        std::ofstream(scripts.File("ws" + std::to_string(w) + ".sql")) << IsqlScript(o, w);
    for (auto _ : state) {
        o.EmptyRounds();
        const auto started = Clock::now();
        std::vector<testkit::ProgramRun> runs(Stations());
        std::vector<std::thread> threads;
        for (int w = 1; w <= Stations(); ++w)
            threads.emplace_back([&, w] {
                testkit::ProgramOptions options;
                options.Arguments = {"-q", "-i", scripts.File("ws" + std::to_string(w) + ".sql").string(),
                                     o.Server.Remote(o.File)};
                options.Env["ISC_USER"] = o.Server.Login().User;
                options.Env["ISC_PASSWORD"] = o.Server.Login().Password;
                options.TimeoutSeconds = 600;
                runs[w - 1] = testkit::RunProgram("/usr/bin/isql-fb", options);
            });
        for (std::thread& t : threads)
            t.join();
        const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
        int refusals = 0;
        for (const testkit::ProgramRun& run : runs)
            for (std::size_t at = run.Err.find("Statement failed"); at != std::string::npos;
                 at = run.Err.find("Statement failed", at + 1))
                ++refusals;
        state.SetIterationTime(seconds);
        state.counters["rounds_per_s"] = o.CommittedRounds() / seconds;
        state.counters["refusals"] = refusals;
    }
}

BENCHMARK(OfficeOfWorkstations)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(OfficeOfIsqlProcesses)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
