// Two programs announcing at once into one change file lose nothing.

#include "StoreFixture.h"

#include "ChildProcess.h"
#include "TempDir.h"
#include "cFPch.h"
#include "cGuptaDb.h"
#include "cKelDb.h"
#include "cQueryG.h"
#include "uAppStart.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <thread>

namespace cfgtest {
namespace {

// Notices sent by each program, so the file must end up with 400 records.
constexpr int kNotices = 200;
// Environment names through which RunChild hands the folder and the tag to the child test.
constexpr const char* kFolder = "KEL_PCH_FOLDER";
constexpr const char* kTag = "KEL_PCH_TAG";

// Starts this same test program again, limited to the child test, and waits for it to end. The
// test is marked DISABLED to keep it out of normal runs, so the second argument is needed.
testkit::ProgramRun RunChild(const std::string& folder, int tag) {
    testkit::ProgramOptions options;
    options.Arguments = {"--gtest_filter=ChangeFileChild.DISABLED_Run", "--gtest_also_run_disabled_tests"};
    options.Env = testkit::ChildEnvironment();
    options.Env[kFolder] = folder;
    options.Env[kTag] = std::to_string(tag);
    options.WorkingDir = testkit::BinDir();
    options.TimeoutSeconds = 120;
    return testkit::RunProgram(std::filesystem::read_symlink("/proc/self/exe"), options);
}

void PrepareTables() {
    testkit::CreateSystemTables({"CFDX", "CFDXGRID", "CFLONGDX", "CFPT", "CFDF", "CFLOCK", "SEWS", "LUMOXSYS"}, true);
    testkit::Exec("INSERT INTO LUMOXSYS (CSKPDB) VALUES ('1')");
}

// Stores the folder in the database, drops its own configuration and lets two children announce at
// once, each reading the folder from there.
TEST(ChangeFileTwoPrograms, EveryNoticeOfBothStaysWhole) {
    testkit::DropConfig();
    PrepareTables();
    testkit::TempDir folder;
    const std::string shared = folder.Path().string() + "/";
    testkit::FreshConfig().Param(&IDG426, 0, "", -1, "", "").SetAsString(shared);
    testkit::DropConfig();

    testkit::ProgramRun first, second;
    // One child runs from a thread and the other from here, so they overlap. The results are
    // checked only after the join.
    std::thread other([&] { first = RunChild(shared, 1); });
    second = RunChild(shared, 2);
    other.join();
    ASSERT_EQ(first.ExitCode, 0) << first.Out << first.Err;
    ASSERT_EQ(second.ExitCode, 0) << second.Out << second.Err;

    const std::string bytes =
        testkit::ReadFile(folder.File(GetSharedDatabase().GetSqlDatabase() + ".PCH"));
    // Records older than a minute are purged, so the size is right only if both children finish
    // within that time.
    ASSERT_EQ(bytes.size(), 2u * kNotices * kPchRecordSize);
    // Pairs of tag and running number; a record lost or written twice would leave fewer than 400
    // different pairs.
    std::set<std::pair<int, int>> seen;
    std::set<std::uint32_t> senders;
    for (std::size_t at = 0; at < bytes.size(); at += kPchRecordSize) {
        TPchRecord record{};
        std::memcpy(record.data(), bytes.data() + at, kPchRecordSize);
        ASSERT_EQ(TFPch::KindNameOf(record), "pchAK") << "record " << at / kPchRecordSize;
        const std::span<const std::uint8_t> payload(record.data() + kPchPayloadAt, 32);
        seen.emplace(GetPchWord(payload, 12), GetPchWord(payload, 16));
        senders.insert(TFPch::SenderOf(record));
    }
    EXPECT_EQ(seen.size(), 2u * kNotices) << "each program's every notice, once";
    // The set is ordered by tag first, so its two ends show the lowest and the highest tag.
    EXPECT_EQ(seen.begin()->first, 1);
    EXPECT_EQ(seen.rbegin()->first, 2);
    EXPECT_EQ(senders.size(), 2u);
}

// What one program does; run only as a child of the test above.
TEST(ChangeFileChild, DISABLED_Run) {
    // Stops a direct run outside the parent test before it touches any configuration.
    ASSERT_TRUE(testkit::IsConfigChild());
    const std::string folder = std::getenv(kFolder) ? std::getenv(kFolder) : "";
    const int tag = std::getenv(kTag) ? std::atoi(std::getenv(kTag)) : 0;
    ASSERT_FALSE(folder.empty());
    const std::int8_t level = AppStart().GetLevel();
    AppStart().SetLevel(8);
    TConfig& config = testkit::FreshConfig();
    // Confirms that the folder stored by the parent is what this program reads, before any notice
    // depends on it.
    ASSERT_EQ(config.Param(&IDG426, 0, "", -1, "", "").GetAsString(), folder);
    for (int i = 0; i < kNotices; ++i) {
        auto record = PchPayload(pchAK);
        // Both words are written anew in each round, since a notice can clear the record.
        PutPchWord(record, 12, tag);
        PutPchWord(record, 16, i);
        config.NotifyChange(pchAK);
    }
    ASSERT_TRUE(config.GetChangeFile().Active());
    AppStart().SetLevel(level);
    testkit::DropConfig();
}

}  // namespace
}  // namespace cfgtest
