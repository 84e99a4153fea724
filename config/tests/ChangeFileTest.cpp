// Change notices: the open windows through the shell's hook, the change
// file of the other programs and table PCH.

#include "StoreFixture.h"

#include "SqlLiterals.h"
#include "TempDir.h"
#include "WinFile.h"
#include "cFPch.h"
#include "cGuptaDb.h"
#include "cKelDb.h"
#include "cQueryG.h"
#include "uAppStart.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

namespace cfgtest {
namespace {

// A TDateTime counts in days, so a second is 1/86400 and 70 * kSecond is 70 seconds.
const TDateTime kSecond = 1.0 / 86400;

// Kinds in the order the hook was called. A test that runs several cases clears it between them.
std::vector<TParamChanged> Told;

// The windows' hook and the watch of the tests, for one test.
struct Listeners {
    Listeners() {
        Told.clear();
        ConfigChangedHook = [](TParamChanged kind) { Told.push_back(kind); };
    }
    // The watch is set by a test and may hold references to that test's locals, so it must not
    // live on into the next one.
    ~Listeners() {
        ConfigChangedHook = nullptr;
        ChangeNoticeWatch = nullptr;
    }
};

// The start level for one test.
struct Level {
    // The old level is saved in the initialiser, before the body changes it. The destructor
    // restores it even when a failed ASSERT leaves the test early.
    explicit Level(std::int8_t level) : before(AppStart().GetLevel()) { AppStart().SetLevel(level); }
    ~Level() { AppStart().SetLevel(before); }
    std::int8_t before;
};

// The division rounds down, so a partial record at the end is dropped without notice. A test that
// cares about the exact length has to check the byte count itself.
std::vector<TPchRecord> RecordsIn(const std::string& bytes) {
    std::vector<TPchRecord> records(bytes.size() / kPchRecordSize);
    for (std::size_t i = 0; i < records.size(); ++i)
        std::memcpy(records[i].data(), bytes.data() + i * kPchRecordSize, kPchRecordSize);
    return records;
}

std::string BytesOf(const std::vector<TPchRecord>& records) {
    std::string bytes;
    for (const TPchRecord& r : records)
        bytes.append(reinterpret_cast<const char*>(r.data()), r.size());
    return bytes;
}

// Fills the kind's record with 1, 2, 3, ... and answers the bytes.
std::string FillPayload(TParamChanged kind) {
    // Byte 0 becomes 1 and byte 13 becomes 14, so a shifted or lost byte shows up. The bytes are
    // returned as a copy because a notice may reset the shared record.
    auto record = PchPayload(kind);
    for (std::size_t i = 0; i < record.size(); ++i)
        record[i] = static_cast<std::uint8_t>(i + 1);
    return std::string(reinterpret_cast<const char*>(record.data()), record.size());
}

// Gives each test a store with the change tables, a temporary folder and the listeners. The folder
// is not shared until a test calls ShareFolder or ShareTestFolder, and the level stays as it was
// until a test sets it.
class ChangeNotices : public ConfigStore {
protected:
    void SetUp() override {
        ConfigStore::SetUp();
        testkit::CreateSystemTables({"LUMOXSYS", "PCH", "PCHLOCK"}, true);
        testkit::Exec("INSERT INTO LUMOXSYS (CSKPDB) VALUES ('1')");
    }
    // Runs before the fixture's members are destroyed, so the store is gone before its folder and
    // the hooks are.
    void TearDown() override { testkit::DropConfig(); }

    // The shared directory of parameter 426 (with its separator) and the
    // file of the test's database in it.
    void ShareFolder(const std::string& text) { Cfg().Param(&IDG426, 0, "", -1, "", "").SetAsString(text); }
    void ShareTestFolder() { ShareFolder(folder.Path().string() + "/"); }
    // The name comes from the database: a database called X uses X.PCH in the temporary folder.
    std::filesystem::path FilePath() const {
        return folder.File(GetSharedDatabase().GetSqlDatabase() + ".PCH");
    }
    std::vector<TPchRecord> FileRecords() const { return RecordsIn(testkit::ReadFile(FilePath())); }

    testkit::TempDir folder;
    Listeners listeners;
};

// Each case breaks just one of the two conditions: level 7 with a folder, then level 8 without
// one. In both, the windows must hear of the change once and no file may appear.
TEST_F(ChangeNotices, WindowsOnlyWithoutLevelOrSharedFolder) {
    struct Case {
        const char* Name;
        std::int8_t Level;
        bool Folder;
    } const cases[] = {{"level 7", 7, true}, {"no folder", 8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new store for each case, so a change file opened in one cannot influence the next.
        testkit::FreshConfig();
        Level level(c.Level);
        ShareFolder(c.Folder ? folder.Path().string() + "/" : "");
        Told.clear();
        FillPayload(pchAD);
        Cfg().NotifyChange(pchAD);
        EXPECT_EQ(Told, std::vector<TParamChanged>{pchAD});
        EXPECT_FALSE(Cfg().GetChangeFile().Active());
        EXPECT_FALSE(std::filesystem::exists(FilePath()));
        EXPECT_EQ(PchPayload(pchAD)[0], 0) << "the record is reset all the same";
    }
    EXPECT_EQ(testkit::Column0("SELECT COUNT(*) FROM PCH"), "0") << "the table stays off";
}

// Sends five filled records and then pchPravo, and compares what the watch saw and what the file
// holds with payloads worked out beforehand.
TEST_F(ChangeNotices, RecordsAreByteExact) {
    Level level(8);
    ShareTestFolder();
    // pchPravo's record is its workstation id alone, kept after the notice.
    struct Case {
        TParamChanged Kind;
        std::size_t Offset;       // of the workstation id
        std::uint8_t FirstAfter;  // byte 0 of the record after the notice
    } const cases[] = {{pchAD, 8, 0}, {pchKDME, 4, 0}, {pchSPKA, 8, 0}, {pchHVYD, 8, 2}, {pchSKOP, 8, 1}};
    std::vector<std::string> expected;
    std::vector<std::string> watched;
    ChangeNoticeWatch = [&](TParamChanged, const std::string& payload) { watched.push_back(payload); };
    const int workstation = Cfg().GetWorkstationId();
    const TDateTime before = Cfg().GetServerDateTime();
    for (const Case& c : cases) {
        std::string payload = FillPayload(c.Kind);
        // Only the copy is stamped, not the shared record. The match further down therefore proves
        // that NotifyChange put the workstation id in by itself.
        PutPchWord(std::span(reinterpret_cast<std::uint8_t*>(payload.data()), payload.size()),
                   static_cast<int>(c.Offset), workstation);
        expected.push_back(payload);
        Cfg().NotifyChange(c.Kind);
        // The fill left 1 in byte 0. A reset turns it into 0, pchHVYD ends with 2, and pchSKOP
        // still has its 1 because its record is kept.
        EXPECT_EQ(PchPayload(c.Kind)[0], c.FirstAfter) << PchKindName(c.Kind);
    }
    const TDateTime after = Cfg().GetServerDateTime();
    EXPECT_EQ(watched, expected) << "the watch sees the stamped record";
    EXPECT_EQ(GetPchWord(PchPayload(pchSKOP), 8), workstation) << "pchSKOP keeps its record";
    Cfg().NotifyChange(pchPravo);
    EXPECT_EQ(GetPchWord(PchPayload(pchPravo), 0), workstation) << "pchPravo keeps its record";

    const std::string bytes = testkit::ReadFile(FilePath());
    // Five cases and the pchPravo notice make six records. This is an ASSERT because the code
    // below indexes into them.
    ASSERT_EQ(bytes.size(), (std::size(cases) + 1) * kPchRecordSize);
    const auto records = RecordsIn(bytes);
    EXPECT_EQ(TFPch::KindNameOf(records.back()), "pchPravo");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const TPchRecord& r = records[i];
        const std::string name = PchKindName(cases[i].Kind);
        SCOPED_TRACE(name);
        EXPECT_EQ(TFPch::SenderOf(r), PchSenderId());
        // Both bounds are widened by a second, so a stored time slightly off the server's reading
        // still passes.
        EXPECT_GE(TFPch::TimeOf(r), before - kSecond);
        EXPECT_LE(TFPch::TimeOf(r), after + kSecond);
        // The name occupies bytes 16 to 41, filled up with zeros: "pchAD" is 5 characters and 21
        // zeros.
        const std::string nameField(reinterpret_cast<const char*>(r.data()) + 16, 26);
        EXPECT_EQ(nameField, name + std::string(26 - name.size(), '\0'));
        // The payload starts at byte 42 and is zero-filled to 102 bytes, so nothing of a longer
        // earlier payload may remain behind a short one.
        const std::string payloadField(reinterpret_cast<const char*>(r.data()) + 42, 102);
        EXPECT_EQ(payloadField, expected[i] + std::string(102 - expected[i].size(), '\0'));
    }
}

TEST_F(ChangeNotices, KindWithoutPayloadReadsAndPurgesButWritesNothing) {
    Level level(8);
    ShareTestFolder();
    const TDateTime now = Cfg().GetServerDateTime();
    // 2.0 / 1440 is two minutes, which is past the one minute that a record is kept.
    const std::string old = BytesOf({TFPch::MakeRecord(1, now - 2.0 / 1440, pchAD)});
    testkit::WriteFile(FilePath(), old);

    Cfg().NotifyChange(pchSelDate);
    EXPECT_EQ(Told, std::vector<TParamChanged>{pchSelDate});
    EXPECT_EQ(testkit::ReadFile(FilePath()), old) << "the file is not rewritten";
    EXPECT_EQ(Cfg().GetChangeFile().Count(), 0) << "its old record was purged from the list";

    // A kind with a payload does write. The file is then made from the purged list, so the old
    // record vanishes and only this one is left.
    Cfg().NotifyChange(pchAK);
    const auto records = FileRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(TFPch::KindNameOf(records[0]), "pchAK");
}

TEST_F(ChangeNotices, FreshRecordsOfOthersStayAndAMissingFileIsMade) {
    Level level(8);
    ShareTestFolder();
    Cfg().NotifyChange(pchRA);
    ASSERT_EQ(FileRecords().size(), 1u) << "the first notice made the file";

    const TDateTime now = Cfg().GetServerDateTime();
    std::vector<TPchRecord> file = FileRecords();
    // The 50-second record goes in front and the 70-second one at the end, so the checks below
    // cover the order of the survivors as well as their age.
    file.insert(file.begin(), TFPch::MakeRecord(4242, now - 50 * kSecond, pchKS));
    file.push_back(TFPch::MakeRecord(4243, now - 70 * kSecond, pchKS));
    testkit::WriteFile(FilePath(), BytesOf(file));

    Cfg().NotifyChange(pchRS);
    const auto records = FileRecords();
    ASSERT_EQ(records.size(), 3u) << "the record of 70 seconds ago is gone";
    EXPECT_EQ(TFPch::SenderOf(records[0]), 4242u);
    EXPECT_EQ(TFPch::KindNameOf(records[1]), "pchRA");
    EXPECT_EQ(TFPch::KindNameOf(records[2]), "pchRS");
}

TEST_F(ChangeNotices, PurgeKeepsOneMinute) {
    TFPch list;
    ASSERT_FALSE(list.Active());
    // Half a minute past midnight: 59 seconds earlier is 23:59:31 on 29 February. Keeping that
    // record requires comparing date and time as one value, not the time of day alone.
    const TDateTime now = EncodeDate(2024, 3, 1) + EncodeTime(0, 0, 30, 0);
    struct Case {
        const char* Age;
        TDateTime Time;
        bool Kept;
    } const cases[] = {
        {"in the future", now + 5 * kSecond, true}, {"now", now, true},
        {"59 s", now - 59 * kSecond, true},         {"61 s, before midnight", now - 61 * kSecond, false},
        {"a day", now - 1, false},
    };
    for (const Case& c : cases)
        list.Add(TFPch::MakeRecord(1, c.Time, pchAD));
    list.Purge(now);
    std::vector<TDateTime> left;
    for (int i = 0; i < list.Count(); ++i)
        left.push_back(TFPch::TimeOf(list.Records(i)));
    std::vector<TDateTime> kept;
    for (const Case& c : cases)
        if (c.Kept)
            kept.push_back(c.Time);
    // The comparison is exact, so a time must come back from its record unchanged, and the purge
    // must keep the order.
    EXPECT_EQ(left, kept);
}

// Another program rewrites the file under its lock meanwhile: the notice
// waits for it and keeps what it wrote.
TEST_F(ChangeNotices, NoticeWaitsForTheLockOfAnotherProgram) {
    Level level(8);
    ShareTestFolder();
    const TDateTime now = Cfg().GetServerDateTime();
    // OPEN_ALWAYS makes the file if there is none. The lock is taken before the thread starts, so
    // the notice cannot get to the file first.
    HANDLE other = CreateFile(FilePath().string(), GENERIC_READ | GENERIC_WRITE, 0, OPEN_ALWAYS);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(LockFileEx(other, LOCKFILE_EXCLUSIVE_LOCK));
    std::thread writer([&] {
        // The lock is held for about 300 ms, while the check below asks for only 250, since the
        // clock starts a little after the thread does.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const std::string bytes = BytesOf({TFPch::MakeRecord(77, now, pchZV)});
        DWORD written = 0;
        WriteFile(other, bytes.data(), static_cast<DWORD>(bytes.size()), written);
        // Closing the handle also gives up the lock, and only after the record has been written.
        CloseHandle(other);
    });
    const auto start = std::chrono::steady_clock::now();
    Cfg().NotifyChange(pchZO);
    const auto waited = std::chrono::steady_clock::now() - start;
    // No ASSERT may stand between starting the thread and this join: an early return would destroy
    // a joinable thread, which ends the whole program.
    writer.join();
    EXPECT_GE(waited, std::chrono::milliseconds(250));
    const auto records = FileRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(TFPch::SenderOf(records[0]), 77u);
    EXPECT_EQ(TFPch::KindNameOf(records[1]), "pchZO");
}

TEST_F(ChangeNotices, FileOutOfReachDropsTheNoticeAndUnknownKindRaises) {
    Level level(8);
    ShareTestFolder();
    // A folder where the file should be: it cannot be opened.
    std::filesystem::create_directory(FilePath());
    // This call must return normally although the file cannot be opened; an exception would fail
    // the test.
    Cfg().NotifyChange(pchAD);
    EXPECT_EQ(Told, std::vector<TParamChanged>{pchAD}) << "the windows were told";
    EXPECT_TRUE(std::filesystem::is_directory(FilePath()));
    std::filesystem::remove(FilePath());

    EXPECT_EQ(RaisedBy([&] { Cfg().NotifyChange(static_cast<TParamChanged>(75)); }).Code, 24314);
    Cfg().NotifyChange(pchAD);
    // A count of one also shows that the first, dropped notice is not made up for later.
    EXPECT_EQ(FileRecords().size(), 1u) << "the failed notice released the file";
}

class ChangeTable : public ChangeNotices {
protected:
    void SetUp() override {
        ChangeNotices::SetUp();
        Cfg().RecordChangesInTable = true;
    }
    std::string Rows() { return testkit::Rows("SELECT PCH, CSAP FROM PCH ORDER BY PCH"); }
};

// The system's table has no key: every notice is a row. Where an
// installation keys it, the same notice again moves the row's time instead.
TEST_F(ChangeTable, SameNoticeAgainIsARowOrMovesTheKeyedRowsTime) {
    const std::string sender = std::to_string(PchSenderId());
    FillPayload(pchCN);
    Cfg().NotifyChange(pchCN);
    EXPECT_EQ(Rows(), "pchCN," + sender);
    EXPECT_EQ(testkit::Column0("SELECT LOCK FROM PCHLOCK"), "1") << "toggled in the notice's transaction";
    // The first notice may have reset the record, so it is filled again. Otherwise the second
    // notice could carry another payload and would not be the same one.
    FillPayload(pchCN);
    Cfg().NotifyChange(pchCN);
    EXPECT_EQ(Rows(), "pchCN," + sender + ";pchCN," + sender);
    EXPECT_EQ(testkit::Column0("SELECT LOCK FROM PCHLOCK"), "0");

    testkit::Exec("DELETE FROM PCH");
    // The key covers kind, payload and sender but not DMAK, so a repeated notice collides with its
    // earlier row.
    testkit::Exec("CREATE UNIQUE INDEX XPCHKEY ON PCH (PCH, RPCH, CSAP)");
    // Five minutes is old enough to show that the time moved, yet too recent for the row to be
    // cleared as stale, which the next test places between 9 and 11 minutes.
    const std::string before = DateTimeToSqlLiteral(Cfg().GetServerDateTime() - 5.0 / 1440);
    FillPayload(pchCN);
    Cfg().NotifyChange(pchCN);
    testkit::Exec("UPDATE PCH SET DMAK = " + before);
    FillPayload(pchCN);
    Cfg().NotifyChange(pchCN);
    EXPECT_EQ(Rows(), "pchCN," + sender) << "one row";
    EXPECT_EQ(testkit::Column0("SELECT COUNT(*) FROM PCH WHERE DMAK > " + before), "1") << "its time moved";
    FillPayload(pchCN);
    // Byte 13 held 14 from the fill, so this alone makes the payload differ.
    PchPayload(pchCN)[13] = 99;
    Cfg().NotifyChange(pchCN);
    // The expected rows below show that this kind adds none.
    Cfg().NotifyChange(pchSelSB);
    EXPECT_EQ(Rows(), "pchCN," + sender + ";pchCN," + sender) << "another payload is another row";
    EXPECT_EQ(RaisedBy([&] { Cfg().NotifyChange(static_cast<TParamChanged>(80)); }).Code, 24314);
    // Removes the table together with the added unique index, which would change the outcome of
    // tests that expect a row for each notice.
    testkit::DropSystemTable("PCH");
}

TEST_F(ChangeTable, StaleRowsGoDateAndTimeTogether) {
    const TDateTime now = Cfg().GetServerDateTime();
    struct Case {
        const char* Name;
        TDateTime Time;
        bool Kept;
    } const cases[] = {
        {"A_11MIN", now - 11.0 / 1440, false},
        {"B_9MIN", now - 9.0 / 1440, true},
        // A later day at an earlier time of day than the cutoff.
        {"C_NEXTDAY", static_cast<int>(now) + 1 + 1.0 / 1440, true},
    };
    std::string kept;
    for (const Case& c : cases) {
        testkit::Exec(std::string("INSERT INTO PCH (PCH, RPCH, CSAP, DMAK) VALUES ('") + c.Name + "', 'x', 1, " +
                      DateTimeToSqlLiteral(c.Time) + ")");
        if (c.Kept)
            kept += std::string(c.Name) + ",1;";
    }
    // The notice itself does the clearing. Expected afterwards are B_9MIN, C_NEXTDAY and the new
    // pchZA row, in that order.
    Cfg().NotifyChange(pchZA);
    EXPECT_EQ(Rows(), kept + "pchZA," + std::to_string(PchSenderId()));
}

TEST_F(ChangeTable, OpenTransactionRecordsNothing) {
    TGuptaQuery& query = Cfg().ConfigQuery();
    // This update is not committed, so a transaction is open on the store's query when the notice
    // arrives.
    query.SetSQL("UPDATE PCHLOCK SET LOCK = 5");
    query.Execute();
    Cfg().NotifyChange(pchZA);
    query.Rollback();
    EXPECT_EQ(Rows(), "");
}

// The lock row of a company table: made at 0 by the first toggle, then
// toggled between 0 and 1, and held by the caller's transaction alone.
TEST_F(ConfigStore, ToggleTableLockTogglesTheCompanyTablesRowUncommitted) {
    std::string physical;
    Cfg().PhysicalTableName("PRILock", -1, physical);
    ASSERT_EQ(physical.substr(0, 7), "PRILock");
    ASSERT_NE(physical, "PRILock") << "a name of the company";
    testkit::Exec("CREATE TABLE " + physical + " (LOCK INTEGER)");
    // Reads before any commit, so it has to see the changes of the open transaction.
    const auto lockRows = [&] { return testkit::Column0("SELECT LOCK FROM " + physical); };
    TGuptaQuery& transaction = Cfg().ConfigQuery();

    struct Step {
        const char* Name;
        std::string Rows;
    } const steps[] = {{"made", "0"}, {"toggled on", "1"}, {"toggled off", "0"}};
    for (const Step& step : steps) {
        ToggleTableLock("PRILock", -1);
        EXPECT_EQ(lockRows(), step.Rows) << step.Name;
    }
    transaction.Rollback();
    EXPECT_EQ(lockRows(), "") << "nothing was committed";

    // Begins with an existing row at 0, so the toggle has to update it and not add a second: the
    // expected text is "1" alone.
    testkit::Exec("INSERT INTO " + physical + " (LOCK) VALUES (0)");
    ToggleTableLock("PRILock", -1);
    transaction.Commit();
    EXPECT_EQ(lockRows(), "1") << "one row, toggled";
    // This sets the lock from 1 back to 0, and the rollback must return it to the committed 1.
    ToggleTableLock("PRILock", -1);
    transaction.Rollback();
    EXPECT_EQ(lockRows(), "1") << "the caller's rollback undoes the toggle";
    testkit::Exec("DROP TABLE " + physical);
}

}  // namespace
}  // namespace cfgtest
