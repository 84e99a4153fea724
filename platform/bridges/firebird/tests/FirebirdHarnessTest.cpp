// The Firebird test databases and the loopback server the other tests rely on.

#include "FirebirdServer.h"
#include "FirebirdTestDb.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <unistd.h>

namespace {

using testkit::FirebirdServer;
using testkit::FirebirdTestDb;

// Tells whether something listens on the port at 127.0.0.1. It only connects and closes again,
// sending nothing, so no Firebird protocol is involved. If socket fails, connect gets -1, fails as
// well, and the answer is false.
bool PortAccepts(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return ok;
}

TEST(FirebirdTestDb, IsWin1250WithCzechCollation) {
    FirebirdTestDb db;
    // An assertion that ends the test here, because the query below has no use without the file.
    ASSERT_TRUE(std::filesystem::exists(db.File()));
    // The system name columns come padded with blanks, so each is trimmed before they are joined
    // into one text to search for.
    std::string out = db.IsqlOrThrow(
        "SET LIST ON;"
        "SELECT TRIM(s.RDB$CHARACTER_SET_NAME) || '/' || TRIM(s.RDB$DEFAULT_COLLATE_NAME) AS CS "
        "FROM RDB$DATABASE d JOIN RDB$CHARACTER_SETS s "
        "ON s.RDB$CHARACTER_SET_NAME = d.RDB$CHARACTER_SET_NAME;");
    EXPECT_NE(out.find("WIN1250/PXW_CSY"), std::string::npos) << out;
}

TEST(FirebirdTestDb, KeepsCzechBytes) {
    FirebirdTestDb db;
    const std::string word = "Příliš žluťoučký kůň úpěl ďábelské ódy";
    // The brackets go round the value inside the query, so a word that came back cut or padded
    // would not match.
    std::string out = db.IsqlOrThrow("CREATE TABLE T (A VARCHAR(60)); COMMIT;"
                                     "INSERT INTO T VALUES ('" + word + "'); COMMIT;"
                                     "SET LIST ON; SELECT '[' || A || ']' AS V FROM T;");
    EXPECT_NE(out.find("[" + word + "]"), std::string::npos) << out;
}

TEST(FirebirdTestDb, ReportsIsqlErrors) {
    FirebirdTestDb db;
    // The same bad statement goes through both calls: Isql hands back the exit code and output,
    // while IsqlOrThrow turns the failure into an exception.
    testkit::IsqlResult result = db.Isql("SELECT * FROM NO_SUCH_TABLE;");
    EXPECT_NE(result.ExitCode, 0);
    EXPECT_NE(result.Output.find("NO_SUCH_TABLE"), std::string::npos) << result.Output;
    EXPECT_THROW(db.IsqlOrThrow("SELECT * FROM NO_SUCH_TABLE;"), std::runtime_error);
}

TEST(FirebirdServer, ServesItsOwnDatabasesOnLoopback) {
    FirebirdServer server;
    ASSERT_TRUE(server.Running());
    EXPECT_TRUE(PortAccepts(server.Port()));
    std::filesystem::path file = server.CreateDatabase("SRV");
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(file.parent_path(), server.DataFolder());
    // The session asks about its own attachment. TCPv4 shows that the statement went through the
    // server's network port and did not open the file directly.
    std::string out = server.IsqlOrThrow(
        file, "SET LIST ON; SELECT MON$REMOTE_PROTOCOL AS P, CURRENT_USER AS U "
              "FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION;");
    EXPECT_NE(out.find("TCPv4"), std::string::npos) << out;
    EXPECT_NE(out.find("SYSDBA"), std::string::npos) << out;
}

TEST(FirebirdServer, RefusesAWrongPassword) {
    FirebirdServer server;
    std::filesystem::path file = server.CreateDatabase("SRV");
    // Only the password differs from the working login, so the refusal can be put down to it.
    testkit::FirebirdLogin wrong{"SYSDBA", server.Login().Password + "x"};
    testkit::IsqlResult result = testkit::RunIsql(server.Remote(file), "SELECT 1 FROM RDB$DATABASE;", wrong);
    EXPECT_NE(result.ExitCode, 0);
    // A non-zero exit code alone could come from another failure, so the output must also speak of
    // the password.
    EXPECT_NE(result.Output.find("password"), std::string::npos) << result.Output;
}

TEST(FirebirdServer, TwoServersRunSideBySideAndStop) {
    FirebirdServer first;
    int firstPort = 0;
    {
        FirebirdServer second;
        EXPECT_NE(first.Port(), second.Port());
        // Kept outside the inner block, to be tried once the second server has been stopped and
        // destroyed.
        firstPort = first.Port();
        std::filesystem::path file = second.CreateDatabase("TWO");
        EXPECT_EQ(second.IsqlOrThrow(file, "SELECT 1 FROM RDB$DATABASE;").find("Statement failed"),
                  std::string::npos);
        second.Stop();
        EXPECT_FALSE(second.Running());
        // The stopped server is still asked for its port, which must now refuse a connection.
        EXPECT_FALSE(PortAccepts(second.Port()));
    }
    EXPECT_TRUE(first.Running());
    EXPECT_TRUE(PortAccepts(firstPort));
}

// An administrator runs the script on an existing database through the
// server, and may run it again.
TEST(ServerFunctionsScript, InstallsOnAnExistingServerDatabaseAndRerunsCleanly) {
    FirebirdServer server;
    std::filesystem::path file = server.CreateDatabase("ADM");
    testkit::InstallServerFunctions(server.Remote(file), server.Login());
    testkit::InstallServerFunctions(server.Remote(file), server.Login());
    std::string out = server.IsqlOrThrow(
        file, "SET LIST ON; SELECT COUNT(*) AS N FROM RDB$FUNCTIONS WHERE RDB$FUNCTION_NAME IN "
              "('PSUBSTRING', 'PLENGTH', 'PISNA', 'PSCAN', 'PREPEAT', 'PROUND', 'PREPLACE', 'PMID', "
              "'PVALUE', 'PTIMEVALUE', 'PSTRING', 'PDATETOCHAR');"
              "SELECT PSUBSTRING('Žluťoučký', 2, 3) AS S FROM RDB$DATABASE;");
    // With SET LIST ON isql pads the column name to a fixed width, so the blanks are part of the
    // match. 12 is the number of names in the IN list.
    EXPECT_NE(out.find("N                               12"), std::string::npos) << out;
    // The start position counts from 0 and both numbers count characters: in "Žluťoučký" position
    // 2 is "u", and three characters give "uťo".
    EXPECT_NE(out.find("S                               uťo"), std::string::npos) << out;
}

}  // namespace
