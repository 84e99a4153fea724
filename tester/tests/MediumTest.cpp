// The tester's files on the medium: what it creates and copies is written
// out before it reports success, what it compares and reads back comes from
// the medium and not from the system's cache, and a creation that cannot
// finish leaves nothing behind.
#include "Conversions.h"
#include "DiskImage.h"
#include "FormatSettings.h"
#include "ScopedEnv.h"
#include "SysExceptions.h"
#include "TempDir.h"
#include "WinVolume.h"
#include "uTester.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

namespace {

namespace fs = std::filesystem;

// The two ways past the cache: direct transfers where the file system takes
// them, and reads through the cache with the file's pages written back and
// dropped around each (the way of file systems without direct transfers).
struct MediumPath {
    const char* Name;
    std::optional<std::string> DirectIo;  // the KEL_DIRECT_IO setting
};

void PrintTo(const MediumPath& path, std::ostream* out) { *out << path.Name; }

const MediumPath mediumPaths[] = {{"Direct", std::nullopt}, {"DropPages", "0"}};

std::string PathName(const ::testing::TestParamInfo<MediumPath>& info) { return info.param.Name; }

TTestEvents Quiet() { return {}; }

std::string Zeros(std::size_t size) { return std::string(size, '\0'); }

// On a file system of its own, whose bytes the test changes behind the cache.
template <class Base>
class OnLoopImage : public Base {
protected:
    void SetUp() override {
        if (!image.Available())
            GTEST_SKIP() << "no loop-mounted file system here (" << image.Reason()
                         << "); the plain-folder tests still cover the drop of cached pages";
        folder = image.MountPoint() / "KELTest";
    }
    TTestFolder Folder() const { return TTestFolder(folder.string()); }
    fs::path TestFile() const { return folder / TestFileName; }
    fs::path CopyFile() const { return folder / CopyFileName; }

    // 1 KiB of the copy across a page boundary zeroed, as a failing sector
    // would lose it, while the cache still holds the copy whole.
    void DamageTheCopyBehindTheCache() {
        const std::string copy = testkit::ReadFile(CopyFile());
        image.OverwriteOnMedium(CopyFile(), 1048576 + 4096 - 512, Zeros(1024));
        ASSERT_EQ(testkit::ReadFile(CopyFile()), copy) << "the damage must lie behind the cache";
    }

    testkit::LoopImage image{64};
    fs::path folder;
};

class LoopMediumTest : public OnLoopImage<::testing::TestWithParam<MediumPath>> {
protected:
    testkit::ScopedEnv directIo{"KEL_DIRECT_IO", GetParam().DirectIo};
};

TEST_P(LoopMediumTest, CompareFindsBytesDamagedBehindTheCache) {
    ASSERT_EQ(Folder().CreateTestFile(4, Quiet()), TCreateOutcome::Created);
    ASSERT_TRUE(Folder().CopyTestFile().Copied);
    DamageTheCopyBehindTheCache();

    const TTestResult result = Folder().CompareTestFiles(1, Quiet());
    EXPECT_EQ(result.Line, "T1\t\tnalezeno rozdílů - 1024.");
    EXPECT_FALSE(result.Passed);
}

TEST_P(LoopMediumTest, WriteTestFindsAPatternByteDamagedBehindTheCache) {
    ASSERT_EQ(Folder().CreateTestFile(4, Quiet()), TCreateOutcome::Created);
    const std::string before = testkit::ReadFile(TestFile());
    TTestEvents events;
    std::string damaged;
    // Between the writes and the read back, one written byte is lost on the
    // medium while the cache keeps the pattern.
    events.Pump = [&] {
        const std::string written = testkit::ReadFile(TestFile());
        std::size_t first = 0;
        while (first < written.size() && written[first] == before[first])
            ++first;
        ASSERT_LT(first, written.size()) << "the patterns are written";
        image.OverwriteOnMedium(TestFile(), first, Zeros(1));
        damaged = testkit::ReadFile(TestFile());
        EXPECT_EQ(damaged, written) << "the damage must lie behind the cache";
    };
    TRandom random;
    const TTestResult result = Folder().WriteTest(1, random, events);
    ASSERT_FALSE(damaged.empty());
    EXPECT_EQ(result.Line, "T1\t\tnalezeno rozdílů - 1.");
    EXPECT_FALSE(result.Passed);
}

TEST_P(LoopMediumTest, CreatedAndCopiedBytesAreOnTheMediumWhenReported) {
    ASSERT_EQ(Folder().CreateTestFile(4, Quiet()), TCreateOutcome::Created);
    const std::string test = testkit::ReadFile(TestFile());
    EXPECT_TRUE(image.ReadFromMedium(TestFile(), 0, test.size()) == test) << "the test file is still in the cache";
    ASSERT_TRUE(Folder().CopyTestFile().Copied);
    EXPECT_TRUE(image.ReadFromMedium(CopyFile(), 0, test.size()) == test) << "the copy is still in the cache";
}

// Pages that another program has mapped stay in the cache whatever the
// tester asks: the compare then reads past them directly.
using PinnedPagesTest = OnLoopImage<::testing::Test>;

TEST_F(PinnedPagesTest, CompareReadsPastPagesTheCacheCannotLetGo) {
    ASSERT_EQ(Folder().CreateTestFile(4, Quiet()), TCreateOutcome::Created);
    ASSERT_TRUE(Folder().CopyTestFile().Copied);
    DamageTheCopyBehindTheCache();
    const testkit::CachePin pin(CopyFile());
    testkit::DropFromCache(CopyFile());
    ASSERT_EQ(testkit::CachedBytes(CopyFile()), 4 * BytesPerMB) << "the pin must hold the pages";

    EXPECT_EQ(Folder().CompareTestFiles(1, Quiet()).Line, "T1\t\tnalezeno rozdílů - 1024.");
}

TEST(FullDiskTest, ASizeBeyondTheFreeSpaceIsRefusedBeforeWriting) {
    testkit::LoopImage image(64);
    if (!image.Available())
        GTEST_SKIP() << "no loop-mounted file system here (" << image.Reason()
                     << "); UnfinishedCreationTest still refuses a size beyond a plain folder's free space";
    const fs::path folder = image.MountPoint() / "KELTest";
    TTestFolder files(folder.string());
    ASSERT_EQ(files.CreateTestFile(8, Quiet()), TCreateOutcome::Created);
    std::uint64_t available = 0, total = 0, totalFree = 0;
    ASSERT_TRUE(GetDiskFreeSpaceEx(folder.string(), available, total, totalFree));
    const int room = static_cast<int>((available + 8 * BytesPerMB) / BytesPerMB);
    // The old file's room counts: a new file up to free space plus it fits.
    ASSERT_EQ(files.CreateTestFile(room - 2, Quiet()), TCreateOutcome::Created) << room;
    EXPECT_EQ(fs::file_size(folder / TestFileName), std::uint64_t(room - 2) * BytesPerMB);

    ASSERT_EQ(files.CreateTestFile(8, Quiet()), TCreateOutcome::Created);
    const std::string kept = testkit::ReadFile(folder / TestFileName);
    TFormatSettingsSaver saver;
    try {
        files.CreateTestFile(room + 10, Quiet());
        ADD_FAILURE() << "a file beyond the free space was made";
    } catch (const EInOutError& e) {
        const std::string text = "Soubor o velikosti " + IntToStr(room + 10) + " MB se do složky " + folder.string() +
                                 " nevejde: volné místo je jen ";
        ASSERT_EQ(e.Message.substr(0, text.size()), text) << e.Message;
        const std::string shown = e.Message.substr(text.size(), e.Message.find(" MB", text.size()) - text.size());
        EXPECT_NEAR(StrToFloat(shown), static_cast<double>(available + 8 * BytesPerMB) / BytesPerMB, 1.0) << e.Message;
        EXPECT_EQ(e.Message.substr(text.size() + shown.size()), " MB (i s místem dosavadního testovacího souboru).");
    }
    EXPECT_TRUE(testkit::ReadFile(folder / TestFileName) == kept) << "a refused size leaves the old test file whole";
}

INSTANTIATE_TEST_SUITE_P(Tester, LoopMediumTest, ::testing::ValuesIn(mediumPaths), PathName);

// On a plain folder of the machine's disk.
template <class Base>
class PlainFolder : public Base {
protected:
    void SetUp() override {
        if (GetDriveType(dir.Path().string()) == DRIVE_RAMDISK)
            GTEST_SKIP() << "the temporary folder is in memory, where the cache is the medium";
    }
    TTestFolder Folder() const { return TTestFolder(dir.Path().string()); }
    fs::path TestFile() const { return dir.File(TestFileName); }
    fs::path CopyFile() const { return dir.File(CopyFileName); }

    testkit::TempDir dir;
};

class FolderMediumTest : public PlainFolder<::testing::TestWithParam<MediumPath>> {
protected:
    testkit::ScopedEnv directIo{"KEL_DIRECT_IO", GetParam().DirectIo};
};

TEST_P(FolderMediumTest, CreatedAndCopiedFilesLeaveNothingInTheCache) {
    // A dirty page cannot be dropped: none left means all was written out.
    ASSERT_EQ(Folder().CreateTestFile(4, Quiet()), TCreateOutcome::Created);
    EXPECT_EQ(testkit::CachedBytes(TestFile()), 0u);
    testkit::ReadFile(TestFile());  // the copy's source in the cache does not matter
    ASSERT_TRUE(Folder().CopyTestFile().Copied);
    EXPECT_EQ(testkit::CachedBytes(CopyFile()), 0u);
    EXPECT_EQ(testkit::ReadFile(CopyFile()), testkit::ReadFile(TestFile()));
}

// The compare streams both files: the cache lets go of all it held of them
// first, so what the read-ahead brings comes from the medium, and the pages
// behind the compare go as it moves on.
TEST_P(FolderMediumTest, CompareLetsGoOfThePagesBehindIt) {
    ASSERT_EQ(Folder().CreateTestFile(6, Quiet()), TCreateOutcome::Created);
    ASSERT_TRUE(Folder().CopyTestFile().Copied);
    testkit::ReadFile(TestFile());
    testkit::ReadFile(CopyFile());
    ASSERT_GT(testkit::CachedBytes(CopyFile()), 0u);
    TTestEvents events;
    std::uint64_t done = 0;
    std::uint64_t cachedAtStart = 0;
    events.Pump = [&] {
        done += BytesPerMB;
        if (done == BytesPerMB)
            cachedAtStart = testkit::CachedBytes(TestFile(), 4 * BytesPerMB, 2 * BytesPerMB) +
                            testkit::CachedBytes(CopyFile(), 4 * BytesPerMB, 2 * BytesPerMB);
        // A large page reaches up to 2 MB back over the last read.
        const std::uint64_t behind = done - std::min<std::uint64_t>(done, 2 * BytesPerMB);
        EXPECT_EQ(testkit::CachedBytes(TestFile(), 0, behind), 0u) << "after " << done;
        EXPECT_EQ(testkit::CachedBytes(CopyFile(), 0, behind), 0u) << "after " << done;
    };
    EXPECT_EQ(Folder().CompareTestFiles(1, events).Line, "T1\t\tOK.");
    EXPECT_EQ(done, 6 * BytesPerMB);
    EXPECT_EQ(cachedAtStart, 0u) << "the end of the files, far ahead of the read, was let go at the start";
    EXPECT_EQ(testkit::CachedBytes(TestFile()), 0u);
    EXPECT_EQ(testkit::CachedBytes(CopyFile()), 0u);
}

INSTANTIATE_TEST_SUITE_P(Tester, FolderMediumTest, ::testing::ValuesIn(mediumPaths), PathName);

class DropPagesTest : public PlainFolder<::testing::Test> {
protected:
    testkit::ScopedEnv directIo{"KEL_DIRECT_IO", "0"};
};

TEST_F(DropPagesTest, WriteTestReadsThePatternsBackPastTheCache) {
    ASSERT_EQ(Folder().CreateTestFile(2, Quiet()), TCreateOutcome::Created);
    TTestEvents events;
    std::uint64_t cachedBetween = 0;
    events.Pump = [&] { cachedBetween = testkit::CachedBytes(TestFile()); };
    TRandom random;
    EXPECT_EQ(Folder().WriteTest(1, random, events).Line, "T1\t\tOK.");
    EXPECT_GT(cachedBetween, 0u) << "the writes went through the cache";
    EXPECT_EQ(testkit::CachedBytes(TestFile()), 0u) << "the read back let them go";
}

class UnfinishedCreationTest : public ::testing::Test {
protected:
    TTestFolder Folder() const { return TTestFolder(dir.Path().string()); }
    fs::path TestFile() const { return dir.File(TestFileName); }
    testkit::TempDir dir;
};

TEST_F(UnfinishedCreationTest, AFailedWriteRemovesWhatItWrote) {
    testkit::WriteFile(TestFile(), "an older test file");
    try {
        testkit::FileSizeLimit full(3 * 1048576);  // the disk fills up after 3 MB
        Folder().CreateTestFile(8, Quiet());
        ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
        const std::string text = "Do souboru " + TestFile().string() + " se nepodařilo zapsat: ";
        EXPECT_EQ(e.Message.substr(0, text.size()), text) << e.Message;
    }
    EXPECT_FALSE(fs::exists(TestFile()));
}

TEST_F(UnfinishedCreationTest, ASizeBeyondTheFreeSpaceWritesNothing) {
    std::uint64_t available = 0, total = 0, totalFree = 0;
    ASSERT_TRUE(GetDiskFreeSpaceEx(dir.Path().string(), available, total, totalFree));
    const std::uint64_t freeMB = available / BytesPerMB;
    if (freeMB > 1000000)
        GTEST_SKIP() << "more than a million MB free; the size field cannot exceed it";
    const int MB = static_cast<int>(freeMB) + 1024;
    testkit::WriteFile(TestFile(), "an older test file");
    TFormatSettingsSaver saver;
    try {
        testkit::FileSizeLimit guard(1048576);  // should the refusal fail, the disk stays whole
        Folder().CreateTestFile(MB, Quiet());
        ADD_FAILURE() << "no refusal";
    } catch (const EInOutError& e) {
        const std::string text = "Soubor o velikosti " + IntToStr(MB) + " MB se do složky " + dir.Path().string() +
                                 " nevejde: volné místo je jen ";
        ASSERT_EQ(e.Message.substr(0, text.size()), text) << e.Message;
        // The free space as the display shows it, give or take other writers.
        const std::string shown = e.Message.substr(text.size(), e.Message.find(" MB", text.size()) - text.size());
        EXPECT_NEAR(StrToFloat(shown), static_cast<double>(available) / BytesPerMB, 64.0) << e.Message;
    }
    EXPECT_EQ(testkit::ReadFile(TestFile()), "an older test file");
}

}  // namespace
