// An office on the Firebird server: workstations of the system writing their
// rounds (the lock row, a row, a commit or a rollback, a series renamed away
// and back) beside isql-fb processes running the same statements, as many
// processes and rounds each, interleaved.
//
//   ./bin/kel_office_bench --benchmark_enable_random_interleaving=true --benchmark_repetitions=3
//
// Each reports the rounds committed per second of the office as a whole, from
// the first round to the end (a workstation's start of the program and an
// isql-fb process's login left out); KEL_OFFICE_STATIONS and KEL_OFFICE_ROUNDS
// set the office's size. A round counts when its row is committed, on both
// sides: isql-fb is given a round's statements a batch at a time, and a
// refused lock row, row or rename is rolled back and ends the round, as it
// does on a workstation. A script run whole would go on after a refusal and
// commit the round's row and its renames anyway, doing and counting work that
// a workstation does not. A rename runs on isql-fb the statements the engine
// runs on this database (the referencing tables that others hang under are
// copied, not updated), found from the same catalogue.

#include "../codelists/tests/OfficeLoad.h"

#include "ChildProcess.h"
#include "FirebirdIsql.h"
#include "IsqlSession.h"
#include "FirebirdServer.h"
#include "WorkContext.h"
#include "WorkContextDb.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <set>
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
    // A foreign key to a table's primary key: the referencing table, and its
    // columns paired with the referenced ones by position.
    struct Key {
        std::string Constraint, Table, Parent;
        std::vector<std::pair<std::string, std::string>> Columns;
    };
    std::vector<Key> Keys;
    std::map<std::string, std::vector<std::string>> Columns;  // of each table, ROWID and IDROW left out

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
        for (std::string constraint, table; words >> constraint >> table;)
            Constraints.push_back(constraint);
        std::istringstream keys(Server.IsqlOrThrow(
            File, "SET HEADING OFF; SELECT TRIM(a.RDB$INDEX_NAME), TRIM(a.RDB$RELATION_NAME), TRIM(b.RDB$FIELD_NAME), "
                  "TRIM(p.RDB$RELATION_NAME), TRIM(u.RDB$FIELD_NAME) FROM RDB$INDICES a, RDB$INDEX_SEGMENTS b, "
                  "RDB$RELATION_CONSTRAINTS c, RDB$REF_CONSTRAINTS r, RDB$RELATION_CONSTRAINTS p, RDB$INDEX_SEGMENTS u "
                  "WHERE b.RDB$INDEX_NAME = a.RDB$INDEX_NAME AND c.RDB$INDEX_NAME = a.RDB$INDEX_NAME AND "
                  "c.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY' AND r.RDB$CONSTRAINT_NAME = c.RDB$CONSTRAINT_NAME AND "
                  "p.RDB$CONSTRAINT_NAME = r.RDB$CONST_NAME_UQ AND p.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' AND "
                  "u.RDB$INDEX_NAME = p.RDB$INDEX_NAME AND u.RDB$FIELD_POSITION = b.RDB$FIELD_POSITION "
                  "ORDER BY 1, b.RDB$FIELD_POSITION;"));
        for (std::string index, table, column, parent, referenced; keys >> index >> table >> column >> parent >> referenced;) {
            if (Keys.empty() || Keys.back().Constraint != index)
                Keys.push_back({index, table, parent, {}});
            Keys.back().Columns.emplace_back(column, referenced);
        }
        std::istringstream fields(Server.IsqlOrThrow(
            File, "SET HEADING OFF; SELECT TRIM(RDB$RELATION_NAME), TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                  "WHERE RDB$SYSTEM_FLAG = 0 AND RDB$FIELD_NAME NOT IN ('ROWID', 'IDROW') "
                  "ORDER BY 1, RDB$FIELD_POSITION;"));
        for (std::string table, column; fields >> table >> column;)
            Columns[table].push_back(column);
    }

    const Key* KeyOf(const std::string& constraint) const {
        for (const Key& key : Keys)
            if (key.Constraint == constraint)
                return &key;
        return nullptr;
    }

    // The keys of other tables that refer to the table's rows through the column.
    std::vector<const Key*> Under(const std::string& table, const std::string& column) const {
        std::vector<const Key*> under;
        for (const Key& key : Keys)
            if (key.Parent == table && key.Table != table &&
                std::any_of(key.Columns.begin(), key.Columns.end(), [&](const auto& p) { return p.second == column; }))
                under.push_back(&key);
        return under;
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

using Where = std::vector<std::pair<std::string, std::string>>;

std::string Condition(const Where& where) {
    std::string text;
    for (const auto& [column, value] : where)
        text += (text.empty() ? "" : " AND ") + column + " = '" + value + "'";
    return text;
}

// The catalogue reads of a table's references, as the program makes them.
std::string ReferencesRead(const std::string& table) {
    return "SELECT RDB$INDEX_NAME FROM RDB$INDICES WHERE RDB$FOREIGN_KEY = (SELECT DISTINCT A.RDB$INDEX_NAME "
           "FROM RDB$RELATION_CONSTRAINTS A, RDB$INDEX_SEGMENTS B WHERE A.RDB$INDEX_NAME = B.RDB$INDEX_NAME "
           "AND A.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' AND A.RDB$RELATION_NAME = '" + table + "');";
}

std::string KeyRead(const std::string& constraint) {
    return "SELECT a.RDB$RELATION_NAME, b.RDB$FIELD_NAME, u.RDB$FIELD_NAME FROM RDB$INDICES a, "
           "RDB$INDEX_SEGMENTS b, RDB$RELATION_CONSTRAINTS c, RDB$REF_CONSTRAINTS r, RDB$RELATION_CONSTRAINTS p, "
           "RDB$INDEX_SEGMENTS u WHERE a.RDB$INDEX_NAME = '" + constraint +
           "' AND b.RDB$INDEX_NAME = a.RDB$INDEX_NAME AND c.RDB$INDEX_NAME = a.RDB$INDEX_NAME AND "
           "c.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY' AND r.RDB$CONSTRAINT_NAME = c.RDB$CONSTRAINT_NAME AND "
           "p.RDB$CONSTRAINT_NAME = r.RDB$CONST_NAME_UQ AND u.RDB$INDEX_NAME = p.RDB$INDEX_NAME AND "
           "u.RDB$FIELD_POSITION = b.RDB$FIELD_POSITION ORDER BY b.RDB$FIELD_POSITION;";
}

std::string ColumnsRead(const std::string& table) {
    return "SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = '" + table +
           "' AND RDB$FIELD_NAME != 'ROWID' AND RDB$FIELD_NAME != 'IDROW';";
}

// A series renamed as the program renames it on this database: the rows of a
// referencing table that others hang under are copied under the new code,
// those others moved with them and the old rows deleted; the rest are
// updated. Catalogue gets the program's reads of the catalogue the first
// time, which it keeps for the database.
struct RenameScript {
    const Office& O;
    std::string Statements;
    std::string Catalogue;
    std::set<std::string> Read;

    // A catalogue statement, the first time only.
    void Ask(const std::string& sql) {
        if (Read.insert(sql).second)
            Catalogue += sql;
    }

    std::vector<const Office::Key*> Under(const std::string& table, const std::string& column) {
        Ask(ReferencesRead(table));
        const std::vector<const Office::Key*> under = O.Under(table, column);
        for (const Office::Key* key : under)
            Ask(KeyRead(key->Constraint));
        return under;
    }

    void Move(const std::string& table, const std::string& column, const std::string& to, const Where& where,
              int depth) {
        const std::vector<const Office::Key*> under =
            depth >= 8 ? std::vector<const Office::Key*>() : Under(table, column);
        if (under.empty()) {
            Statements += "UPDATE " + table + " SET " + column + " = '" + to + "' WHERE " + Condition(where) + ";";
            return;
        }
        Ask(ColumnsRead(table));
        std::string list;
        for (const std::string& name : O.Columns.at(table))
            if (name != column)
                list += ", " + name;
        Statements += "INSERT INTO " + table + " (" + column + list + ") SELECT '" + to + "'" + list + " FROM " + table +
                      " WHERE " + Condition(where) + ";";
        for (const Office::Key* key : under) {
            std::string moved;
            Where rows;
            for (const auto& [referencing, referenced] : key->Columns) {
                if (referenced == column)
                    moved = referencing;
                for (const auto& [condition, value] : where)
                    if (condition == referenced)
                        rows.emplace_back(referencing, value);
            }
            Move(key->Table, moved, to, rows, depth + 1);
        }
        Statements += "DELETE FROM " + table + " WHERE " + Condition(where) + ";";
    }

    // The new code looked for, the new row, every reference moved (those
    // under another moved table after it), the old row deleted.
    RenameScript(const Office& o, int w, const std::string& from, const std::string& to) : O(o) {
        const std::string series = kSeriesTable;
        Ask(ReferencesRead(series));
        for (const char* prefix : {"HKAS00124", "RKAS00124"})
            Ask(std::string("SELECT DISTINCT RDB$RELATION_NAME FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME LIKE '") +
                prefix + "%' AND RDB$FIELD_NAME = 'RD';");
        Statements = "SET TRANSACTION WAIT LOCK TIMEOUT 1;";
        Statements += "SELECT * FROM " + series + " WHERE RD = '" + to + "' AND DE = '" + kRegister + "';";
        Statements += "INSERT INTO " + series + " (RD, DE, NZRD, II) VALUES ('" + to + "', '" + kRegister +
                      "', 'Rada pracoviste " + std::to_string(w) + "', '001');";
        struct Moved {
            std::string Table, Column;
            Where Rows;
        };
        const std::vector<std::pair<std::string, std::string>> code = {{"RD", from}, {"DE", kRegister}, {"NZRD", ""}, {"II", "001"}};
        std::vector<Moved> moves;
        std::set<std::string> done;
        for (const std::string& constraint : o.Constraints) {
            const Office::Key* key = o.KeyOf(constraint);
            if (!done.insert(constraint).second || !key)
                continue;
            Ask(KeyRead(constraint));
            Moved move{key->Table, {}, {}};
            for (const auto& [referencing, referenced] : key->Columns)
                for (std::size_t j = 0; j < code.size(); ++j)
                    if (referenced == code[j].first) {
                        move.Rows.emplace_back(referencing, code[j].second);
                        if (j == 0)
                            move.Column = referencing;
                    }
            if (!move.Column.empty())
                moves.push_back(std::move(move));
        }
        const auto later = [&](const Moved& move) {
            for (const Moved& parent : moves)
                if (parent.Table != move.Table)
                    for (const Office::Key* key : Under(parent.Table, parent.Column))
                        if (key->Table == move.Table)
                            for (const auto& [referencing, referenced] : key->Columns)
                                if (referencing == move.Column && referenced == parent.Column)
                                    return true;
            return false;
        };
        for (const bool second : {false, true})
            for (const Moved& move : moves)
                if (later(move) == second)
                    Move(move.Table, move.Column, to, move.Rows, 0);
        Statements += "DELETE FROM " + series + " WHERE RD = '" + from + "' AND DE = '" + kRegister + "';";
    }
};

// One workstation's rounds run by isql-fb as the workstation runs them: a
// refused statement rolls its round or its rename back and the rest of the
// round is not run, a series left away comes home first. So both sides do
// the same work for a round and count only the rounds whose lock held.
struct IsqlWorkstation {
    const Office& O;
    int W;
    bench::IsqlSession Isql;
    std::string Series = HomeSeries(W);
    int Refusals = 0;

    IsqlWorkstation(const Office& o, int w) : O(o), W(w), Isql(o.Server.Remote(o.File), o.Server.Login()) {}

    // A batch up to a commit; a refused one is rolled back.
    bool Commit(const std::string& statements) {
        if (Isql.Run(statements) && Isql.Run("COMMIT;")) {
            Isql.Run(NoticeStatements());
            return true;
        }
        Isql.Run("ROLLBACK;");
        ++Refusals;
        return false;
    }

    bool Rename(const std::string& to) {
        if (!Commit(RenameScript(O, W, Series, to).Statements))
            return false;
        Series = to;
        return true;
    }

    void RunRounds() {
        Isql.Run(RenameScript(O, W, HomeSeries(W), AwaySeries(W)).Catalogue);
        for (int r = 1; r <= Rounds(); ++r) {
            const std::string row = "SET TRANSACTION WAIT LOCK TIMEOUT 1;UPDATE SKLLOCK001 SET LOCK = IIF(LOCK = 0, 1, 0);"
                                    "INSERT INTO " + std::string(kRoundTable) + " (WS, RND, NAME) VALUES (" +
                                    std::to_string(W) + ", " + std::to_string(r) + ", 'Pracoviste " +
                                    std::to_string(W) + "');";
            if (RolledBack(W, r, kRollbackPercent)) {
                if (!Isql.Run(row))
                    ++Refusals;
                Isql.Run("ROLLBACK;");
                continue;
            }
            if (!Commit(row))
                continue;
            if (Series == HomeSeries(W) && !Rename(AwaySeries(W)))
                continue;
            Rename(HomeSeries(W));
        }
        for (int attempt = 0; attempt < 100 && Series != HomeSeries(W); ++attempt)
            if (!Rename(HomeSeries(W)))
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
};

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
    for (auto _ : state) {
        o.EmptyRounds();
        std::vector<std::unique_ptr<IsqlWorkstation>> stations(Stations());
        std::vector<Clock::time_point> from(Stations()), to(Stations());
        std::vector<std::string> failures(Stations());
        std::vector<std::thread> threads;
        for (int w = 1; w <= Stations(); ++w)
            threads.emplace_back([&, w] {
                try {
                    stations[w - 1] = std::make_unique<IsqlWorkstation>(o, w);
                    from[w - 1] = Clock::now();
                    stations[w - 1]->RunRounds();
                    to[w - 1] = Clock::now();
                } catch (const std::exception& e) {
                    failures[w - 1] = e.what();
                }
            });
        for (std::thread& t : threads)
            t.join();
        int refusals = 0;
        for (int w = 1; w <= Stations(); ++w) {
            if (!failures[w - 1].empty()) {
                state.SkipWithError(("an isql-fb process failed: " + failures[w - 1]).c_str());
                return;
            }
            refusals += stations[w - 1]->Refusals;
        }
        const double seconds =
            std::chrono::duration<double>(*std::max_element(to.begin(), to.end()) -
                                          *std::min_element(from.begin(), from.end()))
                .count();
        stations.clear();
        state.SetIterationTime(seconds);
        state.counters["rounds_per_s"] = o.CommittedRounds() / seconds;
        state.counters["refusals"] = refusals;
    }
}

BENCHMARK(OfficeOfWorkstations)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(OfficeOfIsqlProcesses)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
