// Record pages, integer arrays and page files, without a database.

#include "ChildProcess.h"
#include "KelErrorCode.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "cMOQuery.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using testkit::ErrorCode;
namespace fs = std::filesystem;

// Page files of the test go to a TEMP folder of its own.
class PageFiles : public ::testing::Test {
protected:
    testkit::TempDir temp;
    testkit::ScopedEnv tmpdir{"TMPDIR", temp.Path().string()};

    std::string InTemp(const std::string& name) const { return (temp.Path() / name).string(); }
    int FilesInTemp() const {
        return static_cast<int>(std::distance(fs::directory_iterator(temp.Path()), fs::directory_iterator()));
    }
};

// A store of 10-byte records whose first 4 bytes hold the record number.
void AddNumberedRecords(TMemoryPage& page, int count) {
    for (int i = 0; i < count; ++i) {
        const int record = page.RecordCount;
        char* p = page.NewRecord();
        std::memcpy(p, &record, sizeof record);
    }
}

int NumberAt(const std::string& file, std::int64_t offset) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(offset);
    int value = -1;
    in.read(reinterpret_cast<char*>(&value), sizeof value);
    return in ? value : -1;
}

TEST(IntDymArray, GrowsByHundredItemsAndChecksItsIndexes) {
    TIntDymArray a;
    EXPECT_EQ(a.Capacity(), 0);
    EXPECT_EQ(a.Data(), nullptr);
    EXPECT_EQ(ErrorCode([&] { a.Delete(0); }), 20517);
    for (int i = 0; i < 100; ++i)
        a.Add() = i;
    EXPECT_EQ(a.Capacity(), 100);
    EXPECT_EQ(a.Add(), 0);  // a new item starts at 0
    EXPECT_EQ(a.Capacity(), 200);
    EXPECT_EQ(a.Count(), 101);
    a.Delete(0);
    EXPECT_EQ(a.Items(0), 1);
    EXPECT_EQ(a.Items(98), 99);
    EXPECT_EQ(a.Count(), 100);
    EXPECT_EQ(ErrorCode([&] { a.Items(100); }), 20517);
    EXPECT_EQ(ErrorCode([&] { a.Items(-1); }), 20517);
    a.Clear();
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(a.Capacity(), 0);
}

TEST_F(PageFiles, SlotsNameTheFilesAndComeBackWhenFreed) {
    TIntDymArray rows;
    int slot = -1;
    {
        TMemoryPage first(&rows);
        slot = first.SlotNo;
        EXPECT_EQ(first.FileName, InTemp("A000" + std::string(slot < 10 ? "00" : slot < 100 ? "0" : "") +
                                         std::to_string(slot) + ".TMP"));
        TMemoryPage second(&rows);
        EXPECT_GT(second.SlotNo, slot);
    }
    TMemoryPage again(&rows);
    EXPECT_EQ(again.SlotNo, slot);
    EXPECT_EQ(MakeTmpFileName(0), InTemp("A000000.TMP"));
    EXPECT_EQ(MakeTmpFileName(254), InTemp("A000254.TMP"));
}

TEST_F(PageFiles, RecordsStayInMemoryPagesWithoutAFile) {
    TIntDymArray rows;
    TMemoryPage page(&rows);
    EXPECT_EQ(ErrorCode([&] { page.NewRecord(); }), 20501);
    EXPECT_EQ(ErrorCode([&] { page.Initialize(0); }), 20512);
    page.Initialize(10);
    AddNumberedRecords(page, 250);
    EXPECT_EQ(page.MemoryPageCount(), 3);
    EXPECT_EQ(page.PageSize + 1, 1001);
    EXPECT_EQ(page.FilePageCount, 0);
    EXPECT_EQ(FilesInTemp(), 0);
    EXPECT_EQ(page.RecordAddress(300), nullptr);
    ASSERT_NE(page.RecordAddress(249), nullptr);
    int number = 0;
    std::memcpy(&number, page.RecordAddress(249), sizeof number);
    EXPECT_EQ(number, 249);
    // Record addresses are arithmetic within a page.
    EXPECT_EQ(page.RecordAddress(101) - page.RecordAddress(100), 10);
    // A row below the index's count is the record that the index names.
    rows.Add() = 249;
    std::memcpy(&number, page.RecordAddress(0), sizeof number);
    EXPECT_EQ(number, 249);
}

TEST_F(PageFiles, PagesBeyondTheMemoryPagesGoToTheFile) {
    TIntDymArray rows;
    TMemoryPage page(&rows);
    page.UseFile = true;
    page.Initialize(10);
    AddNumberedRecords(page, 10000);
    EXPECT_EQ(page.FilePageCount, 0);
    ASSERT_TRUE(fs::exists(page.FileName));
    EXPECT_EQ(fs::file_size(page.FileName), 0u);

    AddNumberedRecords(page, 1);  // record 10,000 is the 10,001st
    EXPECT_EQ(page.FilePageCount, 1);
    EXPECT_EQ(page.CurrentFilePage, 100);
    EXPECT_EQ(fs::file_size(page.FileName), 1000u);
    EXPECT_EQ(NumberAt(page.FileName, 0), 0);  // the blank page, nothing written back yet

    AddNumberedRecords(page, 100);  // up to the 10,101st
    EXPECT_EQ(page.FilePageCount, 2);
    EXPECT_EQ(page.CurrentFilePage, 101);
    EXPECT_EQ(NumberAt(page.FileName, 0), 10000);   // file page 0 written back
    EXPECT_EQ(NumberAt(page.FileName, 990), 10099);
    EXPECT_EQ(NumberAt(page.FileName, 1000), 0);    // file page 1 only in the swap buffer

    // Read-only mode writes the swap buffer back; fields then come from the file.
    page.SetReadOnly(true);
    EXPECT_EQ(NumberAt(page.FileName, 1000), 10100);
    page.FieldOffsets[0] = 0;
    page.FieldSizes[0] = 4;
    int size = 0;
    int number = 0;
    std::memcpy(&number, page.FieldAddress(0, 10050, size), sizeof number);
    EXPECT_EQ(number, 10050);
    EXPECT_EQ(size, 4);
    EXPECT_EQ(page.CurrentFilePage, 101);  // no page was loaded
    std::memcpy(&number, page.FieldAddress(0, 42, size), sizeof number);
    EXPECT_EQ(number, 42);

    // Clearing starts the file from empty; the object's end removes it.
    const std::string name = page.FileName;
    page.SetReadOnly(false);
    page.Clear();
    EXPECT_EQ(fs::file_size(name), 0u);
}

TEST_F(PageFiles, ReadOnlyWithoutAFilePageWritesNothing) {
    TIntDymArray rows;
    TMemoryPage page(&rows);
    page.UseFile = true;
    page.Initialize(10);
    AddNumberedRecords(page, 50);
    page.SetReadOnly(true);
    EXPECT_TRUE(page.ReadOnly);
    EXPECT_EQ(fs::file_size(page.FileName), 0u);
}

TEST_F(PageFiles, TheFileGoesWithItsOwner) {
    TIntDymArray rows;
    std::string name;
    {
        TMemoryPage page(&rows);
        page.UseFile = true;
        page.Initialize(10);
        name = page.FileName;
        EXPECT_TRUE(fs::exists(name));
        // A page file is the user's own.
        EXPECT_EQ(fs::status(name).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
    }
    EXPECT_FALSE(fs::exists(name));
    EXPECT_EQ(FilesInTemp(), 0);
}

// A file of the slot's name that belongs to someone else: another process
// holding its page file, or one left by a process that crashed.
TEST_F(PageFiles, AFileOfTheSameNameIsNeitherUsedNorDeleted) {
    TIntDymArray rows;
    auto page = std::make_unique<TMemoryPage>(&rows);
    const std::string foreign = page->FileName;
    testkit::WriteFile(foreign, "someone else's pages");
    page->UseFile = true;
    page->Initialize(10);
    AddNumberedRecords(*page, 10101);
    EXPECT_NE(page->FileName, foreign);
    EXPECT_EQ(fs::path(page->FileName).filename().string().substr(0, 4), "A001");
    page->Initialize(10);  // made again from empty: still its own file
    EXPECT_NE(page->FileName, foreign);
    page.reset();
    EXPECT_EQ(testkit::ReadFile(foreign), "someone else's pages");
    EXPECT_EQ(FilesInTemp(), 1);
}

// Two processes, each holding a page file at once: the second cannot have
// the first one's name and leaves its file alone.
namespace twoprocess {

constexpr char kParentFile[] = "KEL_TEST_PARENT_PAGE_FILE";
constexpr int kRecords = 10101;  // reaches into the page file

// Record i holds i + marker; true when every record reads so.
bool HoldsNumbers(TMemoryPage& page, int marker) {
    page.SetReadOnly(true);
    page.FieldOffsets[0] = 0;
    page.FieldSizes[0] = 4;
    for (int i = 0; i < page.RecordCount; ++i) {
        int size = 0;
        int number = 0;
        std::memcpy(&number, page.FieldAddress(0, i, size), sizeof number);
        if (number != i + marker)
            return false;
    }
    page.SetReadOnly(false);
    return true;
}

void Fill(TMemoryPage& page, int marker) {
    page.UseFile = true;
    page.Initialize(10);
    for (int i = 0; i < kRecords; ++i) {
        const int number = i + marker;
        std::memcpy(page.NewRecord(), &number, sizeof number);
    }
}

TEST_F(PageFiles, TwoProcessesNeverTouchEachOthersFile) {
    TIntDymArray rows;
    TMemoryPage mine(&rows);
    Fill(mine, 1000000);
    mine.SetReadOnly(true);  // the file is complete before the other starts
    mine.SetReadOnly(false);
    const std::string myFile = testkit::ReadFile(mine.FileName);

    testkit::ProgramOptions options;
    options.Arguments = {"--gtest_filter=PageFileChild.DISABLED_HoldsItsOwnFile", "--gtest_also_run_disabled_tests"};
    options.Env = {{kParentFile, mine.FileName}, {"TMPDIR", temp.Path().string()}};
    const testkit::ProgramRun child = testkit::RunProgram(fs::read_symlink("/proc/self/exe"), options);
    ASSERT_EQ(child.ExitCode, 0) << child.Out << child.Err;
    ASSERT_NE(child.Out.find("[  PASSED  ] 1 test"), std::string::npos) << child.Out;

    EXPECT_EQ(testkit::ReadFile(mine.FileName), myFile);
    EXPECT_TRUE(HoldsNumbers(mine, 1000000));
    EXPECT_EQ(FilesInTemp(), 1);  // the other's file went with it
}

TEST(PageFileChild, DISABLED_HoldsItsOwnFile) {
    const char* parentFile = std::getenv(kParentFile);
    ASSERT_NE(parentFile, nullptr);
    const std::string before = testkit::ReadFile(parentFile);
    TIntDymArray rows;
    TMemoryPage mine(&rows);
    EXPECT_EQ(mine.FileName, parentFile);  // the same slot, the same first name
    Fill(mine, 2000000);
    Fill(mine, 2000000);  // made again from empty, as every Initialize does
    EXPECT_NE(mine.FileName, parentFile);
    EXPECT_TRUE(HoldsNumbers(mine, 2000000));
    EXPECT_EQ(testkit::ReadFile(parentFile), before);
}

}  // namespace twoprocess

}  // namespace
