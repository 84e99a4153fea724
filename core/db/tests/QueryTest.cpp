// The query engine against the engine of the test program.

#include "EngineDb.h"

#include "DateTime.h"
#include "KelErrorCode.h"
#include "TempDir.h"
#include "KelErrors.h"
#include "cKelDb.h"
#include "cQueryG.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using dbtest::QueryOnDb;
using dbtest::TenRows;
using testkit::ErrorCode;

TEST(Query, ExecuteAnswersByStatementKind) {
    const std::string t = TenRows();
    QueryOnDb q;
    // No row has N = 99, yet the answer is fsNoResult: it tells the kind of statement, not how
    // many rows it changed.
    q->SetSQL("UPDATE " + t + " SET S = 'x' WHERE N = 99");
    EXPECT_EQ(q->Execute(), fsNoResult);
    EXPECT_FALSE(q->Active);

    q->SetSQL("SELECT N FROM " + t + " WHERE N > 100");
    EXPECT_EQ(q->Execute(), fsEndOfData);
    // An empty result is still an open one, with RowNo at 0.
    EXPECT_TRUE(q->Active);
    EXPECT_EQ(q->RowNo, 0);
    EXPECT_EQ(q->WorkStatus, wsReadOnly);

    q->SetSQL("SELECT N FROM " + t + " WHERE N >= 8 ORDER BY N");
    // Execute fetches the first row itself, so RowNo is 1 before any Fetch.
    EXPECT_EQ(q->Execute(), fsRow);
    EXPECT_EQ(q->RowNo, 1);
    EXPECT_EQ(q->FieldByName("N").AsInteger(), 8);
    EXPECT_EQ(q->Fetch(), fsRow);
    // Column names are found regardless of case.
    EXPECT_EQ(q->FieldByName("n").AsInteger(), 9);
    EXPECT_EQ(q->Fetch(), fsEndOfData);
    // Reaching the end does not move RowNo, which stays on the last row fetched.
    EXPECT_EQ(q->RowNo, 2);

    q->SetOpen(false);
    EXPECT_EQ(q->WorkStatus, wsClose);
    EXPECT_EQ(q->ColumnCount(), 0);
    // After closing, a fetch is an error and not an end of data.
    EXPECT_EQ(ErrorCode([&] { q->Fetch(); }), 20072);
}

TEST(Query, CommitsAChangeOnlyWithAutoCommit) {
    const std::string t = TenRows();
    // The run without commit comes first, as the committed text would otherwise already be in the
    // table.
    for (bool autoCommit : {false, true}) {
        QueryOnDb q;
        q->AutoCommit = autoCommit;
        q->SetSQL("UPDATE " + t + " SET S = 'changed' WHERE N = 1");
        EXPECT_EQ(q->Execute(), fsNoResult);
        // Undoes the change only if Execute has not committed it: "r1" comes back without
        // AutoCommit, "changed" stays with it.
        q->Rollback();
        EXPECT_EQ(dbtest::Column0("SELECT S FROM " + t + " WHERE N = 1"), autoCommit ? "changed" : "r1")
            << autoCommit;
    }
}

TEST(Query, PositionsInResultSetMode) {
    const std::string t = TenRows();
    QueryOnDb q;
    q->SetSQL("SELECT N, S FROM " + t + " ORDER BY N");
    ASSERT_EQ(q->Execute(), fsRow);
    EXPECT_EQ(q->RowCount(), 10);

    // Positions count from zero and RowNo from one: position 5 makes the next fetch give N = 5
    // with RowNo 6.
    q->SetRowPosition(5);
    EXPECT_EQ(q->Fetch(), fsRow);
    EXPECT_EQ(q->RowNo, 6);
    EXPECT_EQ(q->FieldByName("N").AsInteger(), 5);
    // RowNo, being one ahead of the zero-based position, is the index of the next row.
    EXPECT_EQ(q->FetchRow(q->RowNo), fsRow);  // the same as Fetch
    EXPECT_EQ(q->FieldByName("N").AsInteger(), 6);
    EXPECT_EQ(q->FetchNext(), fsRow);
    EXPECT_EQ(q->FieldByName("N").AsInteger(), 7);
    EXPECT_EQ(q->Prior(), fsRow);
    EXPECT_EQ(q->FieldByName("N").AsInteger(), 6);
    EXPECT_EQ(q->Last(), fsRow);
    EXPECT_EQ(q->FieldByName("S").GetAsString(), "r9");
    EXPECT_EQ(q->RowNo, 10);
    // The end of data leaves the result open, and First can go back from there.
    EXPECT_EQ(q->Fetch(), fsEndOfData);
    EXPECT_EQ(q->First(), fsRow);
    EXPECT_EQ(q->RowNo, 1);
    EXPECT_EQ(q->Prior(), fsNoPrior);  // no earlier row, and nothing fetched
    EXPECT_EQ(q->RowNo, 1);
    EXPECT_EQ(q->FieldByName("N").AsInteger(), 0);
    // Prior answers with a status when there is no earlier row, but FetchPrior raises an error.
    EXPECT_EQ(ErrorCode([&] { q->FetchPrior(); }), 20095);
}

// The count taken in steps, from wherever the fetches stand: the steps end
// with the count, and the next fetch still gives the row it would have.
TEST(Query, CountInStepsLeavesTheNextFetchWhereItWas) {
    const std::string t = TenRows();
    struct Case {
        const char* name;
        int fetched;  // rows fetched before the count
        int step;
        // The rows still ahead divided by the step, rounded up: after 6 fetched rows 4 remain,
        // which takes two steps of 2. The step that reaches the last row already reports the count
        // as known. With nothing ahead one call is still needed.
        int steps;    // steps until the count is known
    } const cases[] = {
        {"from the first row, one row a step", 1, 1, 9},
        {"from the first row, three rows a step", 1, 3, 3},
        {"from the middle", 6, 2, 2},
        {"a step past the end", 4, 100, 1},
        {"after the last row", 10, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QueryOnDb q;
        q->SetSQL("SELECT N FROM " + t + " ORDER BY N");
        ASSERT_EQ(q->Execute(), fsRow);
        // Starts at 1 because Execute has fetched the first row.
        for (int i = 1; i < c.fetched; ++i)
            ASSERT_EQ(q->FetchNext(), fsRow);
        // Starts at 1 so that the call which ends the loop is counted too.
        int steps = 1;
        // The limit ends the loop if the count never becomes known.
        while (!q->CountRowsAhead(c.step) && steps <= 20)
            ++steps;
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(q->RowCount(), 10);
        if (c.fetched < 10) {
            // N equals the zero-based row, so after fetched rows the next one must hold N =
            // fetched.
            ASSERT_EQ(q->FetchNext(), fsRow);
            EXPECT_EQ(q->FieldByName("N").AsInteger(), c.fetched);
        } else {
            EXPECT_EQ(q->FetchNext(), fsEndOfData);
        }
    }
    // Counting reads ahead and comes back, which a forward-only result cannot do.
    QueryOnDb forward;
    forward->SetResultSetMode(false);
    forward->SetSQL("SELECT N FROM " + t);
    ASSERT_EQ(forward->Execute(), fsRow);
    EXPECT_EQ(ErrorCode([&] { forward->CountRowsAhead(5); }), 20096);
}

// Whether a row exists is answered without counting the result where the
// rows up to it are enough, and the next fetch stays where it was.
TEST(Query, HasRowReadsOnlyAsFarAsTheRow) {
    const std::string t = TenRows();
    struct Case {
        const char* name;
        int fetched;  // rows fetched before the question
        // Counted from zero, so 9 is the last of the ten rows.
        int row;
        bool has;
        // Reaching row 9 does not settle the count; asking for a row past the end does. Row -1
        // gets its answer without the count becoming known.
        bool counted;  // the count known afterwards
    } const cases[] = {
        {"a row already fetched", 5, 2, true, false},
        {"a row ahead", 1, 7, true, false},
        {"the last row", 1, 9, true, false},
        {"past the last row", 1, 10, false, true},
        {"far past the last row", 3, 500, false, true},
        {"before the first", 1, -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QueryOnDb q;
        q->SetSQL("SELECT N FROM " + t + " ORDER BY N");
        ASSERT_EQ(q->Execute(), fsRow);
        for (int i = 1; i < c.fetched; ++i)
            ASSERT_EQ(q->FetchNext(), fsRow);
        EXPECT_EQ(q->HasRow(c.row), c.has);
        // The cache is negative as long as the count is not known.
        EXPECT_EQ(q->RowCountCache >= 0, c.counted);
        ASSERT_EQ(q->FetchNext(), fsRow);
        EXPECT_EQ(q->FieldByName("N").AsInteger(), c.fetched);
        // Now the count is known in every case, so the second question is asked under the other
        // condition.
        EXPECT_EQ(q->RowCount(), 10);
        EXPECT_EQ(q->HasRow(c.row), c.has) << "the same once counted";
    }
    QueryOnDb forward;
    forward->SetResultSetMode(false);
    forward->SetSQL("SELECT N FROM " + t);
    ASSERT_EQ(forward->Execute(), fsRow);
    // Even the first row cannot be asked about without result set mode.
    EXPECT_EQ(ErrorCode([&] { forward->HasRow(0); }), 20096);
}

TEST(Query, WithoutResultSetModeOnlyForward) {
    const std::string t = TenRows();
    QueryOnDb q;
    // Set before Execute, as the mode decides how the result can be read afterwards.
    q->SetResultSetMode(false);
    q->SetSQL("SELECT N FROM " + t + " ORDER BY N");
    ASSERT_EQ(q->Execute(), fsRow);
    EXPECT_EQ(q->Fetch(), fsRow);
    EXPECT_EQ(ErrorCode([&] { q->Prior(); }), 20098);
    // Each refused call has its own error code, and none of them moves the query, as the count
    // below shows.
    EXPECT_EQ(ErrorCode([&] { q->SetRowPosition(0); }), 20057);
    EXPECT_EQ(ErrorCode([&] { q->RowCount(); }), 20096);
    EXPECT_EQ(ErrorCode([&] { q->FetchPrior(); }), 20095);
    int n = 1;
    while (q->Fetch() == fsRow)
        ++n;
    // Execute took N = 0 and one Fetch took N = 1, which n already counts; the eight rows left
    // make 9.
    EXPECT_EQ(n, 9);
}

TEST(Query, FieldByNameNamesTheQueryAndItsStatement) {
    const std::string t = TenRows();
    QueryOnDb q;
    q->SetName("qrTest");
    q->SetSQL("SELECT N FROM " + t);
    q->Execute();
    // FindField answers null for an unknown column, while FieldByName raises an error.
    EXPECT_EQ(q->FindField("X"), nullptr);
    try {
        q->FieldByName("X");
        ADD_FAILURE();
    } catch (const EQueryError& e) {
        EXPECT_EQ(e.Code, 20012);
        // The last entry carries the column, the query's name and the whole statement, so a
        // message from a large program can be traced to its query.
        EXPECT_EQ(e.Entries.back().Text, "ERROR FieldByName! \"X\"\r\nQuery name: \"qrTest\"\r\nSql: SELECT N FROM " + t);
    }
}

TEST(Query, NestedPositionLocksRestoreTheirRows) {
    const std::string t = TenRows();
    QueryOnDb q;
    q->SetSQL("SELECT N FROM " + t + " ORDER BY N");
    q->Execute();
    q->FetchRow(4);
    int outer = 0, inner = 0;
    // False locks and writes the current RowNo into the variable; true unlocks and goes back to
    // the row kept there. Each level needs a variable of its own.
    q->LockPosition(false, outer);
    EXPECT_EQ(outer, 5);
    EXPECT_FALSE(q->NotifyLinks);
    q->FetchRow(7);
    q->LockPosition(false, inner);
    q->FetchRow(1);
    q->LockPosition(true, inner);
    // The inner unlock returns to row 7 counted from zero, where the query stood when the inner
    // lock was taken, not to the row of the outer lock.
    EXPECT_EQ(q->RowNo, 8);
    EXPECT_EQ(q->FieldByName("N").AsInteger(), 7);
    EXPECT_FALSE(q->NotifyLinks);  // the outer lock still holds
    q->LockPosition(true, outer);
    EXPECT_EQ(q->RowNo, 5);
    EXPECT_EQ(q->FieldByName("N").AsInteger(), 4);
    // Links are notified again only when the last lock is gone.
    EXPECT_TRUE(q->NotifyLinks);
    EXPECT_EQ(ErrorCode([&] { q->LockPosition(true, outer); }), 20119);
    EXPECT_EQ(q->LockDepth, 0);  // the unbalanced unlock leaves the depth alone
    q->SetOpen(false);
    // Locking needs an open result, since there is no row to remember without one.
    EXPECT_EQ(ErrorCode([&] { q->LockPosition(false, outer); }), 20120);
}

// Records the pieces in which long values are read.
class PieceQuery : public TGuptaQuery {
public:
    PieceQuery() : TGuptaQuery(nullptr) {}
    // The lengths asked for, in the order of the calls.
    std::vector<int> Pieces;

protected:
    // Only notes the length and leaves the reading to the base class, so the values come back as
    // usual.
    int ReadLongPiece(int ColumnNo, char* Buffer, int Length) override {
        Pieces.push_back(Length);
        return TGuptaQuery::ReadLongPiece(ColumnNo, Buffer, Length);
    }
};

TEST(Query, LongValuesAreReadWholeInPiecesOf32000) {
    const std::string t = dbtest::NewTable("ID INTEGER, L " + dbtest::LongTextType() + ", V VARCHAR(300)");
    std::string big;
    // 32000 is not a multiple of 26, so a lost or repeated piece would shift the letters and fail
    // the comparison.
    for (int i = 0; i < 70000; ++i)
        big += static_cast<char>('a' + i % 26);
    const std::string medium(300, 'm');
    {
        QueryOnDb ins;
        ins->SetSQL("INSERT INTO " + t + " VALUES (1, :1, :2)");
        // The parameters are filled after Prepare and before Execute.
        ins->Prepare();
        ins->ParamByNumber(1).SetAsLongString(big);
        ins->ParamByNumber(2).SetAsString(medium);
        ins->Execute();
        ins->Commit();
    }
    TKelDatabase db(nullptr);
    PieceQuery q;
    q.SetDatabase(&db);
    q.SetSQL("SELECT ID, L, V FROM " + t);
    ASSERT_EQ(q.Execute(), fsRow);
    EXPECT_TRUE(q.HasLongColumns);
    // 70000 characters make two full pieces and a rest of 6000, read while Execute fetches the
    // first row. V is missing from the list although it holds 300 characters: only the long column
    // is read in pieces.
    EXPECT_EQ(q.Pieces, (std::vector<int>{32000, 32000, 6000}));
    TGuptaColumn& l = q.FieldByName("L");
    EXPECT_EQ(l.DataType, dtLongVarChar);
    EXPECT_EQ(l.DataLength, 70000);
    EXPECT_EQ(l.GetAsString(), big);
    EXPECT_EQ(q.FieldByName("V").GetAsString(), medium);
}

TEST(Query, CopiesRowsIntoATable) {
    const std::string from = dbtest::NewTable("A INTEGER, B VARCHAR(10), C INTEGER");
    const std::string to = dbtest::NewTable("A INTEGER, B VARCHAR(10), C INTEGER");
    // The rows and their copies in one unit of work.
    TqrWrk work;
    // These rows are not committed, but the other queries see them because they share the
    // connection.
    work.Query->ExecSql("INSERT INTO " + from + " VALUES (1, 'one', 10)");
    work.Query->ExecSql("INSERT INTO " + from + " VALUES (2, 'two', 20)");
    // The statement gets one numbered bind variable for each column in the list.
    EXPECT_EQ(TGuptaQueryZakl::CopyInsertSql(to, "A,B,C"), "INSERT INTO " + to + "(A,B,C) VALUES ( :1,:2,:3)");

    QueryOnDb q;
    q->SetSQL("SELECT A,B,C FROM " + from);
    // CopyToTable runs the SELECT by itself and closes it when done.
    EXPECT_TRUE(q->CopyToTable(to));
    EXPECT_FALSE(q->Active);
    EXPECT_EQ(dbtest::Column0("SELECT B FROM " + to + " ORDER BY A"), "one,two");

    q->SetSQL("SELECT * FROM " + from + " WHERE A = 2");
    EXPECT_TRUE(q->CopyToTable(to));
    // The first copy brought 10 and 20, the second adds the row with A = 2 once more.
    EXPECT_EQ(dbtest::Column0("SELECT C FROM " + to + " ORDER BY A, C"), "10,20,20");

    q->SetSQL("DELETE FROM " + to);
    EXPECT_FALSE(q->CopyToTable(to));  // no select list
    q->Commit();
}

TEST(Query, DatesTimesAndNumbersReadBack) {
    const std::string t = dbtest::NewTable("D DATE, T TIME, TS " + dbtest::DateTimeType() + ", X " +
                                           dbtest::DecimalType(12, 5) + ", F DOUBLE PRECISION");
    {
        QueryOnDb ins;
        ins->SetSQL("INSERT INTO " + t + " VALUES (:1, :2, :3, :4, :5)");
        ins->Prepare();
        ins->ParamByNumber(1).SetAsDate(EncodeDate(2007, 3, 9));
        ins->ParamByNumber(2).SetAsTimeLocal(EncodeTime(10, 20, 30, 0));
        // A date is a whole number of days and a time a fraction of a day, so their sum is the
        // moment.
        ins->ParamByNumber(3).SetAsDateTime(EncodeDate(2004, 3, 5) + EncodeTime(7, 5, 9, 0));
        ins->ParamByNumber(4).SetAsString("12.34567");
        ins->ParamByNumber(5).SetAsFloat(-1234.5);
        ins->Execute();
        ins->Commit();
    }
    QueryOnDb q;
    q->SetSQL("SELECT D, T, TS, X, F FROM " + t);
    ASSERT_EQ(q->Execute(), fsRow);
    TGuptaColumn& d = q->FieldByName("D");
    EXPECT_EQ(d.DataType, dtDate);
    EXPECT_EQ(d.GetAsString(), "09.03.2007");
    EXPECT_DOUBLE_EQ(d.AsDate(), EncodeDate(2007, 3, 9));
    TGuptaColumn& time = q->FieldByName("T");
    EXPECT_EQ(time.DataType, dtTime);
    EXPECT_DOUBLE_EQ(time.AsTime(), EncodeTime(10, 20, 30, 0));
    TGuptaColumn& ts = q->FieldByName("TS");
    EXPECT_EQ(ts.DataType, dtDateTime);
    // Only date, hours, minutes and seconds are compared; a fraction of a second after them is
    // left aside.
    EXPECT_EQ(ts.GetAsString().substr(0, 19), "05.03.2004 07:05:09");
    // AsDate takes only the day out of the timestamp, and AsTime only the part of the day.
    EXPECT_DOUBLE_EQ(ts.AsDate(), EncodeDate(2004, 3, 5));
    // The tolerance is in days, which is less than a tenth of a millisecond.
    EXPECT_NEAR(ts.AsTime(), EncodeTime(7, 5, 9, 0), 1e-9);
    EXPECT_NEAR(ts.AsDateTime(), EncodeDate(2004, 3, 5) + EncodeTime(7, 5, 9, 0), 1e-9);
    EXPECT_EQ(ts.DataType, dtDateTime);  // restored after reading a part
    // The currency value counts ten-thousandths: 12.34567 is 123456.7 of them, rounded to 123457.
    EXPECT_EQ(q->FieldByName("X").AsCurrency().Value, 123457);
    EXPECT_DOUBLE_EQ(q->FieldByName("F").AsFloat(), -1234.5);
}

TEST(Query, BindVariablesByNameAndNumber) {
    const std::string t = TenRows();
    QueryOnDb q;
    q->SetSQL("SELECT S FROM " + t + " WHERE N = :bKEY");
    q->Prepare();
    // The addresses are compared: both spellings give the same parameter object, not two with
    // equal values.
    EXPECT_EQ(&q->ParamByName("bkey"), &q->ParamByName("BKEY"));
    EXPECT_EQ(q->BindVariableCount(), 1);
    q->ParamByName("bKEY").SetAsInteger(3);
    ASSERT_EQ(q->Execute(), fsRow);
    EXPECT_EQ(q->Columns(0)->GetAsString(), "r3");

    q->SetSQL("SELECT S FROM " + t + " WHERE N = :1 OR S = :2 ORDER BY N");
    q->Prepare();
    q->ParamByNumber(1).SetAsInteger(4);
    q->ParamByNumber(2).SetAsString("r7");
    // N = 4 matches the first condition and "r7" the second, so two rows come back in the order of
    // N.
    ASSERT_EQ(q->Execute(), fsRow);
    EXPECT_EQ(q->Columns(0)->GetAsString(), "r4");
    EXPECT_EQ(q->Fetch(), fsRow);
    EXPECT_EQ(q->Columns(0)->GetAsString(), "r7");
    // A prepared statement runs again with new values.
    q->ParamByNumber(1).SetAsInteger(0);
    q->ParamByNumber(2).SetAsString("r1");
    // No new Prepare is needed. Rows 0 and 1 match now, and the order puts "r0" first.
    ASSERT_EQ(q->Execute(), fsRow);
    EXPECT_EQ(q->Columns(0)->GetAsString(), "r0");
}

TEST(Query, AFailedStatementLeavesTheCursorUsable) {
    const std::string t = dbtest::NewTable("K INTEGER NOT NULL PRIMARY KEY, S VARCHAR(5)");
    dbtest::Exec("INSERT INTO " + t + " VALUES (1, 'a')");
    QueryOnDb q;
    // The column does not exist, so the statement fails.
    q->SetSQL("SELECT NOPE FROM " + t);
    EXPECT_THROW(q->Execute(), ESqlError);
    q->SetSQL("INSERT INTO " + t + " VALUES (1, 'b')");
    // The key 1 is taken, and the duplicate has an exception type of its own.
    EXPECT_THROW(q->Execute(), ESql805);
    q->SetSQL("SELECT S FROM " + t);
    ASSERT_EQ(q->Execute(), fsRow);
    // The same query object runs on after both failures, and the row from before is unchanged.
    EXPECT_EQ(q->Columns(0)->GetAsString(), "a");
    q->Rollback();
}

TEST(Query, DirectAndDatabaseCursorStatements) {
    const std::string t = TenRows();
    QueryOnDb q;
    // The answer tells whether the statement gave a row, so N = 30 gives false without an error.
    EXPECT_TRUE(q->ExecDirect("SELECT N FROM " + t + " WHERE N = 3"));
    EXPECT_FALSE(q->ExecDirect("SELECT N FROM " + t + " WHERE N = 30"));
    EXPECT_FALSE(q->Connected);  // its own cursor was never needed

    q->SetSQL("SELECT S FROM " + t + " WHERE N = 2");
    q->Execute();
    q->AutoCommit = true;
    // Runs on the cursor of the database object, so the SELECT open on the query's own cursor is
    // not disturbed.
    q->ExecSql("UPDATE " + t + " SET S = 'via db' WHERE N = 2");
    EXPECT_TRUE(q->Active);  // the query's own result stays
    // The column keeps the value fetched before the update; a new SELECT reads the changed one.
    EXPECT_EQ(q->Columns(0)->GetAsString(), "r2");
    EXPECT_EQ(dbtest::Column0("SELECT S FROM " + t + " WHERE N = 2"), "via db");
}

TEST(Query, RowCopiesNeedAnOpenResult) {
    const std::string t = TenRows();
    QueryOnDb q;
    q->SetSQL("SELECT N, S FROM " + t + " ORDER BY N");
    q->Execute();
    q->FetchRow(6);
    TARow& copy = q->RowCopy(0);
    // Takes the values of the current row, N = 6, so that moving the query does not change them.
    copy.LoadFromQuery();
    ASSERT_EQ(copy.Count(), 2);
    q->FetchRow(2);
    EXPECT_EQ(copy.FieldByName("S").GetAsString(), "r6");
    EXPECT_EQ(copy.Fields(0)->AsInteger(), 6);
    q->SetOpen(false);
    // Loading reads the query's current row, so it fails once the result is closed.
    EXPECT_EQ(ErrorCode([&] { copy.LoadFromQuery(); }), 20097);
    EXPECT_EQ(copy.FieldByName("S").GetAsString(), "r6");  // the copies stay
}

// Without a database, running or opening raises 20021. Fetching raises 20072, the same code as on
// a closed query, because no result is open.
TEST(Query, ClosedAndUnboundQueriesFailCleanly) {
    TGuptaQuery loose(nullptr);
    EXPECT_EQ(ErrorCode([&] { loose.Execute(); }), 20021);
    EXPECT_EQ(ErrorCode([&] { loose.Fetch(); }), 20072);
    EXPECT_EQ(ErrorCode([&] { loose.First(); }), 20072);
    EXPECT_EQ(ErrorCode([&] { loose.SetOpen(true); }), 20021);
}

}  // namespace

namespace {

// Sends rows out to a file and back, with accented letters and an apostrophe, which both must
// survive the SQL text in the file.
TEST(Query, LoadAndUnloadThroughClientFiles) {
    const std::string t = dbtest::NewTable("N INTEGER, S VARCHAR(20)");
    dbtest::Exec("INSERT INTO " + t + " VALUES (1, 'Žluťoučký')");
    dbtest::Exec("INSERT INTO " + t + " VALUES (2, 'it''s')");
    testkit::TempDir dir;
    const std::string file = dir.File("rows.sql").string();
    QueryOnDb q;
    // Makes the load commit its rows by itself.
    q->AutoCommit = true;
    q->SetSQL("UNLOAD SQL '" + file + "' ON CLIENT " + t);
    EXPECT_EQ(q->Execute(), fsNoResult);
    EXPECT_FALSE(testkit::ReadFile(file).empty());
    // The table is emptied, so the rows read afterwards can only come from the file.
    dbtest::Exec("DELETE FROM " + t);
    q->SetSQL("LOAD SQL '" + file + "' ON CLIENT " + t);
    EXPECT_EQ(q->Execute(), fsNoResult);
    EXPECT_EQ(dbtest::Column0("SELECT S FROM " + t + " ORDER BY N"), "Žluťoučký,it's");

    const std::string missing = dir.File("missing.sql").string();
    // A missing source file is reported by 20023, with its path in the last entry.
    q->SetSQL("LOAD SQL '" + missing + "' ON CLIENT " + t);
    try {
        q->Execute();
        ADD_FAILURE();
    } catch (const EQueryError& e) {
        EXPECT_EQ(e.Code, 20023);
        EXPECT_EQ(e.Entries.back().Text, " Zdrojový soubor: " + missing);
    }
    // The folder does not exist, so the target cannot be created, which has a code of its own,
    // 20025.
    q->SetSQL("UNLOAD SQL '" + dir.File("no/such/folder.sql").string() + "' ON CLIENT " + t);
    EXPECT_EQ(ErrorCode([&] { q->Execute(); }), 20025);
}

}  // namespace
