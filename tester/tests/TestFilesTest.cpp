/*
 * Tests TTestFolder, which creates, copies, compares and rewrites a test file in a folder and
 * saves a log there, together with the helpers for folder names, counts, elapsed time, rounding
 * and random bytes. The fixture gives each test its own temporary folder, and its Events() hands
 * the work callbacks that record pumps and progress and can report STOP after a set number of
 * pumps. One test puts its own Pump in place to change the file between the writes and the read
 * back.
 */
#include "DiskImage.h"
#include "FormatSettings.h"
#include "SysExceptions.h"
#include "TempDir.h"
#include "uTester.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <algorithm>
#include <array>

namespace {

namespace fs = std::filesystem;

std::string Bytes(std::size_t size, char fill = 'a') { return std::string(size, fill); }

// A file of the size with nothing written: its blocks cost no disk.
void MakeSparse(const fs::path& path, std::uintmax_t size) {
    // resize_file needs a file that exists, so one byte is written first. The temporary stream
    // closes at the end of the statement, before the size changes.
    std::ofstream(path, std::ios::binary).put('x');
    fs::resize_file(path, size);
}

class TestFolderTest : public ::testing::Test {
protected:
    // Each call builds a new TTestFolder, so no step of a test can lean on what an earlier object
    // remembered.
    TTestFolder Folder() const { return TTestFolder(dir.Path().string()); }
    fs::path TestFile() const { return dir.File(TestFileName); }
    fs::path CopyFile() const { return dir.File(CopyFileName); }

    // Records what the work reports and presses STOP after a number of pumps.
    TTestEvents Events() {
        // The callbacks capture this and count in the fixture's members, so a test that runs
        // several operations has to reset pumps itself.
        TTestEvents events;
        events.Pump = [this] { ++pumps; };
        // A negative stopAfterPumps means STOP is never pressed. With 1, the answer is false
        // before the first pump and true from then on.
        events.Stopped = [this] { return stopAfterPumps >= 0 && pumps >= stopAfterPumps; };
        events.SetProgressMax = [this](int max) { progressMax = max; };
        events.SetProgress = [this](int position) { positions.push_back(position); };
        return events;
    }

    testkit::TempDir dir;
    int pumps = 0;
    int stopAfterPumps = -1;
    // -1 tells "never reported" from a reported maximum of 0.
    int progressMax = -1;
    std::vector<int> positions;
};

TEST_F(TestFolderTest, CreatesRandomBytesWithoutZeros) {
    // Two levels of this path are missing, so the creation has to make both folders before the
    // file.
    TTestFolder folder(dir.File("new/deeper").string());
    EXPECT_EQ(folder.CreateTestFile(3, Events()), TCreateOutcome::Created);
    const std::string data = testkit::ReadFile(dir.File("new/deeper") / TestFileName);
    ASSERT_EQ(data.size(), 3u * 1048576);
    EXPECT_EQ(data.find('\0'), std::string::npos);
    std::array<bool, 256> seen{};
    for (char c : data)
        seen[static_cast<unsigned char>(c)] = true;
    // 3 MB hold about 12,000 bytes for each of the 255 values, so a missing value means a wrong
    // range and not bad luck.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 255) << "every value 1..255 appears";
    EXPECT_NE(data.substr(0, 1024), data.substr(1024, 1024)) << "each block has its own bytes";
    EXPECT_EQ(progressMax, 3);
    EXPECT_GE(pumps, 3) << "the window gets its input during the work";
    ASSERT_FALSE(positions.empty());
    EXPECT_EQ(positions.front(), 0);
    EXPECT_EQ(positions.back(), 0) << "the bar goes back to 0 at the end";
}

TEST_F(TestFolderTest, SizeZeroOrNegativeGivesAnEmptyFile) {
    for (int mb : {0, -5}) {
        // The old content makes sure that the file is really emptied; without it, a creation that
        // did nothing could not be told apart from one that left an old file alone.
        testkit::WriteFile(TestFile(), "old content");
        EXPECT_EQ(Folder().CreateTestFile(mb, Events()), TCreateOutcome::Created) << mb;
        EXPECT_EQ(fs::file_size(TestFile()), 0u) << mb;
    }
}

TEST_F(TestFolderTest, StopEndsTheCreationEarly) {
    stopAfterPumps = 1;
    EXPECT_EQ(Folder().CreateTestFile(4, Events()), TCreateOutcome::Stopped);
    EXPECT_EQ(pumps, 1);
    EXPECT_FALSE(fs::exists(TestFile())) << "a stopped creation removes the part it wrote";
    // STOP after the last block leaves a whole file.
    pumps = 0;
    // pumps starts from 0 again, otherwise STOP would already hold before the first block. Here it
    // comes when the only megabyte is written and nothing is left to interrupt, so the outcome is
    // Created.
    EXPECT_EQ(Folder().CreateTestFile(1, Events()), TCreateOutcome::Created);
    EXPECT_EQ(fs::file_size(TestFile()), 1048576u);
}

TEST_F(TestFolderTest, CreationFailuresRaiseInOutErrors) {
    // The three cases fail at successive steps: no folder name at all, a folder that cannot be
    // made because its parent is a file, and a file that cannot be opened because a directory has
    // its name.
    testkit::WriteFile(dir.File("plain"), "a file, no folder");
    fs::create_directory(dir.File("Test.tsp-holder"));
    fs::create_directory(dir.File("Test.tsp-holder") / TestFileName);  // a folder where the file goes
    struct Case {
        std::string Folder;
        std::string Expected;
    } cases[] = {
        {"", "Není zadána testovaná složka."},
        {(dir.File("plain") / "sub").string(), "Složku " + (dir.File("plain") / "sub").string() + " se nepodařilo vytvořit: "},
        {dir.File("Test.tsp-holder").string(), "Soubor " + dir.File("Test.tsp-holder").string() + "/Test.tsp se nepodařilo vytvořit: "},
    };
    for (const Case& c : cases) {
        try {
            TTestFolder(c.Folder).CreateTestFile(1, Events());
            ADD_FAILURE() << "no error for " << c.Folder;
        } catch (const EInOutError& e) {
            // Only the beginning is compared, because the system's own reason follows the colon.
            EXPECT_EQ(e.Message.substr(0, c.Expected.size()), c.Expected) << e.Message;
        }
    }
}

TEST_F(TestFolderTest, CopyReadsAndWritesTheWholeFile) {
    // The 10 bytes past 2 MB form a short tail that a copy working in whole blocks alone would
    // lose. The older copy has to be replaced, not appended to.
    testkit::WriteFile(TestFile(), Bytes(2 * 1048576 + 10, 'x'));
    testkit::WriteFile(CopyFile(), "an older copy");
    TCopyResult result = Folder().CopyTestFile();
    EXPECT_TRUE(result.Copied);
    EXPECT_EQ(result.Text, "Soubor byl zkopírován.");
    EXPECT_EQ(testkit::ReadFile(CopyFile()), testkit::ReadFile(TestFile()));

    // A failed copy is reported in the result and not by an exception. Text holds the plain
    // sentence, and Message() adds the system's reason after "\n\r".
    fs::remove(TestFile());
    result = Folder().CopyTestFile();
    EXPECT_FALSE(result.Copied);
    EXPECT_EQ(result.Text, "Soubor se nepodařilo zkopírovat.");
    EXPECT_EQ(result.Message(), "Soubor se nepodařilo zkopírovat.\n\rSystém nemůže nalézt uvedený soubor.");
}

// Line is the complete expected log line, with the test number and tabs; Name only labels a
// failure.
struct CompareCase {
    const char* Name;
    std::string Test;
    std::string Copy;
    const char* Line;
    bool Passed;
};

TEST_F(TestFolderTest, CompareLines) {
    // The 700 bytes past 1 MB make the last block a short one. Index 1048576 + 699, changed below,
    // is the very last byte, so a compare that ends one byte early misses it.
    const std::string data = Bytes(1048576 + 700, 'q');
    std::string changed = data;
    changed[5000] = 'r';
    std::string changedTwice = changed;
    changedTwice[1048576 + 699] = 'z';  // in the short last block
    // In the case of the missing byte, both files consist of the same letter throughout, so they
    // agree at every shared position and only the check of the sizes can tell them apart.
    const CompareCase cases[] = {
        {"equal", data, data, "T1\t\tOK.", true},
        {"one changed byte", data, changed, "T1\t\tnalezeno rozdílů - 1.", false},
        {"two changed bytes", changedTwice, data, "T1\t\tnalezeno rozdílů - 2.", false},
        {"one missing byte", data, data.substr(1), "T1\t\tsoubory nejsou stejně veliké.", false},
        {"empty files", "", "", "T1\t\tOK.", true},
    };
    for (const CompareCase& c : cases) {
        testkit::WriteFile(TestFile(), c.Test);
        testkit::WriteFile(CopyFile(), c.Copy);
        TTestResult result = Folder().CompareTestFiles(1, Events());
        EXPECT_EQ(result.Line, c.Line) << c.Name;
        EXPECT_EQ(result.Passed, c.Passed) << c.Name;
        // Differences are a test result, not an error: Error stays empty even when Passed is
        // false.
        EXPECT_TRUE(result.Error.empty()) << c.Name;
    }
    // The last case left two empty files, which are compared again here to show that the test
    // number goes into the line.
    EXPECT_EQ(Folder().CompareTestFiles(12, Events()).Line, "T12\t\tOK.");
}

TEST_F(TestFolderTest, CompareOfMissingFilesIsAnError) {
    const std::string test = dir.File(TestFileName).string();
    const std::string copy = dir.File(CopyFileName).string();
    // Both missing have "equal sizes" to a plain size check; that is no OK.
    TTestResult result = Folder().CompareTestFiles(1, Events());
    EXPECT_FALSE(result.Passed);
    EXPECT_EQ(result.Line, "T1\t\tSoubor " + test + " neexistuje.");
    // The log line carries the error text behind the test number, while Error holds the text
    // alone.
    EXPECT_EQ(result.Error, "Soubor " + test + " neexistuje.");

    // With the test file in place the copy is the one named, so the test file is looked for first
    // when both are missing.
    testkit::WriteFile(TestFile(), "abc");
    result = Folder().CompareTestFiles(2, Events());
    EXPECT_FALSE(result.Passed);
    EXPECT_EQ(result.Line, "T2\t\tSoubor " + copy + " neexistuje.");
}

TEST_F(TestFolderTest, StopDuringACompareIsNoOk) {
    const std::string data = Bytes(3 * 1048576, 'w');
    std::string changed = data;
    changed[10] = 'v';
    testkit::WriteFile(TestFile(), data);
    testkit::WriteFile(CopyFile(), data);
    stopAfterPumps = 1;
    // The files are equal, but the part after STOP was never compared, so the result may not count
    // as passed.
    TTestResult result = Folder().CompareTestFiles(1, Events());
    EXPECT_TRUE(result.Stopped);
    EXPECT_FALSE(result.Passed);
    EXPECT_EQ(result.Line, "T1\t\ttest byl přerušen.");
    EXPECT_EQ(pumps, 1) << "the compare ends at the first look at STOP";

    // The changed byte 10 lies in the part compared before STOP is seen, so the line has to report
    // both the difference and the interruption.
    testkit::WriteFile(CopyFile(), changed);
    pumps = 0;
    result = Folder().CompareTestFiles(1, Events());
    EXPECT_EQ(result.Line, "T1\t\tnalezeno rozdílů - 1. Test byl přerušen.");
}

TEST_F(TestFolderTest, CompareProgressCountsMegabytes) {
    testkit::WriteFile(TestFile(), Bytes(5 * 1048576 / 2, 'k'));  // 2.5 MB rounds to even 2
    testkit::WriteFile(CopyFile(), Bytes(5 * 1048576 / 2, 'k'));
    Folder().CompareTestFiles(1, Events());
    EXPECT_EQ(progressMax, 2);
    // The bar starts at 0, moves to 1 and 2 after the whole megabytes, stays at 2 for the last
    // half, since 2.5 rounds to 2 and the maximum is 2, and returns to 0.
    EXPECT_EQ(positions, (std::vector<int>{0, 1, 2, 2, 0}));
}

TEST_F(TestFolderTest, WriteTestRewritesPatternsInPlace) {
    const std::string before = Bytes(1048576, 'm');
    testkit::WriteFile(TestFile(), before);
    TRandom random;
    // The 4 is the test's number in the log line, not a size.
    TTestResult result = Folder().WriteTest(4, random, Events());
    EXPECT_EQ(result.Line, "T4\t\tOK.");
    EXPECT_TRUE(result.Passed);
    const std::string after = testkit::ReadFile(TestFile());
    EXPECT_EQ(after.size(), before.size()) << "the patterns stay inside the file";
    EXPECT_NE(after, before) << "the file keeps the written patterns";
    EXPECT_EQ(after.substr(0, 500), before.substr(0, 500)) << "offset 0 is never written";
    // The file had no zero byte before, so one found now would come from a pattern or from a gap
    // left by a write beyond the end.
    EXPECT_EQ(after.find('\0'), std::string::npos);
    EXPECT_GE(pumps, 1);
}

TEST_F(TestFolderTest, WriteTestOnAnEmptyFileGrowsItTo500Bytes) {
    testkit::WriteFile(TestFile(), "");
    TRandom random;
    // There is no length to spread the places over, so the writes end at byte 500 and the file
    // grows to just that.
    TTestResult result = Folder().WriteTest(1, random, Events());
    EXPECT_EQ(result.Line, "T1\t\tOK.");
    EXPECT_EQ(fs::file_size(TestFile()), 500u);
}

TEST_F(TestFolderTest, WriteTestsOnASmallFileOverlapAndStillPass) {
    // After the first test on an empty file the places lie 1 byte apart.
    testkit::WriteFile(TestFile(), "");
    TRandom random;
    // Places this close overwrite most of each other's patterns, so the read back has to expect
    // what the last write left at each byte. The generator lives outside the loop, so each test
    // goes on drawing where the one before ended.
    for (int test = 1; test <= 3; ++test)
        EXPECT_EQ(Folder().WriteTest(test, random, Events()).Line, "T" + std::to_string(test) + "\t\tOK.");
    // Patterns placed one byte apart reach past the old end, so the file grows again.
    EXPECT_GT(fs::file_size(TestFile()), 500u);
}

TEST_F(TestFolderTest, WriteTestFindsAByteChangedBeforeTheReadBack) {
    // Places overlapping (2000 bytes) and spread (1 MB) alike.
    for (std::size_t size : {std::size_t{2000}, std::size_t{1048576}}) {
        // Patterns contain no zero, so in a file full of zeros the first other byte is the first
        // one written.
        testkit::WriteFile(TestFile(), std::string(size, '\0'));
        TTestEvents events = Events();
        // Between the writes and the read back, the first written byte (the
        // first that is no longer zero) changes, as a failing medium would.
        events.Pump = [this] {
            std::string data = testkit::ReadFile(TestFile());
            const std::size_t first = data.find_first_not_of('\0');
            // A failing ASSERT leaves only this callback; the write test itself still runs on.
            ASSERT_NE(first, std::string::npos);
            const auto byte = static_cast<unsigned char>(data[first]);
            // This gives another value for every written byte and never a zero: 1 becomes 2, 254
            // becomes 255, and 255 becomes 1.
            data[first] = static_cast<char>(byte % 255 + 1);
            testkit::WriteFile(TestFile(), data);
        };
        TRandom random;
        TTestResult result = Folder().WriteTest(1, random, events);
        EXPECT_EQ(result.Line, "T1\t\tnalezeno rozdílů - 1.") << size;
        EXPECT_FALSE(result.Passed) << size;
    }
}

TEST_F(TestFolderTest, WriteTestWithoutATestFileCreatesNone) {
    TRandom random;
    // The write test opens only an existing file. Creating one here would turn a missing test file
    // into a passed test.
    TTestResult result = Folder().WriteTest(1, random, Events());
    EXPECT_FALSE(result.Passed);
    EXPECT_EQ(result.Line, "T1\t\tSoubor " + dir.File(TestFileName).string() + " neexistuje.");
    EXPECT_FALSE(fs::exists(TestFile()));
}

TEST_F(TestFolderTest, SizesOfTwoGigabytesAndMore) {
    // 2048 MB are 2,147,483,648 bytes, one more than a signed 32-bit number can hold. The second
    // size, 5 GiB + 3, would shrink to 1 GiB + 3 if it were cut to 32 bits.
    MakeSparse(TestFile(), std::uintmax_t{2048} * 1048576);
    EXPECT_EQ(Folder().FileSizeOf(TestFile().string()), std::int64_t{2048} * 1048576);
    EXPECT_TRUE(Folder().TestFileHasRequestedSize(2048));
    EXPECT_FALSE(Folder().TestFileHasRequestedSize(0)) << "2048 MB is no 0 in 32 bits";
    MakeSparse(TestFile(), (std::uintmax_t{5} << 30) + 3);
    EXPECT_EQ(Folder().FileSizeOf(TestFile().string()), (std::int64_t{5} << 30) + 3);
    // A missing file gives -1, which keeps it apart from an empty one.
    EXPECT_EQ(Folder().FileSizeOf(dir.File("missing").string()), -1);
}

TEST_F(TestFolderTest, LogIsWindows1250WithCrLf) {
    Folder().SaveLog({"Dávkový test zápisem", "", "T1\t\tOK.", "Celkový počet chyb 0."});
    // Each letter with an accent takes one byte, and every line ends with CR LF, the empty and the
    // last one included. The literal is split after \xE8 because a hex escape takes in all hex
    // digits that follow, and the "e" of "et" is one.
    EXPECT_EQ(testkit::ReadFile(dir.File(LogFileName)),
              "D\xE1vkov\xFD test z\xE1pisem\r\n\r\nT1\t\tOK.\r\nCelkov\xFD po\xE8" "et chyb 0.\r\n");
    Folder().SaveLog({});
    EXPECT_EQ(fs::file_size(dir.File(LogFileName)), 0u) << "the log is rewritten whole";

    try {
        // SaveLog does not make a missing folder, unlike CreateTestFile.
        TTestFolder(dir.File("missing").string()).SaveLog({"x"});
        ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Message, "Soubor " + dir.File("missing").string() +
                                 "/Log.txt se nepodařilo zapsat: Systém nemůže nalézt uvedenou cestu.");
    }
}

TEST_F(TestFolderTest, AFailedLogWriteKeepsTheOldLogWhole) {
    Folder().SaveLog({"Jednoduchý test porovnáním", "T1\t\tOK."});
    const std::string old = testkit::ReadFile(dir.File(LogFileName));
    const std::vector<std::string> longer(20, "T1\t\tnalezeno rozdílů - 12345.");
    try {
        // The limit is above the old log's size but far below that of the 20 new lines, so the
        // write breaks off partway. It ends with the try block, which lets the later SaveLog
        // succeed.
        testkit::FileSizeLimit full(old.size() + 10);  // the disk fills up during the write
        Folder().SaveLog(longer);
        ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
        // rfind with position 0 looks only at the start of the text, so 0 means that the message
        // begins with this sentence.
        EXPECT_EQ(e.Message.rfind("Soubor " + dir.File(LogFileName).string() + " se nepodařilo zapsat: ", 0), 0u)
            << e.Message;
    }
    // The new text goes to a file of its own first and takes the old log's place only when
    // complete, so a failure costs nothing already logged.
    EXPECT_EQ(testkit::ReadFile(dir.File(LogFileName)), old);
    EXPECT_FALSE(fs::exists(dir.File(NewLogFileName))) << "the unfinished new log is removed";
    Folder().SaveLog(longer);
    EXPECT_EQ(fs::file_size(dir.File(LogFileName)), 20 * std::string("T1\t\tnalezeno rozdílů - 12345.\r\n").size());
    EXPECT_FALSE(fs::exists(dir.File(NewLogFileName)));
}

TEST(TesterFolders, TypedFoldersMapToThisPlatform) {
    const std::string home = "/home/tester";
    // Drive C: stands for the root, and "C:KELTest" starts there too. Backslashes become slashes,
    // doubled and trailing slashes go, and blanks at both ends are cut, but "/" itself stays.
    // Names without a leading slash or drive go below the home folder, where "./" is kept as
    // typed.
    const struct {
        const char* Typed;
        const char* Path;
        const char* Error;
    } cases[] = {
        {"C:\\KELTest", "/KELTest", ""},
        {"c:\\data\\KEL Test\\", "/data/KEL Test", ""},
        {"C:\\", "/", ""},
        {"C:", "/", ""},
        {"C:KELTest", "/KELTest", ""},
        {"C:/mnt//usb/", "/mnt/usb", ""},
        {"KELTest", "/home/tester/KELTest", ""},
        {"testy\\disk D", "/home/tester/testy/disk D", ""},
        {"./KELTest", "/home/tester/./KELTest", ""},
        {"~", "/home/tester", ""},
        {"~/KELTest", "/home/tester/KELTest", ""},
        {"/media/usb/KELTest", "/media/usb/KELTest", ""},
        {"  /tmp/x  ", "/tmp/x", ""},
        {"/", "/", ""},
        {"D:\\KELTest", "", "Jednotka D: tu není: disk C: je kořenový systém souborů \"/\"."},
        {"\\\\server\\share", "",
         "Síťová cesta \\\\server\\share se tu nezadává: zadejte složku, do které je síťová složka připojena."},
        {"", "", "Není zadána testovaná složka."},
        {"   ", "", "Není zadána testovaná složka."},
    };
    for (const auto& c : cases) {
        const TFolderName name = LocalFolderOf(c.Typed, home);
        // In each case exactly one of Path and Error is filled, so an empty Error means that the
        // path can be used.
        EXPECT_EQ(name.Path, c.Path) << '"' << c.Typed << '"';
        EXPECT_EQ(name.Error, c.Error) << '"' << c.Typed << '"';
    }
}

TEST(TesterTexts, NumbersThatAreNoIntegerCountAsOne) {
    // The whole text has to be an integer: "2.5" gives 1, not 2, and a number too large for int
    // gives 1 as well. Zero and negative numbers pass unchanged, so callers have to cope with
    // them.
    const struct {
        const char* Text;
        int Value;
    } cases[] = {{"5", 5}, {"abc", 1}, {"x", 1}, {"", 1}, {"0", 0}, {"-3", -3}, {"2.5", 1}, {" 7", 7}, {"99999999999", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(ReadCount(c.Text), c.Value) << '"' << c.Text << '"';
}

TEST(TesterTexts, ElapsedTime) {
    // The separator is changed below in the global FormatSettings; the saver puts the old settings
    // back for the tests that follow.
    TFormatSettingsSaver saver;
    // A TDateTime counts days, so 1.0 is one whole day. The parts are written without leading
    // zeros: 4 ms reads "4", not "004".
    const struct {
        TDateTime Span;
        const char* Text;
    } cases[] = {
        {EncodeTime(0, 0, 2, 500), "0:0:2:500"},
        {EncodeTime(1, 2, 3, 4), "1:2:3:4"},
        {1.0 + EncodeTime(1, 0, 0, 0), "1:0:0:0"},  // whole days are dropped
        {0.0, "0:0:0:0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ElapsedTimeText(c.Span), c.Text);
    FormatSettings.TimeSeparator = '.';
    // The separator also stands before the milliseconds, not only between hours, minutes and
    // seconds.
    EXPECT_EQ(ElapsedTimeText(EncodeTime(0, 10, 0, 1)), "0.10.0.1");
}

TEST(TesterRandom, FillDrawsAsRandomDoes) {
    TRandom one, other;
    // From the same seed both generators must give the same sequence, which lets the bulk fill be
    // compared with single draws.
    one.RandSeed = other.RandSeed = 0x9E3779B9u;
    unsigned char bytes[300];
    one.FillNonZero(bytes, sizeof bytes);
    for (unsigned char byte : bytes)
        ASSERT_EQ(byte, other.Random(255) + 1);
    // Equal seeds at the end show that the fill used exactly one draw per byte, so later draws
    // agree as well.
    EXPECT_EQ(one.RandSeed, other.RandSeed);
}

TEST(TesterTexts, RoundingHalvesToEven) {
    // Only exact halves go to the even neighbour: 5/2 is 2.5 and gives 2, 7/2 is 3.5 and gives 4,
    // while 1023/1024 simply rounds up to 1. The last case needs 64-bit arithmetic.
    const struct {
        std::int64_t A, B, Q;
    } cases[] = {{5, 2, 2}, {7, 2, 4}, {3, 2, 2}, {1, 2, 0}, {1023, 1024, 1}, {512, 1024, 0},
                 {1536, 1024, 2}, {0, 7, 0}, {std::int64_t{5} << 40, 1024, std::int64_t{5} << 30}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundDiv(c.A, c.B), c.Q) << c.A << "/" << c.B;
}

}  // namespace
