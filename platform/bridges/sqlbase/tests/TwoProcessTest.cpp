// Two processes on one database file: one writes and commits in batches
// while the other reads and writes a row of its own.

#include "BridgeSuite.h"
#include "ChildProcess.h"
#include "SqliteTestDb.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace brytest {
namespace {

// Starts the writer program as separate processes against a temporary SQLite file and checks what
// other connections see of its work. In the first test the fixture's own connection reads and
// writes while one writer runs; in the second, several writers open the same file at once and
// SQLite's tool counts the result. A thread waits for each writer process, so its result may be
// read only after the thread is joined.
class SqliteDatabase : public BridgeTestDatabase {
public:
    std::string ConnectName() const override { return db_.Name(); }
    std::string MissingConnectName() const override { return "NOSUCHDB"; }

private:
    testkit::SqliteTestDb db_;
};

BridgeEngine SqlBase75() {
    BridgeEngine e;
    e.Name = "SqlBase75";
    e.Library = "BryUGFnc75.dll";
    e.User = "SYSADM";
    e.Password = "QUELTR";
    e.CreateDatabase = [] { return std::make_unique<SqliteDatabase>(); };
    e.LongTextType = "LONG VARCHAR";
    e.LongColumnType = bctLongSqlBase;
    // The tests here use no dates, so an empty text is enough.
    e.DateText = [](int, int, int) { return std::string(); };
    return e;
}

}  // namespace

// A fixture name of its own lets these tests be instantiated for one engine, apart from the shared
// suite.
class TwoProcesses : public BridgeTest {};

TEST_P(TwoProcesses, WriterCommitsWhileReaderReadsAndWrites) {
    constexpr int kRows = 200, kBatch = 10;
    Exec(cursor_, "CREATE TABLE T (ID INTEGER, W VARCHAR(10))");
    // Committed before the writer starts, because another process does not see an uncommitted
    // table.
    Commit(cursor_);
    testkit::ProgramRun run;
    std::thread writer([&] {
        testkit::ProgramOptions options;
        options.Arguments = {Database().ConnectName(), std::to_string(kRows), std::to_string(kBatch)};
        options.TimeoutSeconds = 60;
        run = testkit::RunProgram(testkit::BinDir() / "kel_sqlbase_writer", options);
    });
    int last = 0, own = 0, reads = 0;
    bool wrote = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        // Only the writer's rows are counted; the reader's own row would spoil the check for whole
        // batches.
        auto rows = Select(cursor_, "SELECT COUNT(*) FROM T WHERE W = 'zápis'");
        ASSERT_EQ(rows.size(), 1u);
        // A null count becomes -1, which fails the check below, as -1 % 10 is -1.
        int count = std::stoi(rows[0][0].value_or("-1"));
        ++reads;
        EXPECT_EQ(count % kBatch, 0) << "a batch is seen whole or not at all";
        EXPECT_GE(count, last) << "committed rows stay";
        last = count;
        // Half of 200 rows is 100, a point at which the writer normally still has batches to
        // commit, so the two compete for the write lock. The test stands before the exit from the
        // loop, so the row is written even when the count jumps straight to 200.
        if (!wrote && count >= kRows / 2) {
            // The reader writes too: it waits for the writer's batch to end.
            Exec(cursor_, "INSERT INTO T (ID, W) VALUES (-1, 'čtenář')");
            Commit(cursor_);
            wrote = true;
            own = 1;
        }
        if (count == kRows)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Only after the join may run be read, as the thread fills it.
    writer.join();
    EXPECT_EQ(run.ExitCode, 0) << run.Out << run.Err;
    // Fails when the deadline passed before the reader saw all rows.
    EXPECT_EQ(last, kRows);
    EXPECT_GT(reads, 2);
    // Counts without the filter: 200 rows of the writer and 1 of the reader make 201.
    EXPECT_EQ(Select(cursor_, "SELECT COUNT(*) FROM T"), (std::vector<Row>{{std::to_string(kRows + own)}}));
}

// A file in rollback-journal mode (made by the sqlite3 tool, not by the
// builder): each first connection switches it to WAL, and workstations
// started at once wait for each other as writers do.
TEST_P(TwoProcesses, FirstConnectionsAtOnceToARollbackJournalFileAllWrite) {
    constexpr int kWriters = 6, kRows = 20, kBatch = 5;
    // WAL mode is kept in the file itself, so the switch happens once per file and each round
    // needs a new one.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string name = "ROLLBK" + std::to_string(round);
        const auto file = std::filesystem::path(std::getenv(testkit::kSqlBaseDbDirVariable)) / (name + ".db");
        testkit::Sqlite3Cli(file, "PRAGMA journal_mode=DELETE;\nCREATE TABLE T (ID INTEGER, W VARCHAR(10));\n");
        // Makes sure the file really starts outside WAL mode; otherwise the writers would have
        // nothing to switch.
        ASSERT_EQ(testkit::Sqlite3Cli(file, "PRAGMA journal_mode;\n"), "delete\n");
        // Sized before the threads start: each one writes its own element, so nothing moves and no
        // lock is needed.
        std::vector<testkit::ProgramRun> runs(kWriters);
        std::vector<std::thread> writers;
        for (int w = 0; w < kWriters; ++w)
            writers.emplace_back([&, w] {
                testkit::ProgramOptions options;
                options.Arguments = {name, std::to_string(kRows), std::to_string(kBatch)};
                options.TimeoutSeconds = 60;
                runs[static_cast<std::size_t>(w)] = testkit::RunProgram(testkit::BinDir() / "kel_sqlbase_writer", options);
            });
        for (std::thread& writer : writers)
            writer.join();
        for (const testkit::ProgramRun& run : runs)
            EXPECT_EQ(run.ExitCode, 0) << run.Out << run.Err;
        // All writers insert the same IDs 0 to 19; T has no key, so 6 * 20 = 120 rows must remain.
        EXPECT_EQ(testkit::Sqlite3Cli(file, "SELECT COUNT(*) FROM T;\n"), std::to_string(kWriters * kRows) + "\n");
    }
}

INSTANTIATE_TEST_SUITE_P(SqlBase75, TwoProcesses, ::testing::Values(SqlBase75()), EngineName);

}  // namespace brytest
