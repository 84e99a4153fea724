// The database files of the SQLBase kinds: a read-only file is read, a file
// that is no database is refused and left as it is, the tables keep to their
// column types also for the builder's databases and for SQLite's own tool,
// and a failed connect tells why.

#include "BridgeLibrary.h"
#include "ChildProcess.h"
#include "Cp1250.h"
#include "SqliteTestDb.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs each test against both bridge libraries, with the library's file name as the test
// parameter. A test puts a file into a temporary database folder, connects through the bridge and
// compares error numbers, message texts and the file's bytes. The helpers carry this path: Connect
// gives the cursor, Run prepares and executes on it, and CursorText reads the message, so it has
// to follow the Run it asks about. Work that needs restricted rights goes through AsOrdinaryUser,
// which hands back only text.
class SqlBaseFiles : public ::testing::TestWithParam<const char*> {
protected:
    const brytest::BridgeLibrary& Bry() const { return brytest::LoadBridge(GetParam()); }

    // Connects; the answer is Err, and the text gfsqltem gives without a
    // cursor when the connect failed.
    std::int32_t Connect(const std::string& name, TBryCursor& cursor, std::string* failure = nullptr) const {
        // Starting from -1 makes a call that leaves err untouched count as a failure.
        std::int32_t err = -1;
        cursor = 0;
        Bry().gfSqlConnect(err, cursor, name.c_str(), "SYSADM", "");
        if (err != 0 && failure) {
            // No cursor exists after a failed connect, so the text is asked for with cursor 0. The
            // extended number must then be the connect's own, or the text would belong to some
            // other error.
            char buffer[1024] = {};
            std::uint16_t length = 0;
            std::int32_t extended = 0;
            EXPECT_EQ(Bry().gfsqltem(0, extended, 1, buffer, sizeof buffer, length), 0);
            EXPECT_EQ(extended, err);
            *failure = std::string(buffer, length);
        }
        return err;
    }
    // Answers the first error met: a failed prepare skips the execute, so its number is not
    // overwritten and CursorText can still tell about it.
    std::int32_t Run(TBryCursor cursor, const std::string& sql) const {
        std::int32_t err = -1;
        Bry().gfSqlPrepare(err, cursor, sql.c_str());
        if (err == 0)
            Bry().gfSqlExecute(err, cursor);
        return err;
    }
    std::string CursorText(TBryCursor cursor) const {
        char buffer[1024] = {};
        std::uint16_t length = 0;
        std::int32_t extended = 0;
        Bry().gfsqltem(cursor, extended, 1, buffer, sizeof buffer, length);
        return std::string(buffer, length);
    }
};

// Runs body in a child process that is not the superuser (as whom every
// file is writable), answering what body wrote, or "exit N" when it ended
// otherwise.
std::string AsOrdinaryUser(const std::function<std::string()>& body) {
    // The pipe is the only way back from the child. fork copies the memory, so variables body
    // changes, and test failures it records, stay in the child; whatever the test is to judge has
    // to be in the returned text.
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return "no pipe";
    pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        // The group goes first, because after setuid the process no longer has the right to change
        // it. Run by an ordinary user, the test keeps that user.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(3);
        std::string result = body();
        ssize_t written = write(pipeEnds[1], result.data(), result.size());
        // _exit ends the child without the exit handlers and buffered output inherited from the
        // test program, which would otherwise run or appear twice. A short write gives 4.
        _exit(written == static_cast<ssize_t>(result.size()) ? 0 : 4);
    }
    // The parent's copy of the write end must be closed, or the read below would never see the end
    // of the data.
    close(pipeEnds[1]);
    std::string result;
    char buffer[256];
    // Reads to the end before waiting for the child: a child blocked on a full pipe would not
    // exit, and waitpid would hang.
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal has no exit code and is told as "exit -1".
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "exit " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return result;
}

TEST_P(SqlBaseFiles, AReadOnlyDatabaseIsReadAndRefusesWrites) {
    testkit::SqliteTestDb db("RONLY");
    testkit::Sqlite3Cli(db.File(), "CREATE TABLE T (ID INTEGER); INSERT INTO T VALUES (7);\n");
    const std::string before = testkit::ReadFile(db.File());
    // Readable by everybody, writable by nobody: the file and its folder.
    fs::permissions(db.File(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Without write permission on the folder no journal or WAL file can be created beside the
    // database either, so reading has to work without them.
    fs::permissions(db.Folder(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // The connect, too, happens in the child, so the file is opened with the ordinary user's
    // rights. On a failed connect the answer has no semicolon, and the first check below shows the
    // whole text.
    const std::string answers = AsOrdinaryUser([&] {
        TBryCursor cursor = 0;
        std::string failure;
        std::int32_t err = Connect(db.Name(), cursor, &failure);
        if (err != 0)
            return "connect " + std::to_string(err) + " " + failure;
        // One byte more than the 16 given to the bridge, so the zero at the end stays even when
        // the buffer is filled.
        char id[17] = {};
        std::int32_t length = 0;
        std::uint8_t status = 0;
        Bry().gfSqlPrepare(err, cursor, "SELECT ID FROM T");
        Bry().gfSetFetchBuffer(err, cursor, 1, bfcText, id, 16, &length, &status);
        Bry().gfSqlExecute(err, cursor);
        std::int32_t answer = Bry().gfSqlFetch(err, cursor);
        std::string read = "read " + std::to_string(answer) + " " + id;
        err = Run(cursor, "INSERT INTO T VALUES (8)");
        std::string write = "write " + std::to_string(err) + " " + CursorText(cursor);
        Bry().gfSqlDisConnect(err, cursor);
        return read + "; " + write;
    });
    // Removing files needs write permission on their folder, not on the files, so restoring the
    // folder is enough for clearing up.
    fs::permissions(db.Folder(), fs::perms::owner_all);
    EXPECT_EQ(answers.substr(0, answers.find(';')), "read 0 7");
    EXPECT_NE(answers.find("write 1009 "), std::string::npos) << text::Cp1250ToUtf8Lossy(answers);
    EXPECT_NE(answers.find("jen pro čtení"), std::string::npos) << text::Cp1250ToUtf8Lossy(answers);
    EXPECT_EQ(testkit::ReadFile(db.File()), before) << "the file is as it was";
}

TEST_P(SqlBaseFiles, AFileThatIsNoDatabaseIsRefusedAndLeftAlone) {
    // The three files are one of no bytes, one of plain text, and one holding only the first 12
    // bytes of SQLite's 16-byte header string, which a check of the beginning alone could take for
    // a database.
    testkit::SqliteTestDb db;
    struct Case {
        const char* name;
        std::string bytes;
        const char* said;
    } const cases[] = {
        {"EMPTY", "", "prázdný soubor"},
        {"TEXT", "Příliš žluťoučký kůň\n", "není databáze"},
        {"CUT", std::string("SQLite forma"), "není databáze"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = db.FileOf(c.name);
        testkit::WriteFile(file, c.bytes);
        TBryCursor cursor = 0;
        std::string failure;
        EXPECT_EQ(Connect(c.name, cursor, &failure), kBryErrIo);
        EXPECT_NE(failure.find(c.said), std::string::npos) << text::Cp1250ToUtf8Lossy(failure);
        EXPECT_NE(failure.find(std::string(c.name) + ".db"), std::string::npos) << text::Cp1250ToUtf8Lossy(failure);
        EXPECT_EQ(testkit::ReadFile(file), c.bytes);
        // A WAL file left here would mean that the connect had begun to work on the file before
        // refusing it.
        EXPECT_FALSE(fs::exists(file.string() + "-wal"));
    }
}

TEST_P(SqlBaseFiles, AFailedConnectTellsWhy) {
    testkit::SqliteTestDb db;
    // NOSUCHDB and BAD/NAME have 8 characters each and get past the length check to the login
    // error; TOOLONGNAME has 11 and is refused by its length.
    struct Case {
        std::string name;
        std::int32_t number;
        const char* said;
    } const cases[] = {
        {"NOSUCHDB", kBryErrLogin, "NOSUCHDB"},
        {"TOOLONGNAME", kBryErrDbNameTooLong, "TOOLONGNAME"},
        {"BAD/NAME", kBryErrLogin, "BAD/NAME"},
    };
    for (const Case& c : cases) {
        TBryCursor cursor = 0;
        std::string failure;
        EXPECT_EQ(Connect(c.name, cursor, &failure), c.number) << c.name;
        EXPECT_NE(failure.find(c.said), std::string::npos) << text::Cp1250ToUtf8Lossy(failure);
        // The number's text carries it as well: the system shows a connect's
        // failure by the number.
        char buffer[1024] = {};
        std::uint16_t length = 0;
        Bry().gfsqletx(static_cast<std::uint16_t>(c.number), 1, buffer, sizeof buffer, length);
        EXPECT_EQ(std::string(buffer, length), failure);
    }
}

// The tables keep their column types whoever writes them: the bridge for a
// database the builder made, and SQLite's own tool.
TEST_P(SqlBaseFiles, BuiltTablesRefuseValuesOfTheWrongType) {
    testkit::SqliteTestDb db;
    testkit::ProgramOptions options;
    // The builder writes into the same temporary folder, so the connect below finds BUILT by name
    // alone.
    options.Arguments = {"--engine", "sqlite", "--dir", db.Folder().string(), "BUILT"};
    testkit::ProgramRun built = testkit::RunProgram(testkit::BinDir() / "kelbuilddb", options);
    ASSERT_EQ(built.ExitCode, 0) << built.Err;
    TBryCursor cursor = 0;
    ASSERT_EQ(Connect("BUILT", cursor), 0);
    // The first two updates must be refused, for text in a number column and for a day and month
    // no calendar has. The third must pass and is looked at again in the file below.
    struct Case {
        const char* sql;
        std::int32_t number;
    } const cases[] = {
        {"UPDATE SEJP SET IR = 'abc'", kBryErrOutOfRange},
        {"UPDATE TIMECONS SET DMOD = '32.13.2026'", kBryErrOutOfRange},
        {"UPDATE SEJP SET IR = 2.5 WHERE IDJP = (SELECT MIN(IDJP) FROM SEJP)", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(cursor, c.sql), c.number) << c.sql << " " << text::Cp1250ToUtf8Lossy(CursorText(cursor));
    std::int32_t err = -1;
    // Committed before SQLite's tool opens the file, since another connection does not see the
    // rows of an open transaction.
    Bry().gfSqlCommit(err, cursor);
    Bry().gfSqlDisConnect(err, cursor);
    const fs::path file = db.FileOf("BUILT");
    // SQLite by itself may store text in a column declared as a number; typeof looks at what each
    // row really holds, so 0 means that no such value got in.
    EXPECT_EQ(testkit::Sqlite3Cli(file, "SELECT count(*) FROM SEJP WHERE typeof(IR) <> 'integer';\n"), "0\n");
    EXPECT_EQ(testkit::Sqlite3Cli(file, "SELECT IR FROM SEJP WHERE IDJP = (SELECT MIN(IDJP) FROM SEJP);\n"), "3\n")
        << "2.5 went in rounded, as a whole number";
    // No bridge takes part here, so the refusal has to come from the table's own definition.
    // 2008-02-30 has the right shape, which shows that the calendar is checked and not just the
    // pattern.
    EXPECT_THROW(testkit::Sqlite3Cli(file, "UPDATE SEJP SET IR = 'abc';\n"), std::runtime_error);
    EXPECT_THROW(testkit::Sqlite3Cli(file, "UPDATE TIMECONS SET DMOD = '2008-02-30';\n"), std::runtime_error);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SqlBaseFiles, ::testing::Values("BryUGFnc75.dll", "BryUGFnc10.dll"),
                         [](const ::testing::TestParamInfo<const char*>& row) {
                             // Test names may hold only letters, digits and underscores, so the
                             // library's file name with its dot cannot serve as one.
                             return std::string(row.param).find("75") != std::string::npos ? "SqlBase75"
                                                                                            : "SqlBase10";
                         });

}  // namespace
