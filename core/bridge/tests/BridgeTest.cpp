// The bridge layer over the SQLBase-kind bridge of this build.

#include "uBridge.h"

#include "BridgeLibrary.h"
#include "BryUGFncTypes.h"
#include "ChildProcess.h"
#include "KelErrors.h"
#include "SqliteTestDb.h"
#include "TempDir.h"
#include "WinDirs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <typeinfo>

namespace {

// Runs the bridge layer's calls on a database made for each test and checks the answers, exception
// classes and message texts that come back. SetUp fixes the kind through the program arguments
// before it connects cursor_, then commits table ONE with the row 1, 'jedna', on which the tests
// build. A query goes through prepare, buffer, execute and fetch in that order; FirstValue does
// the whole round and Run just prepares and executes. The loading tests at the end start a probe
// program as a child process, so that it can have a kind and a folder of its own.
class BridgeLayer : public ::testing::Test {
protected:
    void SetUp() override {
        SetProgramArguments({"-GUPTA"});
        ASSERT_EQ(GetDbKind(), dbkSqlBase11);
        db_ = std::make_unique<testkit::SqliteTestDb>();
        gfSqlConnect(cursor_, db_->Name(), "SYSADM", "QUELTR");
        Run("CREATE TABLE ONE (ID INTEGER NOT NULL PRIMARY KEY, X VARCHAR(10), M LONG VARCHAR)");
        Run("INSERT INTO ONE (ID, X) VALUES (1, 'jedna')");
        gfSqlCommit(cursor_);
    }

    void TearDown() override {
        // A test that stops at a failed check can leave raising switched off, so it is put back
        // first. The connection ends before its database is removed, and a cursor of 0 means there
        // is none to end.
        SetSqlErrorsSuppressed(false);
        if (cursor_) {
            gfRollBack(cursor_);
            gfSqlDisConnect(cursor_);
        }
        db_.reset();
        ResetProgramArguments();
    }

    void Run(const std::string& sql) {
        gfSqlPrepare(cursor_, sql);
        gfSqlExecute(cursor_);
    }

    // The query has to give at least one row, of which the first column is returned. The fetch
    // reports the length, 5 for 'jedna'. Offering 63 of the 64 zeroed bytes keeps a zero at the
    // end.
    std::string FirstValue(const std::string& sql) {
        gfSqlPrepare(cursor_, sql);
        char buffer[64] = {};
        std::int32_t length = 0;
        std::uint8_t status = 0;
        gfSetFetchBuffer(cursor_, 1, bfcText, buffer, 63, &length, &status);
        gfSqlExecute(cursor_);
        EXPECT_EQ(gfSqlFetch(cursor_), kBryFetchRow);
        return std::string(buffer, static_cast<std::size_t>(length));
    }

    std::unique_ptr<testkit::SqliteTestDb> db_;
    TSqlCursor cursor_ = 0;
};

TEST_F(BridgeLayer, KindThreeBindsTheLibraryOfKindOne) {
    EXPECT_EQ(BridgeLibraryName(), "BryUGFnc75.dll");
    // The name with the doubled m is the one the library exports; the tidier spelling is refused
    // in the next test.
    EXPECT_NE(BindBridgeExport("gfBindDataByNummber"), nullptr) << "the export's own spelling";
}

TEST_F(BridgeLayer, MissingExportRaises20731WithItsName) {
    // Names must match exactly: a corrected spelling fails, and so does gfSqlConnect in small
    // letters.
    for (const char* name : {"gfBindDataByNumber", "gfsqlconnect"}) {
        try {
            BindBridgeExport(name);
            FAIL() << name;
        } catch (const EKel& e) {
            EXPECT_EQ(e.Code, 20731);
            ASSERT_FALSE(e.Entries.empty());
            EXPECT_EQ(e.Entries.back().Text, name);
        }
    }
}

TEST_F(BridgeLayer, StatementErrorShowsThePositionInTheStatement) {
    const std::string sql = "SELECT X, Y FROM ONE";
    try {
        gfSqlPrepare(cursor_, sql);
        FAIL();
    } catch (const ESqlError& e) {
        EXPECT_EQ(e.Code, kBryErrNoColumn);
        // The handler would catch a derived class as well, so typeid checks the class really
        // thrown.
        EXPECT_EQ(typeid(e), typeid(ESqlError)) << "a number without a class of its own";
        const std::string& text = e.Entries.back().Text;
        EXPECT_EQ(text.rfind("SQL ERROR\n\r", 0), 0u) << text;
        // Positions count from 0: ten characters stand before the Y, so it is at 10 and the mark
        // goes right in front of it.
        const std::string tail = "\n\r**  **\n\rSql position = 10\n\rSql = 'SELECT X, <error>Y FROM ONE'\n\r";
        ASSERT_GE(text.size(), tail.size());
        EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
        EXPECT_NE(text.find("Y"), std::string::npos) << "the bridge's own text names the column";
    }
    EXPECT_EQ(GetSQLText(), "") << "the statement copy is cleared";
}

TEST_F(BridgeLayer, ErrorWithoutPositionHasNoPositionPart) {
    Run("INSERT INTO ONE (ID) VALUES (2)");
    // The prepare passes and the duplicate shows up at execute, so there is no place in the
    // statement to point at. The text then ends with the bare frame of stars, 10 characters with
    // its line ends.
    gfSqlPrepare(cursor_, "INSERT INTO ONE (ID) VALUES (2)");
    try {
        gfSqlExecute(cursor_);
        FAIL();
    } catch (const ESql805& e) {
        const std::string& text = e.Entries.back().Text;
        EXPECT_EQ(text.substr(text.size() - 10), "\n\r**  **\n\r") << text;
    }
}

TEST_F(BridgeLayer, ErrorsComeAsTheClassOfTheirNumber) {
    // The order counts: 99 has no parent in ONE, and the child row for 1 must exist before the
    // DELETE can be refused. The 13 characters of 'příliš dlouhé' overflow VARCHAR(10).
    Run("CREATE TABLE CH (ID INTEGER, P INTEGER REFERENCES ONE (ID))");
    EXPECT_THROW(Run("INSERT INTO ONE (ID) VALUES (1)"), ESql805);
    EXPECT_THROW(Run("SELECT * FROM NENI"), ESql601);
    EXPECT_THROW(Run("INSERT INTO CH VALUES (1, 99)"), ESql382);
    Run("INSERT INTO CH VALUES (1, 1)");
    EXPECT_THROW(Run("DELETE FROM ONE WHERE ID = 1"), ESql383);
    EXPECT_THROW(Run("INSERT INTO ONE (X) VALUES ('x')"), ESql341);
    EXPECT_THROW(Run("INSERT INTO ONE (ID, X) VALUES (5, 'příliš dlouhé')"), ESql321);
    try {
        Run("SELEC 1");
        FAIL();
    } catch (const ESqlError& e) {
        EXPECT_EQ(e.Code, kBryErrSyntax);
    }
}

TEST_F(BridgeLayer, ConnectErrorsNameTheDatabaseAndUserButNeverThePassword) {
    const std::string password = "TajneHeslo";
    TSqlCursor other = 0;
    try {
        gfSqlConnect(other, "NENI", "SYSADM", password);
        FAIL();
    } catch (const ESql401& e) {
        EXPECT_EQ(e.Code, 401);
        EXPECT_EQ(e.Entries.back().Text, "SqlDatabase: NENI/SYSADM");
        // Before it, the bridge's own entry tells why.
        ASSERT_EQ(e.Entries.size(), 2u);
        EXPECT_EQ(e.Entries.front().Code, 401);
        EXPECT_NE(e.Entries.front().Text.find("databáze NENI nenalezena"), std::string::npos) << e.Entries.front().Text;
        EXPECT_EQ(std::string(e.what()).find(password), std::string::npos);
    }
    // Set to a name of its own, so that the message can be seen to take the server from this
    // setting.
    SetDefaultSqlServerName("SRV2");
    try {
        gfSqlConnect(other, "DEVITZNAKU", "SYSADM", password);
        FAIL();
    } catch (const ESql130& e) {
        // Class and number differ here: ESql130 carries 301, so the code cannot be read off the
        // class name.
        EXPECT_EQ(e.Code, 301);
        EXPECT_EQ(e.Entries.back().Text, "Název databáze je příliš dlouhý!\n\rDatabáze: 'DEVITZNAKU'\n\r"
                                         "Připojuje se na SQL server 'SRV2'.");
        EXPECT_EQ(std::string(e.what()).find(password), std::string::npos);
    }
    SetDefaultSqlServerName("server1");
    EXPECT_EQ(other, 0);
}

TEST_F(BridgeLayer, WithRaisingSwitchedOffFailuresReturn) {
    SetSqlErrorsSuppressed(true);
    EXPECT_NO_THROW(gfSqlPrepare(cursor_, "SELECT * FROM NENI"));
    // The prepare failed quietly and left nothing to fetch from, which the caller learns from this
    // answer instead of an exception.
    EXPECT_EQ(gfSqlFetch(cursor_), kBryErrNoStatement) << "the library's answer";
    TSqlCursor other = 0;
    EXPECT_NO_THROW(gfSqlConnect(other, "NENI", "SYSADM", "QUELTR"));
    EXPECT_EQ(other, 0);
    EXPECT_NO_THROW(RaiseSqlError(805, 0));
    SetSqlErrorsSuppressed(false);
    EXPECT_THROW(RaiseSqlError(805, 0), ESql805);
}

TEST_F(BridgeLayer, FetchAnswersAboveThreeAreRaised) {
    gfSqlPrepare(cursor_, "INSERT INTO ONE (ID) VALUES (7)");
    try {
        // The INSERT was prepared but not executed. The number that fetch returns when raising is
        // switched off is thrown here.
        gfSqlFetch(cursor_);
        FAIL();
    } catch (const ESqlError& e) {
        EXPECT_EQ(e.Code, kBryErrNoStatement);
    }
}

TEST_F(BridgeLayer, IfCompiledTellsAMissingStatementWithoutRaising) {
    TSqlCursor other = 0;
    // A fresh cursor is needed, as cursor_ has had statements prepared on it since SetUp.
    gfSqlConnect(other, db_->Name(), "SYSADM", "QUELTR");
    EXPECT_FALSE(gfIfCompiled(other));
    gfSqlPrepare(other, "SELECT ID FROM ONE");
    EXPECT_TRUE(gfIfCompiled(other));
    gfSqlDisConnect(other);
}

TEST_F(BridgeLayer, ExecuteCodeAnswersTheErrorNumber) {
    gfSqlPrepare(cursor_, "INSERT INTO ONE (ID) VALUES (1)");
    // Through gfSqlExecute the same statement raises ESql805; this call hands the number back
    // instead.
    EXPECT_EQ(gfSqlExecuteCode(cursor_), kBryErrDuplicateKey);
}

TEST_F(BridgeLayer, PrepareRewritesTheDialectOfTheKind) {
    // Outside quotes ~dn is rewritten and yields 0, while inside a literal it must stay as
    // written.
    EXPECT_EQ(FirstValue("SELECT ~dn FROM ONE"), "0");
    EXPECT_EQ(FirstValue("SELECT '~dn' FROM ONE"), "~dn");
}

TEST_F(BridgeLayer, LongValueDescribedAsType18) {
    gfSqlPrepare(cursor_, "SELECT M, X FROM ONE");
    std::uint8_t type = 0;
    std::int32_t length = 0;
    std::string name;
    std::uint16_t precision = 0, scale = 0;
    gfGetColumnDescription(cursor_, 1, type, length, name, precision, scale);
    EXPECT_EQ(type, 18);
    EXPECT_EQ(name, "M");
    gfGetColumnDescription(cursor_, 2, type, length, name, precision, scale);
    EXPECT_EQ(type, 5);
    EXPECT_EQ(length, 10);
}

// For dbkSqlBase75 and dbkSqlBase11 type 6 becomes 18 and the lengths stay. For dbkSqlBase10 the
// types 4, 5, 20 and 21 get twice the length plus one, so 40 gives 81 and 3 gives 7, while types 1
// and 6 pass unchanged. The Firebird and Oracle rows come out as they went in.
TEST(AdjustColumnDescription, ByKind) {
    struct Case {
        TDbKind kind;
        std::uint8_t type;
        std::int32_t length;
        std::uint8_t wantType;
        std::int32_t wantLength;
    } cases[] = {
        {dbkSqlBase75, 6, 0, 18, 0},   {dbkSqlBase11, 6, 0, 18, 0},   {dbkSqlBase10, 6, 0, 6, 0},
        {dbkSqlBase10, 5, 40, 5, 81},  {dbkSqlBase10, 4, 3, 4, 7},    {dbkSqlBase10, 20, 10, 20, 21},
        {dbkSqlBase10, 21, 1, 21, 3},  {dbkSqlBase10, 1, 4, 1, 4},    {dbkSqlBase75, 5, 300, 5, 300},
        {dbkFirebird, 6, 8, 6, 8},     {dbkFirebird, 5, 40, 5, 40},   {dbkOracle, 6, 0, 6, 0},
    };
    for (const Case& c : cases) {
        std::uint8_t type = c.type;
        std::int32_t length = c.length;
        AdjustColumnDescription(c.kind, type, length);
        EXPECT_EQ(type, c.wantType) << int(c.kind) << "/" << int(c.type);
        EXPECT_EQ(length, c.wantLength) << int(c.kind) << "/" << int(c.type);
    }
}

TEST_F(BridgeLayer, UnloadedLibraryLoadsAgainOnTheNextCall) {
    gfSqlDisConnect(cursor_);
    // If the connect below fails, TearDown must not roll back on a cursor from before the unload.
    cursor_ = 0;
    UnloadBridge();
    gfSqlConnect(cursor_, db_->Name(), "SYSADM", "QUELTR");
    EXPECT_EQ(FirstValue("SELECT X FROM ONE"), "jedna");
}

TEST(BridgeLoading, LibraryThatCannotBeLoadedRaises20730) {
    // The probe runs from a folder without the bridge libraries.
    testkit::TempDir folder;
    std::filesystem::path probe = folder.File("kel_bridge_load_probe");
    std::filesystem::copy_file(testkit::BinDir() / "kel_bridge_load_probe", probe);
    testkit::ProgramOptions options;
    options.Arguments = {"-FIREBIRD"};
    options.Env["KEL_SQLBASE_DBDIR"] = std::nullopt;
    options.WorkingDir = folder.Path();
    testkit::ProgramRun run = testkit::RunProgram(probe, options);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    // The probe prints the number, a space and the entry's text. What follows 126 is the system's
    // wording, so the start is compared and the rest just has to be there.
    const std::string expected = "20730 BryUGFncBRD.dll. Systémová chyba(LoadLibrary LastError) č. 126: ";
    ASSERT_LE(expected.size(), run.Out.size()) << run.Out;
    EXPECT_EQ(run.Out.rfind(expected, 0), 0u) << run.Out;
    EXPECT_GT(run.Out.size(), expected.size()) << "the system's text follows the number";
}

TEST(BridgeLoading, FirebirdMessageIsTheNumbersTextAlone) {
    if (!std::filesystem::exists(testkit::BinDir() / "libBryUGFncBRD.so"))
        GTEST_SKIP() << "no Firebird bridge in this build";
    testkit::ProgramOptions options;
    // The probe looks for raise in its second argument, so the kind has to come first.
    options.Arguments = {"-FIREBIRD", "raise"};
    testkit::ProgramRun run = testkit::RunProgram(testkit::BinDir() / "kel_bridge_load_probe", options);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    // The Firebird bridge's own text of 805, as gfsqletx gives it.
    const brytest::BridgeLibrary& bry = brytest::LoadBridge("BryUGFncBRD.dll");
    char buffer[1025] = {};
    std::uint16_t length = 0;
    ASSERT_EQ(bry.gfsqletx(805, 1, buffer, sizeof buffer, length), 0);
    // The text asked straight from the library is the yardstick: the output must be 805, a space
    // and that text, with nothing around it.
    EXPECT_EQ(run.Out, "805 " + std::string(buffer)) << "no SQL ERROR frame on Firebird";
}

}  // namespace
