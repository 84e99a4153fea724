// An office at work: many workstations on one database at once (a Firebird
// server, or one SQLite file), each writing rows under the lock row,
// renaming a code list's code that the others' tables refer to, rolling some
// rounds back and announcing every change through the one change file.
// Whatever the engine refuses under the load is rolled back whole; nothing
// committed is lost, nothing rolled back stays, no notice is torn or lost.

#include "OfficeLoad.h"

#include "WorkContext.h"

#include "ChildProcess.h"
#include "FirebirdServer.h"
#include "SqliteTestDb.h"
#include "TempDir.h"
#include "cConfig.h"
#include "cGuptaDb.h"
#include "cFPch.h"
#include "uCfgDef.h"
#include "uCfgDef_changes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace office;
namespace fs = std::filesystem;

constexpr int kRollbackPercent = 10;
// The engines' own waits end long before; a workstation still running then hangs.
constexpr int kWorkstationSeconds = 270;
// Notices older than the change file's minute go when another is recorded;
// those a little younger than the minute must all be there.
constexpr double kRetentionDays = 60.0 / 86400.0;
constexpr double kMarginDays = 5.0 / 86400.0;

int Setting(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

// What a workstation said it did.
struct Station {
    int Number = 0;
    testkit::ProgramRun Run;
    std::uint32_t Pid = 0;
    std::set<int> Committed;
    std::set<int> RolledBack;
    std::map<int, double> Notices;  // sequence -> the server's time just before it
    std::vector<std::string> Errors;  // "STEP NUMBERS"
    int Renames = 0;
    std::string Final;
};

Station Parse(int number, testkit::ProgramRun run) {
    Station s;
    s.Number = number;
    s.Run = std::move(run);
    std::istringstream lines(s.Run.Out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string what;
        words >> what;
        if (what == "pid") {
            words >> s.Pid;
        } else if (what == "commit" || what == "rollback") {
            int round = 0;
            words >> round;
            (what == "commit" ? s.Committed : s.RolledBack).insert(round);
        } else if (what == "error") {
            int round = 0;
            std::string step, numbers;
            words >> round >> step >> numbers;
            s.Errors.push_back(step + " " + numbers);
        } else if (what == "renamed") {
            ++s.Renames;
        } else if (what == "notice") {
            int sequence = 0;
            double at = 0;
            words >> sequence >> at;
            s.Notices[sequence] = at;
        } else if (what == "final") {
            words >> s.Final;
        }
    }
    return s;
}

// Refusals an engine gives under load: the lock conflict, the deadlock and
// the busy time run out are all the locked database's number.
bool IsLockRefusal(const std::string& error) {
    return error.find("1008") != std::string::npos;
}

std::string RowsOfStation(int number) {
    return testkit::WorkRows(std::string("SELECT RND FROM ") + kRoundTable + " WHERE WS = " + std::to_string(number) +
                             " ORDER BY RND");
}

std::string Joined(const std::set<int>& rounds) {
    std::string text;
    for (int r : rounds)
        text += (text.empty() ? "" : ";") + std::to_string(r);
    return text;
}

class OfficeLoad : public testkit::WorkContextTest {
protected:
    testkit::WorkContext TestContext() const override { return {.Level = 8}; }

    // The office's database becomes this program's before the context is set.
    void SetUp() override {
        if (testkit::WorkOnFirebird()) {
            testkit::FirebirdServer& fb = testkit::FirebirdServer::Shared();
            // The workstations inherit the login.
            setenv("KEL_DB_USER", fb.Login().User.c_str(), 1);
            setenv("KEL_DB_PASSWORD", fb.Login().Password.c_str(), 1);
            FUser = GetSharedDatabase().GetUserName();
            FPassword = GetSharedDatabase().GetPassword();
            GetSharedDatabase().SetUserName(fb.Login().User);
            GetSharedDatabase().SetPassword(fb.Login().Password);
            FAt = testkit::ShareWorkDatabase("OFFICE", fb.DataFolder(), fb.Address());
        } else {
            FAt = testkit::ShareWorkDatabase("OFFICE");
        }
        testkit::UseWorkDatabaseAt(FAt);
        WorkContextTest::SetUp();
    }

    // The engine's own check of the database, with nobody connected.
    void TearDown() override {
        WorkContextTest::TearDown();
        if (testkit::WorkOnFirebird()) {
            // The embedded engine takes the login the program had.
            unsetenv("KEL_DB_USER");
            unsetenv("KEL_DB_PASSWORD");
            GetSharedDatabase().SetUserName(FUser);
            GetSharedDatabase().SetPassword(FPassword);
        }
        testkit::RenewWorkDatabase();
        if (testkit::WorkOnFirebird()) {
            const testkit::FirebirdServer& fb = testkit::FirebirdServer::Shared();
            testkit::ProgramOptions options;
            options.Arguments = {"-v", "-full", "-user", fb.Login().User, "-password", fb.Login().Password,
                                 fb.Remote(fs::path(FAt.Folder) / (FAt.Name + ".FDB"))};
            const testkit::ProgramRun check = testkit::RunProgram("/usr/bin/gfix", options);
            EXPECT_EQ(check.ExitCode, 0) << check.Out << check.Err;
            EXPECT_EQ(check.Out + check.Err, "") << "gfix -v -full";
        } else {
            EXPECT_EQ(testkit::Sqlite3Cli(fs::path(FAt.Folder) / (FAt.Name + ".db"), "PRAGMA integrity_check;"),
                      "ok\n");
        }
    }

    testkit::WorkDatabaseAt FAt;
    std::string FUser, FPassword;

    // The round table, and a series of each workstation with the document
    // kinds that refer to it.
    static void Prepare(int stations) {
        testkit::WorkExec(std::string("CREATE TABLE ") + kRoundTable +
                          " (WS INTEGER NOT NULL, RND INTEGER NOT NULL, NAME VARCHAR(30), PRIMARY KEY (WS, RND))");
        for (int w = 1; w <= stations; ++w) {
            testkit::WorkExec(std::string("INSERT INTO ") + kSeriesTable + " (DE, RD, II, NZRD) VALUES ('" + kRegister +
                              "', '" + HomeSeries(w) + "', '001', 'Řada pracoviště " + std::to_string(w) + "')");
            for (int k = 0; k < kKindsPerSeries; ++k)
                testkit::WorkExec(std::string("INSERT INTO ") + kKindTable + " (DRDK, DE, RD, II) VALUES ('" +
                                  KindCode(w, k) + "', '" + kRegister + "', '" + HomeSeries(w) + "', '001')");
        }
    }

    static testkit::ProgramRun RunStation(int number, int rounds, const testkit::WorkDatabaseAt& at) {
        testkit::ProgramOptions options;
        options.Arguments = {"--gtest_filter=OfficeWorkstation.DISABLED_Rounds", "--gtest_also_run_disabled_tests"};
        const auto [variable, value] = testkit::WorkDatabaseAtEnvironment(at);
        options.Env[variable] = value;
        options.Env[kWorkstationVariable] = std::to_string(number);
        options.Env[kRoundsVariable] = std::to_string(rounds);
        options.Env[kRollbackVariable] = std::to_string(kRollbackPercent);
        options.WorkingDir = testkit::BinDir();
        options.TimeoutSeconds = kWorkstationSeconds;
        return testkit::RunProgram(fs::read_symlink("/proc/self/exe"), options);
    }
};

TEST_F(OfficeLoad, WorkstationsWriteRenameAndAnnounceWithoutLoss) {
    const bool server = testkit::WorkOnFirebird();
    // The test command's office is sized to end within its time on two
    // cores; KEL_OFFICE_STATIONS and KEL_OFFICE_ROUNDS make it larger.
    const int stations = Setting("KEL_OFFICE_STATIONS", server ? 16 : 8);
    const int rounds = Setting(kRoundsVariable, server ? 50 : 25);
    ASSERT_LE(stations, 26) << "a series code per workstation";

    const testkit::WorkDatabaseAt& at = FAt;
    Prepare(stations);
    testkit::TempDir shared;
    Config()->Param(&IDG426, 0, "", -1, "", "").SetAsString(shared.Path().string() + "/");

    const auto started = std::chrono::steady_clock::now();
    std::vector<testkit::ProgramRun> runs(stations);
    {
        std::vector<std::thread> threads;
        for (int w = 1; w <= stations; ++w)
            threads.emplace_back([&, w] { runs[w - 1] = RunStation(w, rounds, at); });
        for (std::thread& t : threads)
            t.join();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    std::vector<Station> office;
    for (int w = 1; w <= stations; ++w)
        office.push_back(Parse(w, std::move(runs[w - 1])));
    int committed = 0, rolledBack = 0, renames = 0, refusals = 0;
    std::map<std::string, int> errorKinds;
    for (const Station& s : office) {
        ASSERT_EQ(s.Run.ExitCode, 0) << "workstation " << s.Number << " (signal " << s.Run.Signal << ")\n"
                                     << s.Run.Out.substr(s.Run.Out.size() > 4000 ? s.Run.Out.size() - 4000 : 0)
                                     << s.Run.Err;
        EXPECT_EQ(static_cast<int>(s.Committed.size() + s.RolledBack.size()) +
                      static_cast<int>(std::count_if(s.Errors.begin(), s.Errors.end(),
                                                     [](const std::string& e) { return e.rfind("write", 0) == 0; })),
                  rounds)
            << "every round of workstation " << s.Number << " ended one way";
        committed += static_cast<int>(s.Committed.size());
        rolledBack += static_cast<int>(s.RolledBack.size());
        renames += s.Renames;
        for (const std::string& error : s.Errors) {
            ++errorKinds[error];
            ++refusals;
            EXPECT_TRUE(IsLockRefusal(error)) << "workstation " << s.Number << ": " << error;
        }
    }
    std::printf("office: %d workstations x %d rounds on %s in %.1f s: %d committed (%.1f a second), %d rolled back, "
                "%d renames, %d refusals\n",
                stations, rounds, server ? "the Firebird server" : "one SQLite file", seconds, committed,
                committed / seconds, rolledBack, renames, refusals);
    for (const auto& [error, count] : errorKinds)
        std::printf("office:   %5d x %s\n", count, error.c_str());
    RecordProperty("CommittedRounds", committed);
    RecordProperty("Refusals", refusals);
    EXPECT_GT(committed, stations) << "the office got work done";

    // Every committed row once, no rolled-back row; each series whole at home
    // or away, with every document kind that refers to it.
    for (const Station& s : office) {
        EXPECT_EQ(RowsOfStation(s.Number), Joined(s.Committed)) << "workstation " << s.Number;
        EXPECT_EQ(s.Final, HomeSeries(s.Number)) << "workstation " << s.Number << " brought its series home";
        const std::string series = testkit::WorkRows(std::string("SELECT RD FROM ") + kSeriesTable +
                                                     " WHERE DE = '" + kRegister + "' AND RD IN ('" +
                                                     HomeSeries(s.Number) + "', '" + AwaySeries(s.Number) + "')");
        EXPECT_EQ(series, s.Final) << "workstation " << s.Number;
        EXPECT_EQ(testkit::WorkRows(std::string("SELECT COUNT(*) FROM ") + kKindTable + " WHERE DE = '" + kRegister +
                                    "' AND RD = '" + s.Final + "'"),
                  std::to_string(kKindsPerSeries))
            << "workstation " << s.Number;
        EXPECT_EQ(testkit::WorkRows(std::string("SELECT COUNT(*) FROM ") + kKindTable + " WHERE DE = '" + kRegister +
                                    "' AND RD = '" + (s.Final == HomeSeries(s.Number) ? AwaySeries(s.Number)
                                                                                      : HomeSeries(s.Number)) +
                                    "'"),
                  "0")
            << "workstation " << s.Number;
    }

    // The change file: whole records only, each notice once with its sender,
    // and none of the last minute missing.
    const std::string bytes = testkit::ReadFile(shared.Path() / (at.Name + ".PCH"));
    ASSERT_EQ(bytes.size() % kPchRecordSize, 0u) << "whole records only";
    ASSERT_FALSE(bytes.empty());
    std::map<int, std::uint32_t> pids;
    for (const Station& s : office)
        pids[s.Number] = s.Pid;
    std::set<std::pair<int, int>> recorded;
    double newest = 0;
    for (std::size_t offset = 0; offset < bytes.size(); offset += kPchRecordSize) {
        TPchRecord record{};
        std::memcpy(record.data(), bytes.data() + offset, kPchRecordSize);
        ASSERT_EQ(TFPch::KindNameOf(record), "pchAK") << "record " << offset / kPchRecordSize;
        const std::span<const std::uint8_t> payload(record.data() + kPchPayloadAt, 32);
        const int station = GetPchWord(payload, kNoticeWorkstationAt);
        const int sequence = GetPchWord(payload, kNoticeSequenceAt);
        EXPECT_EQ(TFPch::SenderOf(record), pids[station]) << "record " << offset / kPchRecordSize;
        EXPECT_TRUE(recorded.emplace(station, sequence).second)
            << "notice " << sequence << " of workstation " << station << " once";
        newest = std::max(newest, TFPch::TimeOf(record));
    }
    int younger = 0;
    for (const Station& s : office)
        for (const auto& [sequence, time] : s.Notices)
            if (time >= newest - kRetentionDays + kMarginDays) {
                ++younger;
                EXPECT_TRUE(recorded.count({s.Number, sequence}))
                    << "notice " << sequence << " of workstation " << s.Number << " is kept";
            }
    std::printf("office: the change file holds %zu records, %d of them younger than the minute\n",
                bytes.size() / kPchRecordSize, younger);
}

}  // namespace
