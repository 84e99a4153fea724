/*
 * Runs SplitIsqlScript over short scripts and compares the list of statements it returns, covering
 * changed terminators, quoted texts, comments and line ends. The last test feeds it the whole
 * ServerFunctions.sql from the sql folder under the test binaries, so that file must be in place
 * when the tests run.
 */
#include "DbIsqlScript.h"

#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

using Statements = std::vector<std::string>;

TEST(IsqlScript, SplitsAtTheTerminatorOfTheMoment) {
    EXPECT_EQ(SplitIsqlScript("CREATE TABLE T (A INTEGER);\n"
                              "SET TERM ^ ;\n"
                              "CREATE PROCEDURE P AS BEGIN INSERT INTO T VALUES (1); END^\n"
                              "set term ; ^\n"
                              "COMMIT;"),
              (Statements{"CREATE TABLE T (A INTEGER)", "CREATE PROCEDURE P AS BEGIN INSERT INTO T VALUES (1); END",
                          "COMMIT"}));
}

TEST(IsqlScript, MakesEachStatementOneLine) {
    // The CR, the LF and the tab each turn into one blank, hence three blanks before B, while the
    // line feed inside the quoted text stays.
    EXPECT_EQ(SplitIsqlScript("CREATE TABLE T (A INTEGER,\r\n\tB CHAR(2) DEFAULT 'x\ny');"),
              (Statements{"CREATE TABLE T (A INTEGER,   B CHAR(2) DEFAULT 'x\ny')"}));
}

TEST(IsqlScript, KeepsQuotedTextsAndDropsComments) {
    EXPECT_EQ(SplitIsqlScript("/* a; b */ SELECT 'x;y''z;' FROM D; -- c; d\n"
                              "SELECT \"Q;\" FROM D"),
              (Statements{"SELECT 'x;y''z;' FROM D", "SELECT \"Q;\" FROM D"}));
}

TEST(IsqlScript, IgnoresEmptyStatementsAndAnOpenComment) {
    EXPECT_EQ(SplitIsqlScript(" ;; \n ; SELECT 1 FROM D; /* open"), (Statements{"SELECT 1 FROM D"}));
    EXPECT_EQ(SplitIsqlScript(""), Statements{});
}

TEST(IsqlScript, AQuoteThatNoneClosesKeepsNoTerminatorInside) {
    // The open quote does not hide the semicolon, so the first statement ends there. In the rest
    // the two dashes stay as text and the line feed behind x becomes a blank.
    EXPECT_EQ(SplitIsqlScript("SELECT 'a FROM D; -- x\nSELECT 2 FROM D;"),
              (Statements{"SELECT 'a FROM D", "-- x SELECT 2 FROM D"}));
}

TEST(IsqlScript, TheServerFunctionsScriptGivesItsFunctionsAndACommit) {
    const std::string script = testkit::ReadFile(testkit::BinDir() / "sql" / "ServerFunctions.sql");
    const Statements statements = SplitIsqlScript(script);
    ASSERT_FALSE(statements.empty());
    int functions = 0;
    for (const std::string& statement : statements) {
        EXPECT_EQ(statement.find("SET TERM"), std::string::npos);
        EXPECT_NE(statement.back(), '^');
        // With position 0, rfind matches only at the very start of the statement.
        functions += statement.rfind("CREATE OR ALTER FUNCTION", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(functions, 12);
    EXPECT_EQ(statements.back(), "COMMIT");
    EXPECT_NE(statements.front().find("psubstring"), std::string::npos);
    // The function must reach its closing END: the semicolons inside its body have not cut it
    // short.
    EXPECT_EQ(statements.front().substr(statements.front().size() - 4), " END") << statements.front();
    for (const std::string& statement : statements)
        EXPECT_EQ(statement.find_first_of("\r\n"), std::string::npos) << statement;
}

}  // namespace
