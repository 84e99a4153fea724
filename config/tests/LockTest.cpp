// Two workstations on one database: the lock row of CFLOCK serialises their
// writes, and their workstation numbers are taken under it.

#include "StoreFixture.h"

#include "ChildProcess.h"
#include "TempDir.h"
#include "cQueryG.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace cfgtest {
namespace {

// The twelve letters stand for IDM, WS, UZ, SB, DE, RR, RD, OP, RA, RS, TPDK and UN in that order;
// A switches a part on, N leaves it out.
constexpr TCfgScopeFlags NoParts = Flags("NNNNNNNNNNNN");
constexpr TCfgScopeFlags ModuleOnly = Flags("ANNNNNNNNNNN");
// The three flag sets are the permitted parts, the always-keyed parts and the default pattern.
// Here the module alone is permitted and keyed.
const TCfgScopeDesc CounterScope{'A', &ModuleOnly, &NoParts, &ModuleOnly, 9401};
const TIDG Counter9401{.Id = 9401, .Scope = &CounterScope, .DefaultValue = CfgDefInt(0), .DataType = cfgInteger};
const TCfgScopeDesc TextScope{'A', &ModuleOnly, &NoParts, &ModuleOnly, 9402};
const TIDG Text9402{.Id = 9402, .Scope = &TextScope, .DefaultValue = CfgDefText(""), .DataType = cfgString};

// Rounds per child: two children take the counter from 0 to 30 and add 30 workstations.
constexpr int Rounds = 15;
constexpr const char* kRole = "KEL_CFG_ROLE";
constexpr const char* kTag = "KEL_CFG_TAG";

// The using declarations make RegisterWorkstation callable from a test and inherit the
// constructors, so that Create can build the probe.
class ConfigProbe : public TConfig {
public:
    using TConfig::RegisterWorkstation;
    using TConfig::TConfig;
};

// The counter as the database holds it now, past every cache.
int StoredCounter() {
    // A counter without a row reads as 0, so the first increment writes 1.
    const std::string text = testkit::Column0("SELECT DX FROM CFDX WHERE IDG=9401");
    return text.empty() ? 0 : std::stoi(text);
}

// Starts this same test binary again through /proc/self/exe, so the child is a real second
// process. Role and tag travel in its environment, and its exit code tells whether its own
// expectations held.
testkit::ProgramRun RunChild(const std::string& role, const char* tag, int timeoutSeconds = 90) {
    testkit::ProgramOptions options;
    // The filter leaves one test to run; being DISABLED_, it is skipped without the second option.
    options.Arguments = {"--gtest_filter=LockChild.DISABLED_Run", "--gtest_also_run_disabled_tests"};
    options.Env = testkit::ChildEnvironment();
    options.Env[kRole] = role;
    options.Env[kTag] = tag;
    options.WorkingDir = testkit::BinDir();
    options.TimeoutSeconds = timeoutSeconds;
    return testkit::RunProgram(std::filesystem::read_symlink("/proc/self/exe"), options);
}

// The two children run at the same time; each answers its run.
std::pair<testkit::ProgramRun, testkit::ProgramRun> RunTwoChildren(const std::string& role) {
    testkit::ProgramRun first, second;
    std::thread other([&] { first = RunChild(role, "A"); });
    second = RunChild(role, "B");
    // The thread writes first, so it must have ended before the pair is built.
    other.join();
    return {first, second};
}

class TwoWorkstations : public ::testing::Test {
protected:
    void SetUp() override {
        testkit::DropConfig();
        testkit::CreateSystemTables({"CFDX", "CFDXGRID", "CFLONGDX", "CFPT", "CFDF", "CFLOCK", "SEWS"}, true);
    }
};

TEST_F(TwoWorkstations, LockRowSerialisesTheirWrites) {
    const auto [a, b] = RunTwoChildren("counter");
    EXPECT_EQ(a.ExitCode, 0) << a.Out << a.Err;
    EXPECT_EQ(b.ExitCode, 0) << b.Out << b.Err;
    // Every increment read the value the other had committed.
    EXPECT_EQ(StoredCounter(), 2 * Rounds);
    EXPECT_EQ(testkit::Column0("SELECT LOCK FROM CFLOCK"), "0");
}

TEST_F(TwoWorkstations, NeverShareAWorkstationNumber) {
    const auto [a, b] = RunTwoChildren("register");
    EXPECT_EQ(a.ExitCode, 0) << a.Out << a.Err;
    EXPECT_EQ(b.ExitCode, 0) << b.Out << b.Err;
    EXPECT_EQ(testkit::Column0("SELECT COUNT(*) FROM SEWS"), std::to_string(2 + 2 * Rounds));
    EXPECT_EQ(testkit::Column0("SELECT COUNT(DISTINCT IDWS) FROM SEWS"), std::to_string(2 + 2 * Rounds));
    // Two numbers are taken besides the children's 30. Count, distinct count and maximum all being
    // 32 rules out a shared number and a gap.
    EXPECT_EQ(testkit::Column0("SELECT MAX(IDWS) FROM SEWS"), std::to_string(2 + 2 * Rounds));
}

// The integer 5 is stored, then the text is refused. If that failure left the lock row taken, the
// child could not finish its own write.
TEST_F(TwoWorkstations, RefusedWriteLeavesTheLockRowFree) {
    RefuseNewValues();
    TConfig& config = testkit::FreshConfig();
    config.Param(&Counter9401, 1, "", -1, "", "").SetAsInteger(5);
    const Raised refused = RaisedBy([&] { config.Param(&Text9402, 1, "", -1, "", "").SetAsString("refused"); });
    EXPECT_NE(refused.Code, 0);
    // This workstation stays connected while the other one writes.
    const testkit::ProgramRun other = RunChild("once", "C", 30);
    EXPECT_EQ(other.ExitCode, 0) << other.Out << other.Err;
    // The 5 written here plus the child's single increment.
    EXPECT_EQ(StoredCounter(), 6);
    EXPECT_EQ(testkit::Column0("SELECT COUNT(*) FROM CFDX WHERE IDG=9402"), "0");
    testkit::DropConfig();
}

// What one child does; run only as a child of the tests above.
TEST(LockChild, DISABLED_Run) {
    ASSERT_TRUE(testkit::IsConfigChild());
    // getenv gives null for an unset variable, which std::string must not be built from; an empty
    // role ends in the failure below.
    const std::string role = std::getenv(kRole) ? std::getenv(kRole) : "";
    const std::string tag = std::getenv(kTag) ? std::getenv(kTag) : "";
    if (role == "counter") {
        TConfig& config = testkit::FreshConfig();
        for (int i = 0; i < Rounds; ++i) {
            // Read and write under the lock row, as one transaction.
            config.Lock();
            const int stored = StoredCounter();
            // The pause widens the gap between read and write, so without the lock both children
            // would read the same value and one increment would be lost.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            config.Param(&Counter9401, 1, "", -1, "", "").SetAsInteger(stored + 1);
        }
    } else if (role == "once") {
        TConfig& config = testkit::FreshConfig();
        config.Param(&Counter9401, 1, "", -1, "", "").SetAsInteger(StoredCounter() + 1);
    } else if (role == "register") {
        testkit::DropConfig();
        auto* probe = Create<ConfigProbe>(nullptr);
        for (int i = 0; i < Rounds; ++i) {
            // The tag keeps the names of the two children apart: WSA0 to WSA14 and WSB0 to WSB14.
            const int id = probe->RegisterWorkstation("WS" + tag + std::to_string(i));
            EXPECT_GT(id, 2);
        }
    } else {
        FAIL() << "no role";
    }
}

}  // namespace
}  // namespace cfgtest
