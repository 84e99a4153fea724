// The Firebird bridge through its exports, on databases of the embedded
// engine: types, binds, the shared transaction, preserved cursors,
// result-set mode, ROWID, long values and the error numbers.

#include "FbBridgeClient.h"
#include "FirebirdIsql.h"
#include "FirebirdTestDb.h"
#include "ScopedEnv.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using fbtest::BridgeFailure;
using fbtest::Client;
using fbtest::FailureText;
using fbtest::Row;

constexpr const char* kUser = "SYSDBA";
constexpr const char* kPassword = "vorpaldun";  // the bridge's default setting

// Every test gets a fixture of its own, so SetUp gives it a fresh database file and no table is
// left over from another test. The clients from Connect are locals of the test body, which ends
// before the fixture is destroyed, so they are gone before db_ is. Keep it that way: a Client
// stored as a member declared before db_ would outlive the database.
class FbBridge : public ::testing::Test {
protected:
    void SetUp() override {
        db_ = std::make_unique<testkit::FirebirdTestDb>();
        name_ = db_->File().string();
    }
    std::unique_ptr<Client> Connect() { return std::make_unique<Client>(name_, kUser, kPassword); }

    std::unique_ptr<testkit::FirebirdTestDb> db_;
    std::string name_;
};

std::string Text(const std::optional<std::string>& value) {
    return value ? *value : "<null>";
}

TEST_F(FbBridge, LoginIsChecked) {
    EXPECT_NO_THROW(Connect());
    int code = 0;
    std::string text = FailureText(kBryErrLogin, [&] { Client c(name_, kUser, "secret-x"); }, &code);
    EXPECT_EQ(code, kBryErrLogin) << text;
    // The failure text must not repeat the password that was refused.
    EXPECT_EQ(text.find("secret-x"), std::string::npos);
    // An unknown user answers with the same number as a wrong password, so the number does not
    // tell which of the two was wrong.
    FailureText(kBryErrLogin, [&] { Client c(name_, "NOBODY", kPassword); }, &code);
    EXPECT_EQ(code, kBryErrLogin);
    // no such database, and the engine's words say so
    text = FailureText(kBryErrLogin, [&] { Client c((db_->Folder() / "MISSING.FDB").string(), kUser, kPassword); }, &code);
    EXPECT_EQ(code, kBryErrLogin);
    EXPECT_NE(text.find("No such file"), std::string::npos) << text;
    // a Windows path means nothing here
    FailureText(kBryErrLogin, [&] { Client c("C:\\FDB\\DATA.FDB", kUser, kPassword); }, &code);
    EXPECT_EQ(code, kBryErrLogin);
}

// Whether a process other than this one has the file open.
bool OpenedElsewhere(const std::string& file) {
    namespace fs = std::filesystem;
    // The error_code forms turn a folder that cannot be opened into an empty range. Processes end
    // between the listing and the look into their fd folder, and the folders of other users may be
    // closed to us; the throwing forms would fail the test on either.
    std::error_code ec;
    const std::string self = std::to_string(getpid());
    for (const fs::directory_entry& process : fs::directory_iterator("/proc", ec)) {
        const std::string pid = process.path().filename().string();
        // This process is left out because the embedded engine runs inside it and may have the
        // file open itself. Entries of /proc whose names are not all digits, such as "meminfo",
        // are no processes.
        if (pid == self || pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::error_code fdError;
        for (const fs::directory_entry& fd : fs::directory_iterator(process.path() / "fd", fdError)) {
            std::error_code linkError;
            // The links under fd hold the resolved absolute path, and the comparison is by
            // spelling. The caller must therefore pass the name in that form; a relative name or
            // one through a symbolic link would not match, and the answer would be false.
            if (fs::read_symlink(fd.path(), linkError) == fs::path(file))
                return true;
        }
    }
    return false;
}

// The embedded engine opens a file for one program at a time: another
// program's connect is told that the database is held, not that it is
// missing or its login refused.
TEST_F(FbBridge, ADatabaseAnotherProgramHoldsIsToldSo) {
    // The other program gets the same lock folder as this process when the helper names one; an
    // empty name leaves the variable out of the command.
    const std::string lock = testkit::EmbeddedLockFolder();
    // sleep writes nothing into the pipe, so isql connects, waits for input and ends when the pipe
    // closes after two seconds. That wait is the time the database stays held, and the refused
    // connect below has to fall within it.
    const std::string holder = std::string("sh -c \"sleep 2 | ") + (lock.empty() ? "" : "FIREBIRD_LOCK='" + lock + "' ") +
                               "ISC_USER=SYSDBA isql-fb -q '" + name_ + "'\" > /dev/null 2>&1";
    // From here to the join no ASSERT may leave the test: destroying a std::thread that is still
    // joinable ends the whole program.
    std::thread other([&] { EXPECT_EQ(std::system(holder.c_str()), 0); });
    // Once the other program has the file open, the connect is refused.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // Looks every 20 ms instead of sleeping for a fixed time, since the start of isql varies. The
    // deadline of 3 seconds keeps the loop from hanging if isql never opens the file; the checks
    // below then report the failure.
    while (!OpenedElsewhere(name_) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    int code = 0;
    const std::string text = FailureText(kBryErrLocked, [&] { Client c(name_, kUser, kPassword); }, &code);
    // std::system returns when the shell and its pipe have ended, so after the join the file is no
    // longer held and the last Connect can expect success.
    other.join();
    EXPECT_EQ(code, kBryErrLocked) << text;
    EXPECT_NE(text.find("jiný program"), std::string::npos) << text;
    EXPECT_NO_THROW(Connect()) << "free again once the other program ended";
}

TEST_F(FbBridge, RelativeNamesAreFoundInTheDataFolder) {
    testkit::ScopedEnv dataDir("KEL_FB_DATA_DIR", db_->Folder().string());
    {
        // A name without any folder, so it can be found through the environment variable alone.
        // The inner block ends this client before the next one connects.
        Client c(db_->Name() + ".FDB", kUser, kPassword);
        EXPECT_EQ(Text(c.Value("SELECT 1 + 1 FROM RDB$DATABASE")), "2");
    }
    {
        // the system's dir\NAME.FDB form, "\" as the separator
        Client c(db_->Folder().string() + "\\" + db_->Name() + ".FDB", kUser, kPassword);
        EXPECT_EQ(Text(c.Value("SELECT 2 + 1 FROM RDB$DATABASE")), "3");
    }
}

TEST_F(FbBridge, ColumnsAreDescribedAndFetchedAsText) {
    auto c = Connect();
    c->Run("CREATE TABLE T (I INTEGER, S SMALLINT, B BIGINT, N NUMERIC(15,2), D DOUBLE PRECISION, "
           "DT DATE, TM TIME, TS TIMESTAMP, V VARCHAR(300), C CHAR(5), F BOOLEAN, "
           "L BLOB SUB_TYPE TEXT, BIN BLOB SUB_TYPE BINARY, O CHAR(2) CHARACTER SET OCTETS)");
    // The BIGINT is 2^53 + 1, the first whole number a double cannot hold. Had the value passed
    // through a double on its way to text, it would come back as 9007199254740992.
    c->Run("INSERT INTO T VALUES (-42, 7, 9007199254740993, -1234.5, 0.1, '2004-03-05', '07:05:09.25', "
           "'2004-03-05 23:59:59', 'Žluťoučký kůň', 'ab', TRUE, 'dlouhý text', x'00FF10', x'0A0B')");
    c->Run("INSERT INTO T (I) VALUES (NULL)");
    // NULLS LAST puts the filled row at index 0 and the row of NULLs at index 1; the checks below
    // rely on that order.
    std::vector<Row> rows = c->Query("SELECT I, S, B, N, D, DT, TM, TS, V, C, F, L, BIN, O FROM T ORDER BY I NULLS LAST");
    const auto& columns = c->Columns();
    ASSERT_EQ(columns.size(), 14u);
    // Entries are matched to the columns by position, so they must follow the order of the SELECT
    // list. The texts show the forms a value takes: NUMERIC is filled up to its scale (-1234.5
    // gives -1234.50), a fraction of a second has three digits and is left out when zero, CHAR
    // loses its padding, TRUE is "A" and OCTETS come as hex digits.
    struct Expected {
        std::uint8_t type;
        const char* name;
        const char* text;
    } expected[] = {
        {bctInteger, "I", "-42"},
        {bctSmallint, "S", "7"},
        {bctDecimal, "B", "9007199254740993"},
        {bctDecimal, "N", "-1234.50"},
        {bctFloat, "D", "0.1"},
        {bctDate, "DT", "05.03.2004"},
        {bctTime, "TM", "07:05:09.250"},
        {bctDateTime, "TS", "05.03.2004 23:59:59"},
        {bctVarChar, "V", "Žluťoučký kůň"},
        {bctChar, "C", "ab"},
        {bctChar, "F", "A"},
        {bctLong, "L", "dlouhý text"},
        {bctLong, "BIN", "\x00\xFF\x10"},
        {bctChar, "O", "0A0B"},
    };
    ASSERT_EQ(rows.size(), 2u);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(columns[i]->Type, expected[i].type) << expected[i].name;
        EXPECT_EQ(columns[i]->Name, expected[i].name);
        // Column 12 is the binary BLOB, whose first byte is zero. A std::string made from the
        // plain pointer would stop there and be empty, so the length of 3 is given.
        std::string text = i == 12 ? std::string("\x00\xFF\x10", 3) : std::string(expected[i].text);
        EXPECT_EQ(Text(rows[0][i]), text) << expected[i].name;
        // Column 0 is let through here, as i > 0 is false for it, and gets its own NULL check
        // after the loop.
        EXPECT_FALSE(rows[1][i].has_value() && i > 0) << expected[i].name;
    }
    EXPECT_EQ(columns[8]->Length, 300);
    EXPECT_EQ(columns[3]->Scale, 2);
    EXPECT_EQ(rows[1][0], std::nullopt);
}

TEST_F(FbBridge, BindVariablesByNumberAndName) {
    auto c = Connect();
    c->Run("CREATE TABLE T (A INTEGER, B VARCHAR(20), D DATE, TS TIMESTAMP, F BOOLEAN, L BLOB SUB_TYPE TEXT)");
    c->Prepare("INSERT INTO T VALUES (:1, :2, :3, :4, :5, :6)");
    c->BindNumber(1, "5", bbtInteger);
    c->BindNumber(2, "čaj", bbtString);
    c->BindNumber(3, "05.03.2004", bbtDate);
    c->BindNumber(4, "05.03.2004 10:20:30", bbtDateTime);
    c->BindNumber(5, "A", bbtBoolean);
    // 40000 bytes are more than a Firebird VARCHAR can hold (32765), so the value has to arrive as
    // a BLOB. CHAR_LENGTH in the query below then checks its size without fetching it.
    c->BindNumber(6, std::string(40000, 'x'), bbtLongVarChar);
    c->Execute();
    // the same statement again with other values; an empty value is NULL
    c->BindNumber(1, "6", bbtInteger);
    // Variables 4 and 6 are not bound again before the second Execute, and the checks below leave
    // the second row's TS and L alone.
    c->BindNumber(2, "", bbtString);
    c->BindNumber(3, "", bbtDate);
    c->BindNumber(5, "N", bbtBoolean);
    c->Execute();
    // The row with A = 5 is found through B and the row with A = 6 through A, so both binds must
    // arrive for two rows to come back. ORDER BY A makes the row with 5 the first.
    c->Prepare("SELECT A, B, D, TS, F, CHAR_LENGTH(L) FROM T WHERE A = :bA OR B = :bB ORDER BY A");
    c->BindName("bA", "6");
    // The statement says :bB and the bind says BB: variable names match without regard to case.
    c->BindName("BB", "čaj");
    std::vector<Row> rows;
    c->Execute();
    rows = c->Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Text(rows[0][1]), "čaj");
    EXPECT_EQ(Text(rows[0][2]), "05.03.2004");
    EXPECT_EQ(Text(rows[0][3]), "05.03.2004 10:20:30");
    EXPECT_EQ(Text(rows[0][4]), "A");
    EXPECT_EQ(Text(rows[0][5]), "40000");
    EXPECT_EQ(rows[1][1], std::nullopt);
    EXPECT_EQ(rows[1][2], std::nullopt);
    EXPECT_EQ(Text(rows[1][4]), "N");

    std::int32_t err = 0;
    std::string bird;
    // The text as it goes to Firebird, which knows no named or numbered variables: each :name has
    // become a "?" in its place, and the rest is unchanged.
    gfGetBirdSQL(err, c->Cursor(), bird);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(bird, "SELECT A, B, D, TS, F, CHAR_LENGTH(L) FROM T WHERE A = ? OR B = ? ORDER BY A");

    // a variable whose type nothing around it tells is text
    c->Prepare("SELECT :1, :2 || 'x' FROM RDB$DATABASE");
    c->BindNumber(1, "řada");
    c->BindNumber(2, "7", bbtInteger);
    c->Execute();
    rows = c->Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Text(rows[0][0]), "řada");
    EXPECT_EQ(Text(rows[0][1]), "7x");

    // a value that is no number for a number
    c->Prepare("SELECT A FROM T WHERE A = :1");
    // The bind itself takes the text x1 without complaint, as a throw here would fail the test.
    // The conversion to a number is refused by Execute.
    c->BindNumber(1, "x1", bbtInteger);
    int code = 0;
    FailureText(kBryErrOutOfRange, [&] { c->Execute(); }, &code);
    EXPECT_EQ(code, kBryErrOutOfRange);
}

TEST_F(FbBridge, CursorsShareOneTransaction) {
    auto a = Connect();
    auto b = Connect();
    a->Run("CREATE TABLE T (A INTEGER)");
    a->Run("INSERT INTO T VALUES (1)");
    EXPECT_EQ(Text(b->Value("SELECT COUNT(*) FROM T")), "1");  // uncommitted, same transaction
    EXPECT_EQ(GetACTIVE_TRANSACTION() & 0xFF, 1);
    b->Rollback();  // ends it for a as well
    // The count is 0 and not an error about a missing table, so the rollback took back the row but
    // not the CREATE TABLE before it.
    EXPECT_EQ(Text(a->Value("SELECT COUNT(*) FROM T")), "0");
    a->Run("INSERT INTO T VALUES (2)");
    b->Commit();
    EXPECT_EQ(GetACTIVE_TRANSACTION() & 0xFF, 0);
    // The row with 2 was written by a and committed by b, so this rollback finds nothing to undo
    // and the count below stays 1.
    a->Rollback();
    EXPECT_EQ(Text(b->Value("SELECT COUNT(*) FROM T")), "1");
    // another process sees only what was committed; the embedded engine
    // opens a database for one process at a time
    a->Run("INSERT INTO T VALUES (3)");
    // Both clients must go before isql can open the file. The row with 3 was not committed and
    // disappears with them, so isql counts 1.
    a.reset();
    b.reset();
    std::string out = db_->IsqlOrThrow("SET LIST ON; SELECT COUNT(*) AS N FROM T;");
    // With SET LIST ON isql prints the column name, padding and value on one line, so the number
    // of blanks in this text matters.
    EXPECT_NE(out.find("N                               1"), std::string::npos);
}

TEST_F(FbBridge, PreservedCursorKeepsItsResultAcrossCommit) {
    auto setup = Connect();
    setup->Run("CREATE TABLE T (A INTEGER)");
    for (int i = 1; i <= 5; ++i)
        setup->Run("INSERT INTO T VALUES (" + std::to_string(i) + ")");
    setup->Commit();

    auto reader = Connect();
    auto writer = Connect();
    // Preserve comes before the statement whose result it is to keep. The client named plain runs
    // the same SELECT without it and loses its result at the commit.
    reader->Preserve(true);
    reader->Run("SELECT A FROM T ORDER BY A");
    // Next is dereferenced without a check, so a result that ended early would be undefined
    // behaviour here and not a failed expectation. The counted rows 1 to 5 are what makes it
    // valid.
    ASSERT_EQ(Text((*reader->Next())[0]), "1");
    writer->Run("UPDATE T SET A = A + 10 WHERE A = 5");
    writer->Commit();
    ASSERT_EQ(Text((*reader->Next())[0]), "2");

    auto plain = Connect();
    plain->Run("SELECT A FROM T ORDER BY A");
    ASSERT_TRUE(plain->Next());
    writer->Commit();  // nothing pending: still ends the transaction
    writer->Run("UPDATE T SET A = A WHERE A = 1");
    writer->Commit();
    // the preserved result goes on, the other one was closed by the commit
    EXPECT_EQ(Text((*reader->Next())[0]), "3");
    int code = 0;
    // The writer's commit ends the transaction that all clients share, so a result without
    // Preserve is closed by a commit made through another client. Its next fetch answers that
    // there is no statement.
    FailureText(kBryErrNoStatement, [&] { plain->Next(); }, &code);
    EXPECT_EQ(code, kBryErrNoStatement);
    // a rollback keeps it as well
    writer->Run("DELETE FROM T");
    writer->Rollback();
    EXPECT_EQ(Text((*reader->Next())[0]), "4");
    EXPECT_TRUE(reader->Next());  // the last row, as the sort found it when the result opened
    EXPECT_FALSE(reader->Next());
}

TEST_F(FbBridge, ResultSetModeScrollsAndCounts) {
    auto c = Connect();
    c->Run("CREATE TABLE T (A INTEGER)");
    // The values run from 0 to 36, so each value equals the zero-based number of its row and the
    // checks below can read the position from the value.
    for (int i = 0; i < 37; ++i)
        c->Run("INSERT INTO T VALUES (" + std::to_string(i) + ")");
    c->ResultSetMode(true);
    c->Run("SELECT A FROM T ORDER BY A");
    EXPECT_EQ(c->RowCount(), 37);
    EXPECT_EQ(Text((*c->Next())[0]), "0");  // counting kept the position
    // MoveTo places the cursor in front of the row, so Next returns row 20 itself. After Next has
    // returned 21, Back returns 20, the row before the one fetched last.
    c->MoveTo(20);
    EXPECT_EQ(Text((*c->Next())[0]), "20");
    EXPECT_EQ(Text((*c->Next())[0]), "21");
    EXPECT_EQ(Text((*c->Back())[0]), "20");
    c->MoveTo(36);
    EXPECT_EQ(Text((*c->Next())[0]), "36");
    EXPECT_FALSE(c->Next());
    // After Next has run off the end, Back returns the last row, not the one before it.
    EXPECT_EQ(Text((*c->Back())[0]), "36");
    c->MoveTo(0);
    EXPECT_EQ(Text((*c->Next())[0]), "0");
    EXPECT_FALSE(c->Back());  // the start
    int past = 0;
    // With 37 rows the last valid number is 36, so 37 is the smallest one that is refused.
    FailureText(kBryErrResultSet, [&] { c->MoveTo(37); }, &past);
    EXPECT_EQ(past, kBryErrResultSet) << "a row past the end";

    c->Run("SELECT A FROM T WHERE A < 0");
    EXPECT_EQ(c->RowCount(), 0);
    EXPECT_FALSE(c->Next());

    // The mode is switched before Run, and a result opened without it cannot be counted: RowCount
    // fails instead of giving a number.
    c->ResultSetMode(false);
    c->Run("SELECT A FROM T");
    int code = 0;
    FailureText(kBryErrResultSet, [&] { c->RowCount(); }, &code);
    EXPECT_EQ(code, kBryErrResultSet);
}

TEST_F(FbBridge, RowIdFindsTheRowUntilItChanges) {
    auto c = Connect();
    auto other = Connect();
    c->Run("CREATE TABLE T (A INTEGER, B VARCHAR(10))");
    c->Run("INSERT INTO T VALUES (1, 'x')");
    c->Run("INSERT INTO T VALUES (2, 'y')");
    c->Commit();
    // Firebird has no ROWID column of its own. It comes back as text, which the statements below
    // put into a WHERE as a quoted literal or pass as a bound variable.
    std::vector<Row> rows = c->Query("SELECT ROWID, A FROM T ORDER BY A");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(c->Columns()[0]->Name, "ROWID");
    ASSERT_EQ(c->Columns().size(), 2u);
    std::string first = *rows[0][0];
    std::string second = *rows[1][0];
    EXPECT_NE(first, second);
    EXPECT_EQ(Text(c->Value("SELECT A FROM T WHERE ROWID = '" + first + "'")), "1");

    // the update through the ROWID works once; then the row has changed
    c->Run("UPDATE T SET B = 'z' WHERE ROWID = '" + first + "'");
    c->Commit();
    std::string text;
    int code = 0;
    text = FailureText(kBryErrRowChanged, [&] { c->Run("UPDATE T SET B = 'w' WHERE ROWID = '" + first + "'"); },
                       &code);
    EXPECT_EQ(code, kBryErrRowChanged) << text;
    // a change through another statement counts as well, bound or literal
    other->Run("UPDATE T SET B = 'v' WHERE A = 2");
    c->Prepare("DELETE FROM T WHERE ROWID = :1");
    c->BindNumber(1, second);
    // The other client has not committed its update, but both share one transaction, so the change
    // already counts against the ROWID read earlier.
    FailureText(kBryErrRowChanged, [&] { c->Execute(); }, &code);
    EXPECT_EQ(code, kBryErrRowChanged);
    // Text that could not be any row's ROWID gets the same error as an outdated one, not a syntax
    // or conversion error.
    FailureText(kBryErrRowChanged, [&] { c->Run("DELETE FROM T WHERE ROWID = 'not-a-rowid'"); }, &code);
    EXPECT_EQ(code, kBryErrRowChanged);
    // within one transaction too, where the record version stays: the
    // row's values tell the change
    c->Run("INSERT INTO T VALUES (3, 'q')");
    std::string third = *c->Value("SELECT ROWID FROM T WHERE A = 3");
    c->Run("UPDATE T SET B = 'r' WHERE A = 3");
    FailureText(kBryErrRowChanged, [&] { c->Run("UPDATE T SET B = 's' WHERE ROWID = '" + third + "'"); }, &code);
    EXPECT_EQ(code, kBryErrRowChanged);
    // Removes the third row so that the final count is clear: after the last DELETE takes the row
    // with A = 2, the row with A = 1 is the one left.
    c->Run("DELETE FROM T WHERE A = 3");
    // a fresh ROWID works
    std::string fresh = *c->Value("SELECT ROWID FROM T WHERE A = 2");
    c->Prepare("DELETE FROM T WHERE ROWID = :1");
    c->BindNumber(1, fresh);
    EXPECT_NO_THROW(c->Execute());
    EXPECT_EQ(Text(c->Value("SELECT COUNT(*) FROM T")), "1");
}

TEST_F(FbBridge, EngineErrorsAnswerWithSqlBaseNumbers) {
    auto c = Connect();
    c->Run("CREATE TABLE P (ID INTEGER NOT NULL PRIMARY KEY, V VARCHAR(3))");
    c->Run("CREATE TABLE K (ID INTEGER NOT NULL PRIMARY KEY, P INTEGER REFERENCES P (ID))");
    c->Run("INSERT INTO P VALUES (1, 'a')");
    // This row makes P's row 1 a parent in use. The DELETE case below depends on it, and the later
    // count of 1 in K shows that it outlived the failures in between.
    c->Run("INSERT INTO K VALUES (1, 1)");
    // Each case must fail without changing the tables, because the cases after it build on the
    // same rows. 'long' has four characters for a VARCHAR(3), and 99 is no ID in P.
    struct Case {
        const char* sql;
        int code;
    } cases[] = {
        {"INSERT INTO P VALUES (1, 'b')", kBryErrDuplicateKey},
        {"INSERT INTO K VALUES (2, 99)", kBryErrNoParent},
        {"DELETE FROM P WHERE ID = 1", kBryErrRowInUse},
        {"INSERT INTO P VALUES (NULL, 'c')", kBryErrNotNull},
        {"INSERT INTO P VALUES (3, 'long')", kBryErrOutOfRange},
        {"SELECT * FROM NOSUCH", kBryErrNoTable},
        {"SELECT NOSUCH FROM P", kBryErrNoColumn},
        {"SELEKT 1 FROM P", kBryErrSyntax},
        {"SET TRANSACTION READ ONLY", kBryErrSyntax},
    };
    for (const Case& k : cases) {
        int code = 0;
        std::string text = FailureText(k.code, [&] { c->Run(k.sql); }, &code);
        EXPECT_EQ(code, k.code) << k.sql << ": " << text;
        std::uint16_t last = 0;
        std::int32_t err = 0;
        // The number thrown by the client must also be the one the cursor remembers, so callers
        // can ask for it after the failed call.
        gfRetErrCode(err, c->Cursor(), last);
        EXPECT_EQ(last, k.code) << k.sql;
    }
    // the cursor goes on after a failure, and the transaction too
    EXPECT_EQ(Text(c->Value("SELECT COUNT(*) FROM K")), "1");
    // the text carries Firebird's own words
    std::string text = FailureText(kBryErrNoTable, [&] { c->Run("SELECT * FROM NOSUCH"); });
    EXPECT_NE(text.find("NOSUCH"), std::string::npos) << text;

    std::int32_t err = 0;
    TBryCursor bad = 9999;
    gfSqlExecute(err, bad);
    EXPECT_EQ(err, kBryErrInvalidCursor);
    // a failed prepare leaves nothing compiled
    gfIfCompiled(err, c->Cursor());
    EXPECT_EQ(err, kBryErrNotCompiled);
    c->Prepare("SELECT 1 FROM RDB$DATABASE");
    gfIfCompiled(err, c->Cursor());
    EXPECT_EQ(err, 0);
    Client fresh(name_, kUser, kPassword);
    gfIfCompiled(err, fresh.Cursor());
    EXPECT_EQ(err, kBryErrNotCompiled);
}

TEST_F(FbBridge, StructureChangesAreUsableAtOnce) {
    auto c = Connect();
    // The condition 1 = 0 selects no row, so nothing is inserted and RDB$DATABASE keeps its single
    // row, which many statements in these tests select from.
    c->Run("INSERT INTO RDB$DATABASE (RDB$DESCRIPTION) SELECT NULL FROM RDB$DATABASE WHERE 1 = 0");
    c->Run("CREATE TABLE T (A INTEGER)");
    c->Run("INSERT INTO T VALUES (1)");
    // Firebird applies structure changes at commit. The test calls no Commit, yet the next line
    // already uses column B and the row inserted before the change is still there.
    c->Run("ALTER TABLE T ADD B VARCHAR(5)");
    c->Run("UPDATE T SET B = 'x'");
    EXPECT_EQ(Text(c->Value("SELECT B FROM T")), "x");
}

TEST_F(FbBridge, IntoVariablesAreNamed) {
    auto c = Connect();
    // Firebird takes INTO only inside procedural code, so for the Execute below to succeed the
    // clause must not reach the engine.
    c->Prepare("SELECT 1, 'a' FROM RDB$DATABASE INTO :nJedna, :sText");
    std::int32_t err = 0;
    std::uint16_t count = 0;
    gfNumberInto(err, c->Cursor(), count);
    ASSERT_EQ(count, 2);
    std::string name;
    // INTO variables are numbered from 1, and the name comes back in capitals without the colon:
    // :sText gives STEXT.
    gfDescriptInto(err, c->Cursor(), 2, name);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(name, "STEXT");
    c->Execute();
    std::vector<Row> rows = c->Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Text(rows[0][1]), "a");
}

TEST_F(FbBridge, LongValuesAreReadInPieces) {
    auto c = Connect();
    c->Run("CREATE TABLE T (L BLOB SUB_TYPE TEXT)");
    std::string big;
    for (int i = 0; i < 70000; ++i)
        big += static_cast<char>("aábčd"[i % 5]);
    c->Prepare("INSERT INTO T VALUES (:1)");
    c->BindNumber(1, big, bbtLongVarChar);
    c->Execute();
    // pieces of 32000, 32000 and 6000 bytes
    c->Run("SELECT L FROM T");
    std::int32_t err = 0;
    // The exports are called directly because the client's own fetching reads long columns itself,
    // which would hide the sizes of the pieces.
    std::int32_t answer = gfSqlFetch(err, c->Cursor());
    ASSERT_EQ(answer, kBryFetchRow);
    std::int32_t size = 0;
    gfGetLongSize(err, c->Cursor(), 1, size);
    EXPECT_EQ(size, 70000);
    std::string read(70000, 0);
    std::vector<std::int32_t> pieces;
    std::int32_t offset = 0;
    while (true) {
        std::int32_t got = 0;
        // The request is capped at what is left, so the last one asks for 70000 - 64000 = 6000
        // bytes and cannot write past the end of the buffer. The check for got == 0 ends the loop
        // if the value turns out shorter than its stated size.
        gfReadLong(err, c->Cursor(), 1, read.data() + offset, std::min(32000, size - offset), got);
        ASSERT_EQ(err, 0);
        if (got == 0)
            break;
        pieces.push_back(got);
        offset += got;
        if (offset == size)
            break;
    }
    gfEndLong(err, c->Cursor());
    EXPECT_EQ(pieces, (std::vector<std::int32_t>{32000, 32000, 6000}));
    EXPECT_EQ(read, big);
}

TEST_F(FbBridge, CopyTableCopiesThroughASecondCursor) {
    auto from = Connect();
    auto to = Connect();
    from->Run("CREATE TABLE A (X INTEGER, Y VARCHAR(10), L BLOB SUB_TYPE TEXT)");
    from->Run("CREATE TABLE B (X INTEGER, Y VARCHAR(10), L BLOB SUB_TYPE TEXT)");
    from->Run("INSERT INTO A VALUES (1, 'ř', 'dlouhé')");
    from->Run("INSERT INTO A VALUES (2, NULL, NULL)");
    std::int32_t err = 0;
    // The first cursor reads and the second one inserts, with column n of the SELECT going to
    // variable n. The copied rows are then read through the first cursor with no commit in
    // between, as both share the transaction.
    gfCopyTable(err, from->Cursor(), to->Cursor(), "SELECT X, Y, L FROM A",
                "INSERT INTO B (X, Y, L) VALUES ( :1, :2, :3)");
    ASSERT_EQ(err, 0);
    std::vector<Row> rows = from->Query("SELECT X, Y, L FROM B ORDER BY X");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Text(rows[0][1]), "ř");
    EXPECT_EQ(Text(rows[0][2]), "dlouhé");
    EXPECT_EQ(rows[1][1], std::nullopt);
}

TEST_F(FbBridge, StopCancelsARunningStatement) {
    auto c = Connect();
    std::int32_t err = 0;
    std::uint16_t process = 0;
    std::uint16_t unused = 0;
    gfBackendInformation(err, c->Cursor(), process, unused);
    ASSERT_EQ(err, 0);
    std::uint16_t server = 0;
    gfConnectServer(err, server, "server", "");
    ASSERT_EQ(err, 0);
    // Joins RDB$FIELDS with itself four times, so n rows make n^4 combinations to count; 200 rows
    // would already give 1.6 billion. That is far more than the engine can finish before the stop
    // comes.
    c->Prepare("SELECT COUNT(*) FROM RDB$FIELDS A, RDB$FIELDS B, RDB$FIELDS C, RDB$FIELDS D");
    std::atomic<bool> done{false};
    std::int32_t runErr = 0;
    auto started = std::chrono::steady_clock::now();
    // The counting may take place in the execute or in the first fetch, so the thread does both
    // and keeps the first error. The main thread reads runErr after the join, which makes the
    // plain integer valid to share. No ASSERT may stand between here and the join.
    std::thread statement([&] {
        gfSqlExecute(runErr, c->Cursor());
        if (runErr == 0)
            gfSqlFetch(runErr, c->Cursor());
        done = true;
    });
    // Gives the thread time to get into the engine, since the stop has to meet a running
    // statement.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::int32_t breakErr = 0;
    gfBreakServerProcess(breakErr, server, process);
    statement.join();
    auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(breakErr, 0);
    EXPECT_NE(runErr, 0);
    // The time limit tells a cancelled statement from one that ran for a long time and failed by
    // itself.
    EXPECT_LT(took, std::chrono::seconds(10));
    gfDisConnectServer(err, server);
    EXPECT_EQ(err, 0);
    // the cursor serves the next statement
    EXPECT_EQ(Text(c->Value("SELECT 1 FROM RDB$DATABASE")), "1");
}

TEST_F(FbBridge, PicturesFormatAndReadTheInternalValue) {
    double value = 0;
    std::int32_t length = 0;
    const char picture[] = "dd.mm.yyyy-hh:mi:ss";
    // The picture is passed with its length, and sizeof counts the closing zero, hence the minus
    // 1: 20 - 1 = 19 characters. This is an ASSERT because the calls below format the value and
    // length it fills in.
    ASSERT_EQ(gfsqlxpd(&value, length, "05.03.2004-07:05:09", picture, sizeof(picture) - 1), 0);
    EXPECT_EQ(length, kBryInternalDateSize);
    std::string result;
    std::int32_t err = 0;
    gfSqlExtDateToPicture(result, err, &value, length, "dd.mm.yyyy");
    EXPECT_EQ(result, "05.03.2004");
    gfSqlExtTimeToPicture(result, err, &value, length, "hh:mi:ss");
    EXPECT_EQ(result, "07:05:09");
    gfDateTimeToServerPicture(result, err, "10:20:30.500", "hh:mi:ss.999", 7);
    EXPECT_EQ(result, "10:20:30.500");
    // 31 February fits the picture but is no date. The next line has a valid date but lacks the
    // time the picture asks for. Both are refused.
    EXPECT_NE(gfsqlxpd(&value, length, "31.02.2004-07:05:09", picture, sizeof(picture) - 1), 0);
    EXPECT_NE(gfsqlxpd(&value, length, "05.03.2004", picture, sizeof(picture) - 1), 0);
}

}  // namespace

namespace {

// The statements of an isql script: ";" ends one until SET TERM names
// another terminator; comments stay with their statement.
std::vector<std::string> ScriptStatements(const std::string& script) {
    // Walks the script once. Comments and quoted texts are copied whole, so a terminator inside
    // them ends nothing; other characters gather in current until the terminator is met. Text
    // after the last terminator is not returned.
    std::vector<std::string> statements;
    std::string terminator = ";";
    std::string current;
    std::size_t i = 0;
    while (i < script.size()) {
        if (script.compare(i, 2, "/*") == 0) {
            std::size_t end = script.find("*/", i + 2);
            end = end == std::string::npos ? script.size() : end + 2;
            current += script.substr(i, end - i);
            i = end;
            continue;
        }
        if (script[i] == '\'') {
            std::size_t end = i + 1;
            // A doubled quote is a quote inside the text and is stepped over as a pair; a single
            // one ends the text. In 'it''s' the pair after t is skipped and the quote after s
            // closes it. Without a closing quote the rest of the script is taken.
            while (end < script.size() && !(script[end] == '\'' && (end + 1 >= script.size() || script[end + 1] != '\'')))
                end += script[end] == '\'' ? 2 : 1;
            current += script.substr(i, end + 1 - i);
            i = end + 1;
            continue;
        }
        if (script.compare(i, terminator.size(), terminator) == 0) {
            std::string statement = current;
            current.clear();
            i += terminator.size();
            // Blanks and comments in front belong to no statement.
            while (true) {
                // Loops because several comments may stand in a row, with blanks between them.
                // Comments further inside the statement stay.
                std::size_t first = statement.find_first_not_of(" \t\r\n");
                statement = first == std::string::npos ? std::string() : statement.substr(first);
                if (statement.compare(0, 2, "/*") != 0)
                    break;
                std::size_t end = statement.find("*/");
                statement = end == std::string::npos ? std::string() : statement.substr(end + 2);
            }
            if (statement.empty())
                continue;
            std::string head = statement.substr(0, 8);
            for (char& c : head)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            // SET TERM is an isql command the engine does not know, so it is carried out here and
            // not returned. With ";" in force, "SET TERM ^ ;" leaves " ^ " as the rest and makes
            // "^" the terminator; "SET TERM ; ^" later turns it back.
            if (head == "SET TERM") {
                std::string rest = statement.substr(8);
                std::size_t a = rest.find_first_not_of(" \t\r\n");
                std::size_t b = rest.find_last_not_of(" \t\r\n");
                terminator = rest.substr(a, b - a + 1);
                continue;
            }
            statements.push_back(statement);
            continue;
        }
        current += script[i++];
    }
    return statements;
}

}  // namespace

// The database builder runs the server functions script through the
// bridge, statement by statement.
TEST_F(FbBridge, ServerFunctionsScriptRunsThroughTheBridge) {
    std::vector<std::string> statements = ScriptStatements(testkit::ReadFile(testkit::ServerFunctionsScript()));
    // Without a lower bound an empty or badly split script would pass the loop below without
    // running anything.
    ASSERT_GE(statements.size(), 12u);
    auto c = Connect();
    for (const std::string& statement : statements)
        ASSERT_NO_THROW(c->Run(statement)) << statement.substr(0, 80);
    // The start counts from 0 and in characters, not bytes: Ž, l, then u, ť, o. The double nearest
    // to 2.675 lies a little below it, so rounding that double plainly would give 2.67.
    EXPECT_EQ(Text(c->Value("SELECT psubstring('Žluťoučký', 2, 3) || pstring(pround(2.675, 2), 2) FROM RDB$DATABASE")),
              "uťo2.68");
    EXPECT_EQ(Text(c->Value("SELECT COUNT(*) FROM RDB$FUNCTIONS WHERE RDB$FUNCTION_NAME STARTING WITH 'P' AND "
                            "RDB$SYSTEM_FLAG = 0")),
              "12");
}

// UNLOAD writes a table as INSERT statements and LOAD runs them again,
// with the file on the client (as the query passes it) or here.
TEST_F(FbBridge, UnloadAndLoadOfATable) {
    auto c = Connect();
    c->Run("CREATE TABLE T (ID INTEGER, NAME VARCHAR(40), D DATE, TS TIMESTAMP, F DOUBLE PRECISION, "
           "N NUMERIC(15,2), L BLOB SUB_TYPE TEXT, B BOOLEAN)");
    c->Run("INSERT INTO T VALUES (1, 'Řeřicha''s', '2004-03-05', '2004-03-05 07:05:09.25', 0.1, -12.5, "
           "'dlouhý', TRUE)");
    c->Run("INSERT INTO T (ID) VALUES (2)");
    c->Commit();

    std::int32_t err = 0;
    std::string file = (db_->Folder() / "t.unl").string();
    c->Prepare("UNLOAD DATA '" + file + "' ON CLIENT T");
    EXPECT_EQ(gfGetCommandType(err, c->Cursor()) & 0xFF, kBryCmdUnload);
    char buffer[256] = {};
    // The length goes in as the room in the buffer and comes out as the size of the answer, so it
    // has to be set again before the next call.
    std::uint16_t length = sizeof(buffer);
    ASSERT_EQ(gfsqlget(c->Cursor(), kBryGetHasClientFile, buffer, length), 0);
    EXPECT_EQ(buffer[0], 1);
    length = sizeof(buffer);
    ASSERT_EQ(gfsqlget(c->Cursor(), kBryGetClientFileName, buffer, length), 0);
    EXPECT_EQ(std::string(buffer, length), file);
    c->Execute();
    // as the query reads it: column 1 of each row in pieces until an empty one
    std::string content;
    while (gfSqlFetch(err, c->Cursor()) == kBryFetchRow) {
        // Sixteen bytes are less than a single INSERT line, so a row takes several reads. A piece
        // may end in the middle of a UTF-8 character; the bytes are joined before anything looks
        // at the text.
        char piece[16];
        std::int32_t got = 0;
        do {
            gfReadLong(err, c->Cursor(), 1, piece, sizeof(piece), got);
            ASSERT_EQ(err, 0);
            content.append(piece, static_cast<std::size_t>(got));
        } while (got > 0);
        gfEndLong(err, c->Cursor());
    }
    // The file holds SQL literals, not the texts a fetch gives: the quote is doubled again, dates
    // are in ISO order and the boolean is TRUE instead of "A".
    EXPECT_NE(content.find("INSERT INTO T (ID, NAME, D, TS, F, N, L, B) VALUES (1, 'Řeřicha''s', '2004-03-05', "
                           "'2004-03-05 07:05:09.250', 0.1, -12.50, 'dlouhý', TRUE);"),
              std::string::npos)
        << content;

    c->Run("DELETE FROM T");
    c->Prepare("LOAD SQL '" + file + "' ON CLIENT T");
    EXPECT_EQ(gfGetCommandType(err, c->Cursor()) & 0xFF, kBryCmdLoad);
    // For a file on the client the bridge gets the content as variable 1.
    c->BindNumber(1, content, bbtTypedBinary);
    c->Execute();
    std::int32_t rows = 0;
    gfNumberOfRow(err, c->Cursor(), rows);
    // One for each INSERT in the content, the row with just an ID included.
    EXPECT_EQ(rows, 2);
    std::vector<Row> back = c->Query("SELECT ID, NAME, D, TS, F, N, L, B FROM T ORDER BY ID");
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(Text(back[0][1]), "Řeřicha's");
    EXPECT_EQ(Text(back[0][3]), "05.03.2004 07:05:09.250");
    EXPECT_EQ(Text(back[0][6]), "dlouhý");
    EXPECT_EQ(Text(back[0][7]), "A");
    EXPECT_EQ(back[1][1], std::nullopt);

    // the file here, and a file that holds more than rows
    c->Run("UNLOAD DATA '" + file + "' ON SERVER SELECT ID, NAME FROM T WHERE ID = 1");
    c->Run("DELETE FROM T");
    c->Run("LOAD SQL '" + file + "' ON SERVER T");
    EXPECT_EQ(Text(c->Value("SELECT NAME FROM T")), "Řeřicha's");
    // The second statement is valid SQL but no INSERT, and LOAD answers it with a syntax error
    // instead of running the DELETE.
    testkit::WriteFile(file, "INSERT INTO T (ID) VALUES (5);\r\nDELETE FROM T;\r\n");
    int code = 0;
    FailureText(kBryErrSyntax, [&] { c->Run("LOAD SQL '" + file + "' ON SERVER T"); }, &code);
    EXPECT_EQ(code, kBryErrSyntax);
    FailureText(kBryErrClientFile, [&] { c->Run("LOAD SQL '/no/such/file' ON SERVER T"); }, &code);
    EXPECT_EQ(code, kBryErrClientFile);
    FailureText(kBryErrNoTable, [&] { c->Run("UNLOAD DATA '" + file + "' ON SERVER NOSUCH"); }, &code);
    EXPECT_EQ(code, kBryErrNoTable);
}

TEST_F(FbBridge, BadArgumentsAnswerWithErrors) {
    std::int32_t err = 0;
    TBryCursor cursor = 0;
    gfSqlConnect(err, cursor, nullptr, nullptr, nullptr);
    EXPECT_EQ(err, kBryErrLogin);
    EXPECT_EQ(cursor, 0);
    auto c = Connect();
    gfSqlPrepare(err, c->Cursor(), nullptr);
    EXPECT_NE(err, 0);
    gfSqlPrepare(err, c->Cursor(), "SELECT CAST('abc' AS VARCHAR(5)), 1 FROM RDB$DATABASE");
    ASSERT_EQ(err, 0);
    // The x bytes and the length of -1 are marks: a zero found in either after the fetch was
    // written by the bridge.
    char small[4] = {'x', 'x', 'x', 'x'};
    std::int32_t length = -1;
    std::uint8_t status = 0;
    // A negative size is accepted when the buffer is set and counts as no room at the fetch, which
    // then writes the closing zero alone.
    gfSetFetchBuffer(err, c->Cursor(), 1, bfcText, small, -5, &length, &status);
    EXPECT_EQ(err, 0);
    // The SELECT has two columns, so column 9 is refused and the buffer set for column 1 stays in
    // force.
    gfSetFetchBuffer(err, c->Cursor(), 9, bfcText, small, 3, &length, &status);
    EXPECT_EQ(err, kBryErrNoColumn);
    gfSqlExecute(err, c->Cursor());
    ASSERT_EQ(gfSqlFetch(err, c->Cursor()), kBryFetchRow);
    EXPECT_EQ(length, 0);  // no room: nothing written but the end
    EXPECT_EQ(small[0], 0);
    std::int32_t got = 0;
    // Column 2 is the number 1, not a long value, so reading it in pieces is an error whatever the
    // buffer is.
    gfReadLong(err, c->Cursor(), 2, nullptr, 10, got);
    EXPECT_EQ(err, kBryErrLongValue);
    // Bind variables are numbered from 1, so 0 is refused.
    gfBindDataByNummber(err, c->Cursor(), 0, "x", 1, bbtString);
    EXPECT_EQ(err, kBryErrBind);
    std::string name;
    // The statement has no INTO clause, so even variable 1 does not exist.
    gfDescriptInto(err, c->Cursor(), 1, name);
    EXPECT_EQ(err, kBryErrNoColumn);
}
