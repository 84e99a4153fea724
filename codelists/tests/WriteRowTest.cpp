// Writing one row of a code list: the statements of the insert and the
// in-place update on each engine, their errors and messages, and what the
// cached lists learn of a write.

#include "WorkContext.h"

#include "DialogRecorder.h"
#include "KelErrorCode.h"
#include "KelErrors.h"
#include "SqlLiterals.h"
#include "uSqlClause.h"
#include "cQueryG.h"
#include "uCisEnv.h"
#include "uTCiseln.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace testkit;
using Texts = std::vector<std::string>;

// The tests call the environment's write operations directly and then check three things: the
// statement left in WorkQuery, the rows as WorkRows reads them back, and the boxes a
// DialogRecorder caught.
class WriteRows : public WorkContextTest {
protected:
    // Googletest calls this once before the first test of the class, not before each one. It does
    // nothing between tests, so a new test should insert codes that no other test here uses.
    static void SetUpTestSuite() { RenewWorkDatabase(); }

    // No box of a failing test waits for a user.
    DialogRecorder FUnexpectedBoxes;

    TCiselnikEnvironment& Env() { return RequireCiselnikEnvironment(); }

    // Only the table code is set, which is enough for the write operations. A test that opens the
    // list must also give its columns, template and order, as AWriteDropsTheCachedListsOfItsTable
    // does.
    static std::unique_ptr<TCiselnik> List(const std::string& tableCode) {
        auto d = std::make_unique<TCiselnik>();
        d->SetTableCode(tableCode);
        return d;
    }
    // The statement the work query was given last.
    std::string LastSql() {
        // WorkQuery keeps the text of its latest statement, so this has to be read before another
        // operation of the environment replaces it. WorkRows leaves that text alone, which is why
        // the tests can mix the two.
        std::string sql;
        Env().WorkQuery->GetSql(sql);
        return sql;
    }
    // An empty value is written as NULL on Firebird and as an empty literal on the other engine,
    // so expected statements are built with this instead of a fixed text.
    static std::string Null() { return WorkOnFirebird() ? "NULL" : "''"; }
    // Lists the codes of an error and of the causes chained to it, in the order the error holds
    // them.
    static std::vector<int> Entries(const EKel& e) {
        std::vector<int> codes;
        for (const TErrData& entry : e.Entries)
            codes.push_back(entry.Code);
        return codes;
    }
};

// Each case pins the exact statement text, blanks included, and then the stored row, so a
// statement that looks right but stores something else still fails. In the case with an empty
// third name, OZ and X are dropped together with their values, and OZ is read back empty.
TEST_F(WriteRows, InsertTextsAndValueForms) {
    struct Case {
        const char* Name;
        const char* TableCode;
        Texts Columns;
        Texts Values;
        std::string Sql;
        // Columns are joined by a comma and an empty or NULL column leaves nothing, so code A2
        // without a name is "A2,".
        const char* Stored;  // the row as the table holds it
        const char* Select;
    } const cases[] = {
        {"two columns", "KDME", {"KDME", "NZKDME"}, {"A1", "Kus"},
         "INSERT INTO KDME(KDME, NZKDME ) VALUES( 'A1', 'Kus' )", "A1,Kus",
         "SELECT KDME, NZKDME FROM KDME WHERE KDME = 'A1'"},
        {"an apostrophe doubled", "KDME", {"KDME", "NZKDME"}, {"O'N", "O'Neil"},
         "INSERT INTO KDME(KDME, NZKDME ) VALUES( 'O''N', 'O''Neil' )", "O'N,O'Neil",
         "SELECT KDME, NZKDME FROM KDME WHERE KDME = 'O''N'"},
        {"an empty later value", "KDME", {"KDME", "NZKDME"}, {"A2", ""},
         "INSERT INTO KDME(KDME, NZKDME ) VALUES( 'A2', " + Null() + " )", "A2,",
         "SELECT KDME, NZKDME FROM KDME WHERE KDME = 'A2'"},
        {"the first empty name ends the row", "KDMJ", {"KDMJ", "NZKDMJ", "", "OZ", "X"},
         {"a1", "jedna", "", "A", "Y"}, "INSERT INTO KDMJ(KDMJ, NZKDMJ ) VALUES( 'a1', 'jedna' )", "a1,jedna,",
         "SELECT KDMJ, NZKDMJ, OZ FROM KDMJ WHERE KDMJ = 'a1'"},
        {"a company table", "KDSK", {"RS", "KDSK", "NZKDSK"}, {"01", "A1", "Sklad"},
         "INSERT INTO KDSK001(RS, KDSK, NZKDSK ) VALUES( '01', 'A1', 'Sklad' )", "01,A1,Sklad",
         "SELECT RS, KDSK, NZKDSK FROM KDSK001 WHERE KDSK = 'A1'"},
    };
    for (const Case& c : cases) {
        // A recorder for each case, so that a box shown by one case is not counted against the
        // next.
        DialogRecorder boxes;
        auto d = List(c.TableCode);
        EXPECT_TRUE(Env().InsertRow(d.get(), c.Columns, c.Values, true)) << c.Name;
        EXPECT_EQ(LastSql(), c.Sql) << c.Name;
        EXPECT_EQ(WorkRows(c.Select), c.Stored) << c.Name;
        EXPECT_TRUE(boxes.Boxes().empty()) << c.Name;
    }
}

TEST_F(WriteRows, DatesOnFirebirdAreWrittenAsTheyCome) {
    if (!WorkOnFirebird())
        GTEST_SKIP() << "the date literal is Firebird's";
    auto d = List("RS");
    const Texts columns = {"RS", "FIFO", "II", "NZRS", "DMUZSK"};
    // DMUZSK is a date column, so the cast goes into the statement without quotes. In quotes it
    // would be a text that is no date.
    EXPECT_TRUE(Env().InsertRow(d.get(), columns, {"D1", "A", "001", "data", "cast('2024-01-31' AS DATE)"}, true));
    EXPECT_EQ(LastSql(), "INSERT INTO RS001(RS, FIFO, II, NZRS, DMUZSK ) VALUES( 'D1', 'A', '001', 'data', "
                         "cast('2024-01-31' AS DATE) )");
    EXPECT_EQ(WorkRows("SELECT DMUZSK FROM RS001 WHERE RS = 'D1'"), "31.01.2024");
    // The words alone make no date literal.
    EXPECT_TRUE(Env().InsertRow(d.get(), columns, {"D2", "A", "001", "CAST AS DATE", ""}, true));
    // NZRS is a text column, so its words are quoted although they resemble the literal, and the
    // empty date becomes NULL.
    EXPECT_EQ(LastSql(), "INSERT INTO RS001(RS, FIFO, II, NZRS, DMUZSK ) VALUES( 'D2', 'A', '001', 'CAST AS DATE', NULL )");
    EXPECT_EQ(WorkRows("SELECT NZRS FROM RS001 WHERE RS = 'D2'"), "CAST AS DATE");
}

// The engine's date literal is a date only in a date column: a text column
// given exactly that form keeps it as typed, when inserted, updated and
// looked for.
TEST_F(WriteRows, OnlyADateColumnTakesTheDateLiteral) {
    auto d = List("SKREPO");
    // Without this DeleteRow at the end of the test would ask its question first.
    d->SetConfirmDelete(0);
    const Texts columns = {"SKREPO", "DMOD", "NZREPO"};
    const std::string june = DateToSqlLiteral(EncodeDate(2024, 6, 1));
    const std::string july = DateToSqlLiteral(EncodeDate(2025, 7, 2));
    const std::string row = "SELECT NZREPO, DMOD FROM SKREPO001 WHERE SKREPO = 'T1'";
    // The same string goes to both columns: DMOD takes it bare as a date, NZREPO takes it as a
    // quoted text with its inner apostrophes doubled.
    EXPECT_TRUE(Env().InsertRow(d.get(), columns, {"T1", june, june}, true));
    EXPECT_EQ(LastSql(), "INSERT INTO SKREPO001(SKREPO, DMOD, NZREPO ) VALUES( 'T1', " + june + ", " +
                             SqlStringLiteral(june) + " )");
    EXPECT_EQ(WorkRows(row), june + ",01.06.2024");

    // The date column is a key column here.
    EXPECT_TRUE(Env().UpdateRowInPlace(d.get(), columns, {"T1", june, july}, true, true));
    // The update found its row by SKREPO and by the date in DMOD, so only the text moved from june
    // to july and the date stayed.
    EXPECT_EQ(WorkRows(row), july + ",01.06.2024");

    // The row now holds the text july and the date of june. Each column is therefore asked for
    // both values: NZREPO must match july alone and DMOD june alone, which shows that the
    // condition quotes by column and not by the look of the value.
    EXPECT_TRUE(Env().RowExists(d.get(), {"SKREPO", "NZREPO"}, {"T1", july}));
    EXPECT_FALSE(Env().RowExists(d.get(), {"SKREPO", "NZREPO"}, {"T1", june}));
    EXPECT_TRUE(Env().RowExists(d.get(), {"SKREPO", "DMOD"}, {"T1", june}));
    EXPECT_FALSE(Env().RowExists(d.get(), {"SKREPO", "DMOD"}, {"T1", july}));
    // A text shaped like the other engine's date literal is a text too.
    const std::string other = DateToSqlLiteral(EncodeDate(2024, 6, 1), WorkOnFirebird() ? dbkSqlBase11 : dbkFirebird);
    EXPECT_TRUE(Env().UpdateRowInPlace(d.get(), columns, {"T1", june, other}, true, true));
    EXPECT_EQ(WorkRows(row), other + ",01.06.2024");
    // The delete builds its condition by the same rule: the literal is compared as a text with
    // NZREPO, and a date there would not find the row.
    EXPECT_TRUE(Env().DeleteRow(d.get(), {"SKREPO", "NZREPO"}, {"T1", other}, true));
    EXPECT_EQ(WorkRows("SELECT COUNT(*) FROM SKREPO001 WHERE SKREPO = 'T1'"), "0");
}

TEST_F(WriteRows, AnInsertThatFails) {
    auto d = List("KDME");
    {
        DialogRecorder boxes;
        // An empty first value is an empty code. It is refused with an information box and a false
        // result, not with an exception.
        EXPECT_FALSE(Env().InsertRow(d.get(), {"KDME", "NZKDME"}, {"", "bez kódu"}, true));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].Text, "Není vyplněn klíčový sloupec.");
        EXPECT_EQ(boxes.Boxes()[0].Kind, TMsgDlgType::mtInformation);
    }
    {
        DialogRecorder boxes;
        // EUR is already in the table, so the server's duplicate error is recognised, shown as a
        // box and turned into false. The name read afterwards proves that the old row was not
        // overwritten.
        EXPECT_FALSE(Env().InsertRow(d.get(), {"KDME", "NZKDME"}, {"EUR", "podruhé"}, true));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].Text, "Kod již existuje.");
        EXPECT_EQ(WorkRows("SELECT NZKDME FROM KDME WHERE KDME = 'EUR'"), "Euro");
    }
    // Two columns with one value: the lengths are compared before anything is written, and the
    // difference is raised, not shown.
    EXPECT_EQ(ErrorCode([&] { Env().InsertRow(d.get(), {"KDME", "NZKDME"}, {"X"}, true); }), 21120);
    // An error the messages do not know: the column is not there.
    try {
        Env().InsertRow(d.get(), {"KDME", "NIKDE"}, {"X1", "x"}, true);
        ADD_FAILURE() << "no error";
    } catch (const EKel& e) {
        EXPECT_EQ(e.Code, 21044);
        // One entry is the insert's own 21044 and at least one more must come from the server, so
        // the cause is not lost on the way up.
        EXPECT_GE(Entries(e).size(), 2u) << "the server's error chained";
    }
    // Neither the refused call nor the failed one may leave a row behind.
    EXPECT_EQ(WorkRows("SELECT COUNT(*) FROM KDME WHERE KDME IN ('X', 'X1')"), "0");
}

// With Commit false the insert stays in the open transaction of WorkQuery, and the caller decides
// whether it is kept.
TEST_F(WriteRows, WithoutCommitTheRowWaitsForTheCaller) {
    auto d = List("KDME");
    EXPECT_TRUE(Env().InsertRow(d.get(), {"KDME", "NZKDME"}, {"W1", "čeká"}, false));
    Env().WorkQuery->SetOpen(false);
    // The row is asked for on WorkQuery itself, the query whose transaction holds it.
    EXPECT_TRUE(Env().WorkQuery->ExecDirect("SELECT * FROM KDME WHERE KDME = 'W1'"));
    // Had InsertRow committed despite the false flag, this rollback would come too late and the
    // count below would be 1.
    Env().WorkQuery->Rollback();
    EXPECT_EQ(WorkRows("SELECT COUNT(*) FROM KDME WHERE KDME = 'W1'"), "0");
}

// The key columns of a table go into the WHERE clause and the others into SET. KDSK is keyed by
// code and series, KDMJ by its code alone.
TEST_F(WriteRows, UpdateTextsByTheKeyRule) {
    WorkExec("INSERT INTO KDSK001 (RS, KDSK, NZKDSK) VALUES ('01', 'U1', 'jedna')");
    // A second row with the same code U1 in another series. An update that left RS out of its
    // condition would change this row too, and both KDSK cases would show it.
    WorkExec("INSERT INTO KDSK001 (RS, KDSK, NZKDSK) VALUES ('02', 'U1', 'druhá řada')");
    WorkExec("INSERT INTO KDMJ (KDMJ, NZKDMJ) VALUES ('u1', 'jednotka')");
    struct Case {
        const char* Name;
        const char* TableCode;
        Texts Columns;
        Texts Values;
        std::string Sql;
        const char* Select;
        const char* Stored;
    } const cases[] = {
        {"two key columns", "KDSK", {"KDSK", "RS", "NZKDSK"}, {"U1", "01", ""},
         "UPDATE KDSK001 SET NZKDSK = " + Null() + " WHERE KDSK = 'U1' and RS = '01'",
         "SELECT RS, NZKDSK FROM KDSK001 WHERE KDSK = 'U1' ORDER BY RS", "01,;02,druhá řada"},
        // Stored in lower case, still the two-column rule: the other
        // series keeps its name.
        {"a table code in lower case", "kdsk", {"KDSK", "RS", "NZKDSK"}, {"U1", "01", "malá"},
         "UPDATE KDSK001 SET NZKDSK = 'malá' WHERE KDSK = 'U1' and RS = '01'",
         "SELECT RS, NZKDSK FROM KDSK001 WHERE KDSK = 'U1' ORDER BY RS", "01,malá;02,druhá řada"},
        {"one key column, the first empty name ends the list", "KDMJ", {"KDMJ", "NZKDMJ", "", "OZ"},
         {"u1", "jiná", "", "A"}, "UPDATE KDMJ SET NZKDMJ = 'jiná' WHERE KDMJ = 'u1'",
         "SELECT NZKDMJ, OZ FROM KDMJ WHERE KDMJ = 'u1'", "jiná,"},
    };
    for (const Case& c : cases) {
        auto d = List(c.TableCode);
        EXPECT_TRUE(Env().UpdateRowInPlace(d.get(), c.Columns, c.Values, true, true)) << c.Name;
        EXPECT_EQ(LastSql(), c.Sql) << c.Name;
        EXPECT_EQ(WorkRows(c.Select), c.Stored) << c.Name;
    }
}

TEST_F(WriteRows, OperationsAndTransfersKeepTheirKeys) {
    WorkExec("INSERT INTO OP00124 (OP, DE, ATMD, NZOP) VALUES ('PX', 'PPD', -1, 'příjem')");
    auto op = List("OP");
    // ATMD is part of the key and is also being changed. Values carries the new direction, 1, so
    // the old one, -1, has to be handed over here; the WHERE clause below uses it, and the new
    // value would match no row.
    Env().OldOperationATMD = "-1";
    EXPECT_TRUE(Env().UpdateRowInPlace(op.get(), {"OP", "DE", "ATMD", "NZOP"}, {"PX", "PPD", "1", "výdej"}, true,
                                       true));
    EXPECT_EQ(LastSql(), "UPDATE OP00124 SET ATMD = '1', NZOP = 'výdej' WHERE OP = 'PX' and DE = 'PPD' and ATMD = '-1'");
    EXPECT_EQ(WorkRows("SELECT ATMD, NZOP FROM OP00124 WHERE OP = 'PX'"), "1,výdej");

    WorkExec("INSERT INTO PRMUOP001 (RRRRSC, RRRRTG, OPSC, OPTG, OZ) VALUES (2023, 2024, 'A', 'B', 'N')");
    auto transfer = List("PRMUOP");
    EXPECT_TRUE(Env().UpdateRowInPlace(transfer.get(), {"RRRRSC", "RRRRTG", "OPSC", "OPTG", "OZ"},
                                       {"2023", "2024", "A", "B", "A"}, true, true));
    // The four key columns of a transfer are written back with the values they are looked for by,
    // so OZ is the one column that changes, from N to A.
    EXPECT_EQ(LastSql(), "UPDATE PRMUOP001 SET RRRRSC = '2023', RRRRTG = '2024', OPSC = 'A', OPTG = 'B', OZ = 'A' "
                         "WHERE RRRRSC = '2023' and RRRRTG = '2024' and OPSC = 'A' and OPTG = 'B'");
    EXPECT_EQ(WorkRows("SELECT OZ FROM PRMUOP001 WHERE OPSC = 'A'"), "A");
}

TEST_F(WriteRows, AnUpdateThatMeetsNoRowIsAFailure) {
    auto d = List("KDME");
    // An empty code is looked for as NULL.
    EXPECT_EQ(ErrorCode([&] { Env().UpdateRowInPlace(d.get(), {"KDME", "NZKDME"}, {"", "x"}, true, true); }), 21043);
    // The update first selects the row by its key and raises 21043 when nothing is found. An
    // UPDATE that meets no row is no error to the server, so without this step the loss would pass
    // unnoticed.
    EXPECT_EQ(LastSql(), "SELECT * FROM KDME WHERE KDME IS NULL ") << "no UPDATE was given";
    EXPECT_EQ(ErrorCode([&] { Env().UpdateRowInPlace(d.get(), {"KDME", "NZKDME"}, {"NIC", "x"}, true, true); }),
              21043);
    EXPECT_EQ(WorkRows("SELECT COUNT(*) FROM KDME WHERE NZKDME = 'x'"), "0");
}

TEST_F(WriteRows, ACodeListOfItsCodeAloneWritesNothing) {
    auto d = List("TPPL");
    const std::string before = WorkRows("SELECT TPPL FROM TPPL00124 ORDER BY TPPL");
    EXPECT_TRUE(Env().UpdateRowInPlace(d.get(), {"TPPL"}, {"Převodem"}, true, true));
    // A trailing empty name ends the column list, so this call is the same as the one before it: a
    // key and nothing to set.
    EXPECT_TRUE(Env().UpdateRowInPlace(d.get(), {"TPPL", ""}, {"Převodem", ""}, true, true));
    // WorkQuery was given no statement at all, not even the SELECT that looks for the key.
    EXPECT_EQ(LastSql(), "");
    EXPECT_EQ(WorkRows("SELECT TPPL FROM TPPL00124 ORDER BY TPPL"), before);
}

TEST_F(WriteRows, UpdateErrors) {
    auto d = List("KDME");
    // Three columns with two values fail on the length check, as in an insert.
    EXPECT_EQ(ErrorCode([&] { Env().UpdateRowInPlace(d.get(), {"KDME", "NZKDME", "OZ"}, {"EUR", "x"}, true, true); }),
              21120);
    // A recognised error is shown; another is raised as it is without
    // ReportErrors and as 21043 with it.
    {
        DialogRecorder boxes;
        auto kinds = List("DRDK");
        // The series QQ has no parent row, so the server refuses the update. That error is among
        // the recognised ones: a box, false, and RD keeps its old value FV.
        EXPECT_FALSE(Env().UpdateRowInPlace(kinds.get(), {"DRDK", "DE", "RD"}, {"FV", "VFA", "QQ"}, true, true));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].Text, "Některé zadávané hodnoty nemají klíč v nadřazené tabulce (382).");
        EXPECT_EQ(WorkRows("SELECT RD FROM DRDK00124 WHERE DRDK = 'FV'"), "FV");
    }
    EXPECT_EQ(ErrorCode([&] { Env().UpdateRowInPlace(d.get(), {"KDME", "NIKDE"}, {"EUR", "x"}, true, true); }), 21043);
    // The same unknown column as above, but with ReportErrors false the caller receives the
    // server's error itself and not the wrapped 21043.
    EXPECT_THROW(Env().UpdateRowInPlace(d.get(), {"KDME", "NIKDE"}, {"EUR", "x"}, true, false), ESqlError);
    EXPECT_EQ(WorkRows("SELECT NZKDME FROM KDME WHERE KDME = 'EUR'"), "Euro");
}

TEST_F(WriteRows, AWriteDropsTheCachedListsOfItsTable) {
    auto d = List("KDME");
    // Opening a list needs SELECT and ORDER BY columns, and KDME# is the template whose name is
    // expanded to the physical table.
    d->SetSelectColumns("KDME,NZKDME");
    d->SetTableTemplate("KDME#");
    d->SetOrderBy("KDME");
    d->SetOrderDirection("ASC");
    Env().OpenList(d.get());
    // The list must be cached before the write, otherwise its absence afterwards would prove
    // nothing.
    ASSERT_NE(Env().FindOpenList("KDME"), nullptr);
    EXPECT_TRUE(Env().InsertRow(d.get(), {"KDME", "NZKDME"}, {"C1", "nová"}, true));
    EXPECT_EQ(Env().FindOpenList("KDME"), nullptr);
    // The name of the current list is cleared too, so that nothing goes on using a list that was
    // freed.
    EXPECT_EQ(Env().CurrentListName, "");
    Env().OpenList(d.get());
    // LocateCode counts rows from 0 and gives -1 for a missing code, so any result from 0 up means
    // that C1 was read.
    EXPECT_GE(Env().LocateCode(d.get(), "C1", false, false), 0) << "the list is read again";
    // A failed insert still forgets the list: the row may be another's.
    DialogRecorder boxes;
    // C1 was inserted above, so this insert meets a duplicate and gives false.
    EXPECT_FALSE(Env().InsertRow(d.get(), {"KDME", "NZKDME"}, {"C1", "znovu"}, true));
    EXPECT_EQ(Env().FindOpenList("KDME"), nullptr);
}

}  // namespace
