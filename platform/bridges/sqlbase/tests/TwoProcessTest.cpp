// Two processes on one database file: one writes and commits in batches
// while the other reads and writes a row of its own.

#include "BridgeSuite.h"
#include "ChildProcess.h"
#include "SqliteTestDb.h"

#include <chrono>
#include <thread>

namespace brytest {
namespace {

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
    e.DateText = [](int, int, int) { return std::string(); };
    return e;
}

}  // namespace

class TwoProcesses : public BridgeTest {};

TEST_P(TwoProcesses, WriterCommitsWhileReaderReadsAndWrites) {
    constexpr int kRows = 200, kBatch = 10;
    Exec(cursor_, "CREATE TABLE T (ID INTEGER, W VARCHAR(10))");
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
        auto rows = Select(cursor_, "SELECT COUNT(*) FROM T WHERE W = 'zápis'");
        ASSERT_EQ(rows.size(), 1u);
        int count = std::stoi(rows[0][0].value_or("-1"));
        ++reads;
        EXPECT_EQ(count % kBatch, 0) << "a batch is seen whole or not at all";
        EXPECT_GE(count, last) << "committed rows stay";
        last = count;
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
    writer.join();
    EXPECT_EQ(run.ExitCode, 0) << run.Out << run.Err;
    EXPECT_EQ(last, kRows);
    EXPECT_GT(reads, 2);
    EXPECT_EQ(Select(cursor_, "SELECT COUNT(*) FROM T"), (std::vector<Row>{{std::to_string(kRows + own)}}));
}

INSTANTIATE_TEST_SUITE_P(SqlBase75, TwoProcesses, ::testing::Values(SqlBase75()), EngineName);

}  // namespace brytest
