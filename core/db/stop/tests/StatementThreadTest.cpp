// The statement thread of a query with its stop window, on the engine of the
// program: a statement that ends at once shows no window, a long one shows
// it after four seconds until it ends, STOP breaks it on the server.

#include "GuiDriver.h"
#include "KelSpeedButton.h"
#include "CQueryZ_thread.h"
#include "EngineDb.h"
#include "Forms.h"
#include "KelErrorCode.h"
#include "KelErrors.h"
#include "MessageWait.h"
#include "ThreadClock.h"
#include "cGuptaDb.h"
#include "cKelDb.h"
#include "cQueryG.h"
#include "fStop.h"
#include "uBridge.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

std::string NumberTable(int rows) {
    const std::string table = dbtest::NewTable("X INTEGER");
    std::vector<std::string> inserts;
    for (int i = 0; i < rows; ++i)
        inserts.push_back("INSERT INTO " + table + " (X) VALUES (" + std::to_string(i) + ")");
    dbtest::Exec(inserts);
    return table;
}

// The tables of the long statements, made once per program.
const std::string& Sixty() {
    static const std::string table = NumberTable(60);
    return table;
}

std::string CountOf(const std::vector<std::string>& tables) {
    // The engines keep the order of a CROSS JOIN (SQLite always), so that
    // the count's cost grows with the first table's rows alone.
    const std::string joint = " CROSS JOIN ";
    std::string from;
    char alias = 'A';
    for (const std::string& table : tables) {
        from += (from.empty() ? "" : joint) + table + " " + alias;
        ++alias;
    }
    // Sorting the count makes execute count every row on both engines.
    return "SELECT COUNT(*) FROM " + from + " ORDER BY 1";
}

// A statement over a first table of the given rows, and its count.
struct TimedStatement {
    std::string Sql;
    long long Count = 0;
    int Rows = 0;
};

TimedStatement StatementOfRows(int rows) {
    return {CountOf({NumberTable(rows), Sixty(), Sixty(), Sixty()}), 216000LL * rows, rows};
}

// A statement that runs about the given time on this engine.
TimedStatement StatementOfAbout(Seconds wanted) {
    const std::string ten = NumberTable(10);
    dbtest::QueryOnDb probe;
    probe->SetSQL(CountOf({ten, Sixty(), Sixty(), Sixty()}));
    // The quicker of two runs: the first one also warms the engine up.
    Seconds took(1e9);
    for (int run = 0; run < 2; ++run) {
        const auto start = Clock::now();
        probe->Execute();
        took = std::min<Seconds>(took, Clock::now() - start);
    }
    return StatementOfRows(std::max(1, static_cast<int>(10 * wanted / took)));
}

// Runs for hours unless it is broken.
std::string EndlessStatement() { return CountOf({Sixty(), Sixty(), Sixty(), Sixty(), Sixty(), Sixty()}); }

TfrmStop* ShownStopWindow() { return testkit::FindForm<TfrmStop>(); }

// STOP clicked with the mouse.
void ClickStop(TfrmStop& form) { testkit::Click(form.btnStop); }

// Looks at the screen from a timer of its own while a statement runs (the
// stop window's wait runs timers too): when the stop window shows, what a
// test then does.
class StopWindowWatch {
public:
    explicit StopWindowWatch(std::function<void(TfrmStop&)> onShown = {}) : FOnShown(std::move(onShown)) {
        FTimer->SetInterval(20);
        FTimer->SetOnTimer([this](TObject*) { Look(); });
    }
    std::optional<Clock::time_point> ShownAt;

private:
    void Look() {
        TfrmStop* form = ShownStopWindow();
        if (!form || ShownAt)
            return;
        ShownAt = Clock::now();
        if (FOnShown)
            FOnShown(*form);
    }
    std::function<void(TfrmStop&)> FOnShown;
    TUniquePtr<TTimer> FTimer = CreateUnique<TTimer>(nullptr);
};

class StatementThread : public ::testing::Test {
protected:
    void SetUp() override {
        InitializeStopWindow();
        GetSharedDatabase().SetServerName("server1");
        query->ExecuteOnThread = true;
    }
    void TearDown() override {
        // A statement a failed test left running ends before the next test.
        if (query->Busy) {
            BreakFromOutside();
            testkit::RunMessagesUntil([&] { return !query->Busy; }, std::chrono::seconds(10));
        }
        StopWindowFactory = nullptr;
    }
    // Breaks the query's statement through the bridge, as another program would.
    void BreakFromOutside() {
        std::uint16_t server = 0;
        gfConnectServer(server, "server1", "");
        gfBreakServerProcess(server, query->ProcessId);
        gfDisConnectServer(server);
    }
    std::string Value() { return query->Columns(0)->GetAsString(); }

    dbtest::QueryOnDb query;
};

TEST_F(StatementThread, StatementEndingAtOnceShowsNoWindow) {
    StopWindowWatch watch;
    query->SetSQL("SELECT COUNT(*) FROM " + Sixty());
    const auto start = Clock::now();
    EXPECT_EQ(query->Execute(), fsRow);
    EXPECT_LT(Seconds(Clock::now() - start).count(), 1.0);
    EXPECT_EQ(Value(), "60");
    EXPECT_FALSE(watch.ShownAt);
    EXPECT_FALSE(query->Busy);
    EXPECT_EQ(query->StopForm, nullptr);

    // The error of a failed statement is the bridge's, raised on the main thread.
    const std::string keyed = dbtest::NewTable("K INTEGER NOT NULL PRIMARY KEY");
    dbtest::Exec("INSERT INTO " + keyed + " (K) VALUES (1)");
    query->SetSQL("INSERT INTO " + keyed + " (K) VALUES (1)");
    EXPECT_EQ(testkit::ErrorCode([&] { query->Execute(); }), 805);
    EXPECT_FALSE(query->Busy);
    query->Rollback();
}

TEST_F(StatementThread, LongStatementShowsTheWindowAfterFourSecondsUntilItEnds) {
    TimedStatement statement = StatementOfAbout(Seconds(9));
    std::string caption, stopCaption, stopHint;
    int width = 0, height = 0;
    std::optional<StopWindowWatch> watch;
    Seconds wall{}, cpu{};
    // A machine whose load fell since the measure runs the statement sooner:
    // then it runs again with as many more rows as it lacked.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0)
            statement = StatementOfRows(static_cast<int>(statement.Rows * std::max(2.0, 9 / wall.count())));
        watch.emplace([&](TfrmStop& form) {
            caption = form.Caption();
            width = form.ClientWidth();
            height = form.ClientHeight();
            stopCaption = form.btnStop->Caption();
            stopHint = form.btnStop->Hint();
            if (const char* dir = std::getenv("KEL_SCREENSHOT_DIR"))
                form.GetFormImage()->SaveToFile(std::string(dir) + "/stop.png");
        });
        query->SetSQL(statement.Sql);
        const auto start = Clock::now();
        const auto cpuBefore = testkit::ThreadCpuTime();
        EXPECT_EQ(query->Execute(), fsRow);
        wall = Clock::now() - start;
        cpu = testkit::ThreadCpuTime() - cpuBefore;
        if (wall.count() > 4.5) {
            ASSERT_TRUE(watch->ShownAt);
            const double shown = Seconds(*watch->ShownAt - start).count();
            EXPECT_GE(shown, 3.95);
            // The first tick, late by what a loaded machine adds to a timer.
            EXPECT_LE(shown, 6.0);
            break;
        }
    }

    EXPECT_EQ(Value(), std::to_string(statement.Count)) << "the rows are fetched after the end";
    ASSERT_GT(wall.count(), 4.5) << "the statement ended too early for the window";
    EXPECT_EQ(caption, "Server process");
    EXPECT_EQ(width, 254);
    EXPECT_EQ(height, 121);
    EXPECT_EQ(stopCaption, "STOP");
    EXPECT_EQ(stopHint, "Přerušení") << "the kind's hint over the designed one";
    EXPECT_EQ(ShownStopWindow(), nullptr) << "the end closed the window";
    EXPECT_EQ(query->StopForm, nullptr);
    EXPECT_FALSE(query->Busy);
    EXPECT_LT(cpu.count(), wall.count() / 10) << "the main thread waits without spinning: " << cpu.count() << " s of "
                                              << wall.count() << " s";
}

TEST_F(StatementThread, StopBreaksTheStatementAndTheQueryRunsTheNextOne) {
    int duringRun = 0;
    Clock::time_point stoppedAt;
    StopWindowWatch watch([&](TfrmStop& form) {
        duringRun = testkit::ErrorCode([&] { query->Execute(); });
        stoppedAt = Clock::now();
        ClickStop(form);
    });
    query->SetSQL(EndlessStatement());
    std::string text;
    const int code = testkit::ErrorCode([&] {
        try {
            query->Execute();
        } catch (const EKel& e) {
            text = e.Entries.empty() ? std::string() : e.Entries.back().Text;
            throw;
        }
    });
    EXPECT_EQ(code, 1311);
    EXPECT_EQ(text, "Proces na serveru byl násilně ukončen!");
    EXPECT_EQ(duringRun, 20062) << "a second statement while the first runs";
    EXPECT_EQ(ShownStopWindow(), nullptr);

    // Busy until the thread's hand-over, which comes within a second.
    EXPECT_TRUE(query->Busy);
    EXPECT_EQ(testkit::ErrorCode([&] { query->Execute(); }), 20062);
    ASSERT_TRUE(testkit::RunMessagesUntil([&] { return !query->Busy; }, std::chrono::seconds(5)));
    EXPECT_LT(Seconds(Clock::now() - stoppedAt).count(), 1.0);
    EXPECT_NE(query->ThreadResult, 0) << "the broken statement's error";
    EXPECT_NE(query->ServerHandle, 0) << "kept for a later STOP";

    query->SetSQL("SELECT COUNT(*) FROM " + Sixty());
    EXPECT_EQ(query->Execute(), fsRow);
    EXPECT_EQ(Value(), "60");
    EXPECT_EQ(query->ServerHandle, 0) << "let go after the next statement";
}

TEST_F(StatementThread, StopWithoutAServerNameRaises20063) {
    GetSharedDatabase().SetServerName("");
    StopWindowWatch watch([](TfrmStop& form) { ClickStop(form); });
    query->SetSQL(EndlessStatement());
    EXPECT_EQ(testkit::ErrorCode([&] { query->Execute(); }), 20063);
    EXPECT_EQ(ShownStopWindow(), nullptr) << "the window went all the same";
    EXPECT_EQ(query->StopForm, nullptr);
    EXPECT_TRUE(query->Busy) << "the statement still runs";
    BreakFromOutside();
    ASSERT_TRUE(testkit::RunMessagesUntil([&] { return !query->Busy; }, std::chrono::seconds(5)));
    query->SetSQL("SELECT COUNT(*) FROM " + Sixty());
    EXPECT_EQ(query->Execute(), fsRow);
}

}  // namespace
