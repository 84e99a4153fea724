// The bridge against a Firebird server of the test's own on loopback, and
// databases shared with Firebird's own isql-fb, Czech text intact.

#include "FbBridgeClient.h"
#include "FirebirdServer.h"
#include "FirebirdTestDb.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <unistd.h>

namespace {

using fbtest::Client;
using fbtest::FailureText;
using fbtest::Row;

// Goes into SQL text between single quotes in several tests, so it must hold no apostrophe.
const std::string kCzech = "Příliš žluťoučký kůň úpěl ďábelské ódy ČŘŠŽ";

// A NULL turns into a text that no expected value equals, so a comparison fails with a readable
// message instead of dereferencing an empty optional.
std::string Text(const std::optional<std::string>& value) {
    return value ? *value : "<null>";
}

// Each test gets a new database on the one shared server. GoogleTest builds a new fixture object
// per test, so only the static counter_ keeps the names apart: SRV1, then SRV2.
class FbServer : public ::testing::Test {
protected:
    static testkit::FirebirdServer& Server() { return testkit::FirebirdServer::Shared(); }
    void SetUp() override {
        file_ = Server().CreateDatabase("SRV" + std::to_string(++counter_));
        // The system's connect name: address, ":", directory, "\", name.
        name_ = Server().Address() + ":" + file_.parent_path().string() + "\\" + file_.filename().string();
    }
    // Each call opens a further cursor, which the caller owns. Tests that need one to stay
    // connected must keep the pointer.
    std::unique_ptr<Client> Connect() {
        return std::make_unique<Client>(name_, Server().Login().User, Server().Login().Password);
    }

    static inline int counter_ = 0;
    std::filesystem::path file_;
    std::string name_;
};

TEST_F(FbServer, TheServerChecksTheLogin) {
    EXPECT_NO_THROW(Connect());
    int code = 0;
    // The lambda's body is only a Client's construction, so the login has to fail there.
    // FailureText hands back the message and puts the error number in code.
    std::string text = FailureText(
        kBryErrLogin, [&] { Client c(name_, "SYSDBA", "wrong-pass-123"); }, &code);
    EXPECT_EQ(code, kBryErrLogin) << text;
    // The message may be shown to a user, so it must not repeat the password that was tried.
    EXPECT_EQ(text.find("wrong-pass-123"), std::string::npos);
    // a second cursor of the shared attachment is checked as well
    auto first = Connect();
    // The client in first is still connected with the right password here. The wrong one must be
    // refused although an attachment to this database is already open.
    FailureText(kBryErrLogin, [&] { Client c(name_, "SYSDBA", "wrong-pass-123"); }, &code);
    EXPECT_EQ(code, kBryErrLogin);
}

TEST_F(FbServer, CursorsShareOneAttachmentAndTransaction) {
    auto a = Connect();
    auto b = Connect();
    a->Run("CREATE TABLE T (A INTEGER, S VARCHAR(60))");
    a->Run("INSERT INTO T VALUES (1, '" + kCzech + "')");
    // Nothing has been committed yet, and Firebird shows no transaction the uncommitted rows of
    // another. That b reads a's row proves both cursors work in the same transaction.
    EXPECT_EQ(Text(b->Value("SELECT S FROM T")), kCzech);
    // one attachment of this process serves both cursors
    EXPECT_EQ(Text(b->Value("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$REMOTE_PID = " +
                            std::to_string(getpid()))),
              "1");
    // Ends the transaction for a's insert too. The isql-fb process has its own attachment and
    // would not see the row before this commit.
    b->Commit();
    // isql-fb beside the bridge, through the same server
    std::string out = Server().IsqlOrThrow(file_, "SET LIST ON; SELECT S FROM T;");
    EXPECT_NE(out.find(kCzech), std::string::npos) << out;
}

TEST_F(FbServer, InsertedRowJoinsANamedResultByItsKey) {
    auto writer = Connect();
    writer->Run("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, S VARCHAR(60))");
    writer->Commit();
    for (int id = 10; id <= 30; id += 10)
        writer->Run("INSERT INTO T VALUES (" + std::to_string(id) + ", 'n')");
    writer->Commit();
    auto list = Connect();
    // Starts as an error, so a call that never writes err does not pass for a success.
    std::int32_t err = -1;
    gfSetCursorName(err, list->Cursor(), "CENIKY");
    Client::Check(err);
    list->Preserve(true);
    list->ResultSetMode(true);
    list->Run("SELECT ID, S FROM T ORDER BY ID");
    ASSERT_EQ(list->RowCount(), 3);
    writer->Run("INSERT INTO T VALUES (15, '" + kCzech + "')");
    // The key arrives as text and names the row to add to the open result. The row is not
    // committed; the list's cursor can read it because it shares the writer's transaction.
    gfAdjusting_Row(err, list->Cursor(), "15");
    ASSERT_EQ(err, 0);
    EXPECT_EQ(list->RowCount(), 4);
    // Positions count from 0, so the next fetch gives the fourth row. The joined row stands at the
    // end in spite of ORDER BY ID: 10, 20, 30, 15.
    list->MoveTo(3);
    const auto added = list->Next();
    ASSERT_TRUE(added);
    EXPECT_EQ(Text((*added)[0]), "15");
    EXPECT_EQ(Text((*added)[1]), kCzech);
    writer->Rollback();
}

TEST_F(FbServer, ScrollsRemotelyAndDetectsChangedRows) {
    auto c = Connect();
    c->Run("CREATE TABLE T (A INTEGER, L BLOB SUB_TYPE TEXT)");
    c->Prepare("INSERT INTO T VALUES (:1, :2)");
    for (int i = 0; i < 25; ++i) {
        c->BindNumber(1, std::to_string(i), bbtInteger);
        // Row i gets a text of 1000 + i bytes, so the length alone tells which row was read: the
        // last, i = 24, has 1024.
        c->BindNumber(2, std::string(1000 + i, 'ž'), bbtLongVarChar);
        c->Execute();
    }
    c->Commit();
    c->ResultSetMode(true);
    c->Run("SELECT ROWID, A, L FROM T ORDER BY A");
    EXPECT_EQ(c->RowCount(), 25);
    // Next then gives the row at position 24, the last of the 25, and Back the one before it, at
    // 23.
    c->MoveTo(24);
    std::optional<Row> last = c->Next();
    ASSERT_TRUE(last);
    EXPECT_EQ(Text((*last)[1]), "24");
    EXPECT_EQ((*last)[2]->size(), 1024u);
    std::optional<Row> before = c->Back();
    ASSERT_TRUE(before);
    EXPECT_EQ(Text((*before)[1]), "23");
    // Kept from before the update below: the ID describes the row as it was read, not as it will
    // be.
    std::string rowId = *(*before)[0];

    auto other = Connect();
    other->Run("UPDATE T SET A = 230 WHERE A = 23");
    other->Commit();
    int code = 0;
    // The ID carries the record version and the hash of the old values, so after the update the
    // condition matches no row. The bridge must answer this with an error, not with a delete that
    // quietly removes nothing.
    FailureText(kBryErrRowChanged, [&] { other->Run("DELETE FROM T WHERE ROWID = '" + rowId + "'"); }, &code);
    EXPECT_EQ(code, kBryErrRowChanged);
}

// The server scrolls no remote cursor: the bridge holds the rows, and
// fetch-through reads a held row again over the server.
TEST_F(FbServer, FetchThroughReadsAHeldRowAgain) {
    auto c = Connect();
    c->Run("CREATE TABLE T (A INTEGER, S VARCHAR(60))");
    for (int i = 0; i < 3; ++i)
        c->Run("INSERT INTO T VALUES (" + std::to_string(i) + ", 'old')");
    c->Commit();
    c->ResultSetMode(true);
    c->Run("SELECT A, S FROM T ORDER BY A");
    // Reads all three rows before anything changes, so the bridge already holds their old values.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(c->Next());
    auto other = Connect();
    // Neither change is committed. Fetch-through can still find them, since both clients work in
    // one transaction.
    other->Run("UPDATE T SET S = '" + kCzech + "' WHERE A = 1");
    other->Run("DELETE FROM T WHERE A = 2");

    c->MoveTo(1);
    std::optional<Row> row = c->Next();
    ASSERT_TRUE(row);
    EXPECT_EQ(Text((*row)[1]), "old") << "the held row without fetch-through";
    c->FetchThrough(true);
    struct Case {
        int position;
        std::int32_t answer;
        std::string value;
    } const cases[] = {{1, kBryFetchRowUpdated, kCzech}, {1, kBryFetchRow, kCzech}, {0, kBryFetchRow, "old"},
                       {2, kBryFetchRowDeleted, ""}};
    // The order of the cases matters. The first visit to row 1 reports the update and replaces the
    // held row, so the second finds nothing new and answers as a plain fetch with the new text.
    // Row 0 was never changed, and row 2 is gone.
    for (const Case& k : cases) {
        c->MoveTo(k.position);
        row = c->Next();
        EXPECT_EQ(c->LastAnswer(), k.answer) << k.position;
        EXPECT_EQ(row ? Text((*row)[1]) : "", k.value) << k.position;
    }
}

// The stop of a statement a query runs on its statement thread reaches the
// server: its execute ends with an error soon after the break.
TEST_F(FbServer, StopBreaksAStatementExecutingOnAnotherThread) {
    auto c = Connect();
    std::int32_t err = 0;
    std::uint16_t process = 0;
    std::uint16_t unused = 0;
    // The break below names the statement by this process number and goes through a server handle
    // of its own, because the cursor itself is busy on the other thread.
    gfBackendInformation(err, c->Cursor(), process, unused);
    ASSERT_EQ(err, 0);
    std::uint16_t server = 0;
    gfConnectServer(err, server, "server", "");
    ASSERT_EQ(err, 0);
    // The unrestricted join makes the count long: even 100 rows in RDB$FIELDS would give 100^4, or
    // 100 million, combinations.
    c->Prepare("SELECT COUNT(*) FROM RDB$FIELDS A, RDB$FIELDS B, RDB$FIELDS C, RDB$FIELDS D ORDER BY 1");
    // Atomic because this thread reads it while the other may be writing. The plain executeErr is
    // read only after the join.
    std::atomic<bool> executed{false};
    std::int32_t executeErr = 0;
    std::thread statement([&] {
        gfSqlExecute(executeErr, c->Cursor());
        executed = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    // Must not become an ASSERT: returning here would destroy a thread that was not joined, which
    // ends the whole program.
    EXPECT_FALSE(executed) << "execute waits for the server's open";
    // Taken before the break, so the one-second limit covers the break call, the end of the
    // execute and the join.
    const auto broken = std::chrono::steady_clock::now();
    std::int32_t breakErr = 0;
    gfBreakServerProcess(breakErr, server, process);
    statement.join();
    EXPECT_EQ(breakErr, 0);
    EXPECT_NE(executeErr, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - broken, std::chrono::seconds(1));
    gfDisConnectServer(err, server);
    // The break ends only the statement: the same cursor must still run another one afterwards.
    EXPECT_EQ(Text(c->Value("SELECT 1 FROM RDB$DATABASE")), "1");
}

// A database the bridge writes reads back with isql-fb, and rows isql-fb
// inserts read back through the bridge.
TEST(FbIsqlExchange, EmbeddedDatabaseWrittenByEitherSide) {
    testkit::FirebirdTestDb db;
    {
        // The block closes this client before isql-fb, a separate process, opens the same file.
        Client c(db.File().string(), "SYSDBA", "vorpaldun");
        c.Run("CREATE TABLE ADRESY (ID INTEGER NOT NULL PRIMARY KEY, MESTO VARCHAR(40), POZN BLOB SUB_TYPE TEXT)");
        c.Prepare("INSERT INTO ADRESY VALUES (:1, :2, :3)");
        c.BindNumber(1, "1", bbtInteger);
        c.BindNumber(2, "Černošice", bbtString);
        c.BindNumber(3, kCzech, bbtLongVarChar);
        c.Execute();
        c.Commit();
    }
    // SET BLOB ALL has isql-fb print the contents of blobs, which the search for the Czech note
    // needs. The COMMIT lets the client opened next see the second row.
    std::string out = db.IsqlOrThrow("SET LIST ON; SET BLOB ALL; SELECT ID, MESTO, POZN FROM ADRESY;"
                                     "INSERT INTO ADRESY VALUES (2, 'Žďár nad Sázavou', 'úterý'); COMMIT;");
    EXPECT_NE(out.find("Černošice"), std::string::npos) << out;
    EXPECT_NE(out.find(kCzech), std::string::npos) << out;
    Client c(db.File().string(), "SYSDBA", "vorpaldun");
    std::vector<Row> rows = c.Query("SELECT MESTO, POZN FROM ADRESY WHERE ID = 2");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Text(rows[0][0]), "Žďár nad Sázavou");
    EXPECT_EQ(Text(rows[0][1]), "úterý");
}

}  // namespace
