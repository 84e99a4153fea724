// The program restarting itself: a probe program restarts for real and the
// test reads what its successor received.

#include "ChildProcess.h"
#include "FirebirdTestDb.h"
#include "SqliteTestDb.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

namespace {

namespace fs = std::filesystem;

struct ProbeResult {
    testkit::ProgramRun Run;
    std::vector<std::string> SuccessorLines;  // empty when no successor reported
};

// The engine the probe runs on: its switch, and a fresh database of the
// name KELRS with a second one JINA beside it.
class ProbeEngine {
public:
    explicit ProbeEngine(bool firebird) : firebird_(firebird) {
        if (firebird) {
            fb_ = std::make_unique<testkit::FirebirdTestDb>("KELRS");
        } else {
            sqlite_ = std::make_unique<testkit::SqliteTestDb>("KELRS");
            sqlite_->AddDatabase("JINA");
        }
    }
    std::string Switch() const { return firebird_ ? "-FIREBIRD" : "-GUPTA"; }
    std::string Name() const { return firebird_ ? fb_->Name() : sqlite_->Name(); }
    std::string Folder() const { return firebird_ ? fb_->Folder().string() : std::string(); }

private:
    bool firebird_;
    std::unique_ptr<testkit::SqliteTestDb> sqlite_;
    std::unique_ptr<testkit::FirebirdTestDb> fb_;
};

// Runs the probe (from its folder, or a copy of it in a folder of its own)
// and waits for its successor's report.
ProbeResult RunProbe(const ProbeEngine& engine, const std::string& mode, const std::string& target, bool copied) {
    testkit::TempDir work;
    const fs::path report = work.File("successor.txt");
    fs::path probe = KEL_RESTART_PROBE;
    if (copied) {
        fs::copy_file(probe, work.File("kel_restart_probe"));
        probe = work.File("kel_restart_probe");
    }
    testkit::ProgramOptions options;
    options.Arguments = {engine.Switch()};
    // The current folder holds the client and the bridges, also for a copy.
    options.WorkingDir = testkit::BinDir();
    options.Env = {{"KEL_RESTART_REPORT", report.string()},
                   {"KEL_RESTART_MODE", mode},
                   {"KEL_RESTART_DB", engine.Name()},
                   {"KEL_RESTART_DBDIR", engine.Folder()},
                   {"KEL_RESTART_TO", target},
                   {"LD_LIBRARY_PATH", testkit::BinDir().string()}};
    ProbeResult result;
    result.Run = testkit::RunProgram(probe, options);
    // The successor shares the probe's output, so it has mostly ended by now.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(mode == "unstartable" ? 1 : 15);
    while (!fs::exists(report) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (fs::exists(report)) {
        const std::string text = testkit::ReadFile(report);
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = text.find('\n', at);
            result.SuccessorLines.push_back(text.substr(at, end - at));
            at = end + 1;
        }
    }
    return result;
}

class Restart : public ::testing::TestWithParam<bool> {};

TEST_P(Restart, TheSuccessorGetsTheSwitchesAndTheFirstArgument) {
    const ProbeEngine engine(GetParam());
    struct Case {
        const char* Mode;
        std::string Target;
        std::string DatabaseArgument;
    } const cases[] = {
        {"current", "", "<-database=KELRS>"},
        {"named", "JINA", "<-database=JINA>"},
        // One argument whatever it holds: no shell, no splitting.
        {"named", "MY DB; rm -rf x", "<-database=MY DB; rm -rf x>"},
    };
    for (const Case& c : cases) {
        const ProbeResult r = RunProbe(engine, c.Mode, c.Target, false);
        EXPECT_EQ(r.Run.ExitCode, 0) << c.Mode << r.Run.Err;
        // Every cursor is closed (the query is refused as a closed cursor),
        // the run is asked to end, and its shut-down raises no database errors.
        EXPECT_EQ(r.Run.Out, "code=0 terminated=1 suppressed=1 query=1003\n") << c.Target;
        const std::vector<std::string> expected{"<-applmt=1879>", c.DatabaseArgument, "<" + engine.Switch() + ">",
                                                testkit::BinDir().string()};
        EXPECT_EQ(r.SuccessorLines, expected) << c.Target;
    }
}

TEST_P(Restart, AProgramThatCannotStartKeepsThisRunGoing) {
    const ProbeEngine engine(GetParam());
    const ProbeResult r = RunProbe(engine, "unstartable", "", true);
    EXPECT_EQ(r.Run.ExitCode, 0) << r.Run.Err;
    // The run is not asked to end, keeps raising its database errors, and
    // its query runs again and fetches its row.
    EXPECT_EQ(r.Run.Out, "code=21318 terminated=0 suppressed=0 query=1\n");
    EXPECT_TRUE(r.SuccessorLines.empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, Restart, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& row) {
                             return row.param ? "FirebirdEmbedded" : "SqlBase";
                         });

}  // namespace
