// Insert, update and delete of a query's current row.

#include "EngineDb.h"

#include "FormatSettings.h"
#include "KelErrorCode.h"
#include "cKelDb.h"
#include "cQueryG.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using dbtest::QueryOnDb;
using testkit::ErrorCode;

// Gives each test its own table with three rows and returns its name. Queries ordered by ID count
// rows from 0, so row n holds ID n + 1: FetchRow(1) stands on Bára. Tests that change ages or
// names compare against these starting values.
std::string People() {
    const std::string t = dbtest::NewTable("ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(30), AGE INTEGER");
    dbtest::Exec({"INSERT INTO " + t + " VALUES (1, 'Adam', 30)", "INSERT INTO " + t + " VALUES (2, 'Bára', 40)",
                  "INSERT INTO " + t + " VALUES (3, 'Cyril', 50)"});
    return t;
}

// A query on the table standing on the row of the id, with handlers that
// record status changes and hand over values.
struct EditedQuery {
    // The handlers are attached only after the fetch, so changes holds just what the test itself
    // causes. They capture this, so an EditedQuery must stay where it was built and must not be
    // copied or moved.
    explicit EditedQuery(const std::string& sql, int row) {
        q->SetSQL(sql);
        q->Execute();
        q->FetchRow(row);
        q->OnChangeStatus = [this](TObject*, TWorkStatus now, TWorkStatus asked) { changes.emplace_back(now, asked); };
        q->OnAddUpdateData = [this](TObject*) {
            // Values are handed over in list order, which becomes the column order of the
            // statement. The type hangs on the column name: AGE and ID go out as bare numbers,
            // others as quoted literals, so a new numeric column in a test has to be added to this
            // condition.
            for (auto& [column, value] : values)
                q->AddUpdateValue(value, column, column == "AGE" || column == "ID" ? dtInteger : dtString);
        };
    }
    std::vector<std::pair<std::string, std::string>> values;
    std::vector<std::pair<TWorkStatus, TWorkStatus>> changes;
    QueryOnDb q;  // last: its closing still reports to the lists
};

// The handler gets the stored status first and the asked one second. That pair is how a listener
// learns which change ended, since WorkStatus itself reads wsReadOnly after a delete, an insert,
// an update or a cancel alike.
TEST(RowChange, SetWorkStatusStoresReadOnlyForFinishedChanges) {
    struct Case {
        TWorkStatus asked;
        TWorkStatus stored;
    } const cases[] = {
        {wsRowDeleted, wsReadOnly}, {wsStorno, wsReadOnly}, {wsRowInserted, wsReadOnly},
        {wsRowUpdated, wsReadOnly}, {wsUpdate, wsUpdate},   {wsInsert, wsInsert},
    };
    for (const auto& c : cases) {
        TGuptaQuery q(nullptr);
        // Set directly, without the handler. Four of the cases therefore end on the status they
        // started from, and the handler must be called for them all the same.
        q.WorkStatus = wsReadOnly;
        std::vector<std::pair<TWorkStatus, TWorkStatus>> seen;
        q.OnChangeStatus = [&](TObject* sender, TWorkStatus a, TWorkStatus b) {
            EXPECT_EQ(sender, &q);
            seen.emplace_back(a, b);
        };
        q.SetWorkStatus(c.asked);
        EXPECT_EQ(q.WorkStatus, c.stored);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], std::make_pair(c.stored, c.asked));
        q.SetWorkStatus(c.asked);  // an equal status does nothing
        // The second call compares the asked status with the stored one. wsUpdate was stored as
        // asked, so nothing is reported and the count stays 1. wsRowDeleted was stored as
        // wsReadOnly, so it differs again and the count becomes 2.
        EXPECT_EQ(seen.size(), c.asked == c.stored ? 1u : 2u);
    }
}

TEST(RowChange, UpdateValuesAreLiteralsOrCheckedNumbers) {
    TFormatSettingsSaver saver;
    // With a decimal comma the input "12,5" is a valid number, yet the SQL text must carry a
    // point: C=12.5.
    FormatSettings.DecimalSeparator = ',';
    TGuptaQuery q(nullptr);
    q.WorkStatus = wsUpdate;
    struct Case {
        const char* value;
        TDataType type;
        const char* text;
    } const cases[] = {
        {"", dtString, "C=NULL,"},
        {"O'Neil", dtString, "C='O''Neil',"},
        {"x'); DROP TABLE T; --", dtString, "C='x''); DROP TABLE T; --',"},
        {"-42", dtInteger, "C=-42,"},
        {"12,5", dtFloat, "C=12.5,"},
        {"A", dtBoolean, "C='A',"},
    };
    // AddUpdateValue appends, so the text is cleared before each case. Every piece ends in a
    // comma, which lets the next column follow directly; the statement that is finally run no
    // longer has the last one.
    for (const auto& c : cases) {
        q.StatementText.clear();
        q.AddUpdateValue(c.value, "C", c.type);
        EXPECT_EQ(q.StatementText, c.text) << c.value;
    }
    // Numbers and dates go into the statement unquoted or converted, so text that does not parse
    // in full is refused with a code for its type. 31.2.2004 has the form of a date but names no
    // day. The statement must stay empty after a refusal, with no half-written column.
    for (auto [value, type, code] : {std::tuple{"1 OR 1=1", dtInteger, 20005}, std::tuple{"1,5; x", dtDecimal, 20006},
                                     std::tuple{"31.2.2004", dtDate, 20004}}) {
        q.StatementText.clear();
        EXPECT_EQ(ErrorCode([&] { q.AddUpdateValue(value, "C", type); }), code) << value;
        EXPECT_EQ(q.StatementText, "");
    }
    // For an insert the names and the values grow in two parallel texts, in the same order, so
    // that they can be put on either side of VALUES. An empty string becomes NULL here too.
    q.WorkStatus = wsInsert;
    q.StatementText.clear();
    q.AddUpdateValue("5", "C", dtInteger);
    q.AddUpdateValue("", "D", dtString);
    EXPECT_EQ(q.StatementText, "C,D,");
    EXPECT_EQ(q.ValuesText, "5,NULL,");
    // Outside an edit the call adds nothing: the text still ends with D from the insert above.
    q.WorkStatus = wsReadOnly;
    q.AddUpdateValue("6", "E", dtInteger);
    EXPECT_EQ(q.StatementText, "C,D,");
}

// Follows an update from SetWorkStatus through Post to the reread row. The status has to be set
// first, because AddUpdateValue picks the form of its text by WorkStatus.
TEST(RowChange, UpdateWritesTheRowAndReadsItBack) {
    const std::string t = People();
    EditedQuery e("SELECT ROWID, ID, NAME, AGE FROM " + t + " ORDER BY ID", 1);
    std::vector<int> refreshed;
    TQueryLinkRec link;
    link.RowRefreshed = [&](int row) { refreshed.push_back(row); };
    e.q->AddLink(&link);
    e.q->SetWorkStatus(wsUpdate);
    e.values = {{"NAME", "O'Neil"}, {"AGE", "41"}};
    e.q->Post(wsUpdate, "");
    EXPECT_EQ(e.q->WorkStatus, wsReadOnly);
    // rfind with position 0 tests for a prefix. The row id differs from run to run, so the
    // comparison stops at its opening apostrophe.
    EXPECT_EQ(e.q->StatementText.rfind("UPDATE " + t + " SET NAME='O''Neil',AGE=41 WHERE ROWID = '", 0), 0u)
        << e.q->StatementText;
    EXPECT_EQ(e.changes.back(), std::make_pair(wsReadOnly, wsRowUpdated));
    EXPECT_EQ(refreshed, (std::vector<int>{1}));  // the row was read again
    // RowNo counts from 1 while FetchRow and RowRefreshed count from 0, so row 1 is RowNo 2. The
    // reread must leave the query on the row that was edited.
    EXPECT_EQ(e.q->RowNo, 2);
    EXPECT_EQ(e.q->FieldByName("ID").AsInteger(), 2);
    EXPECT_EQ(dbtest::Column0("SELECT NAME FROM " + t + " ORDER BY ID"), "Adam,O'Neil,Cyril");
    // The link is declared after e and so is destroyed before it. It is taken off the query here,
    // while both still exist.
    e.q->RemoveLink(&link);
    e.q->Rollback();
}

// Contrasts rows the query has already read, which keep their old values, with RefreshCurrentRow,
// which goes back to the table.
TEST(RowChange, RefreshReadsTheRowAsAnotherStatementLeftIt) {
    const std::string t = People();
    QueryOnDb q;
    q->SetSQL("SELECT ID, NAME FROM " + t + " ORDER BY ID");
    ASSERT_EQ(q->Execute(), fsRow);
    ASSERT_EQ(q->FetchRow(2), fsRow);
    // Going to row 2 and back makes sure that rows 1 and 2 were both read before the other
    // statement changes them.
    ASSERT_EQ(q->FetchRow(1), fsRow);
    dbtest::Exec({"UPDATE " + t + " SET NAME = 'Berta' WHERE ID = 2", "DELETE FROM " + t + " WHERE ID = 3"});
    ASSERT_EQ(q->FetchRow(1), fsRow);
    EXPECT_EQ(q->FieldByName("NAME").GetAsString(), "Bára") << "the held row stands as read";

    EXPECT_TRUE(q->RefreshCurrentRow());
    EXPECT_EQ(q->RowNo, 2);
    EXPECT_EQ(q->FieldByName("NAME").GetAsString(), "Berta");
    EXPECT_FALSE(q->FetchThrough) << "refreshing leaves fetch-through as it was";

    // Stepping to the row still succeeds after its deletion, because it was read earlier. Only the
    // refresh notices that it is gone, and says so by returning false instead of raising an error.
    ASSERT_EQ(q->FetchRow(2), fsRow);
    EXPECT_FALSE(q->RefreshCurrentRow()) << "the row was deleted meanwhile";
}

// With wsUpdateNoFetch the row is written but not read again: the table says Alois while the query
// goes on showing Adam. The edit still ends in wsReadOnly.
TEST(RowChange, UpdateWithoutFetchLeavesTheShownRow) {
    const std::string t = People();
    EditedQuery e("SELECT ROWID, ID, NAME FROM " + t + " ORDER BY ID", 0);
    e.q->SetWorkStatus(wsUpdateNoFetch);
    e.values = {{"NAME", "Alois"}};
    e.q->Post(wsUpdateNoFetch, "");
    EXPECT_EQ(e.q->FieldByName("NAME").GetAsString(), "Adam");
    EXPECT_EQ(e.q->WorkStatus, wsReadOnly);
    EXPECT_EQ(dbtest::Column0("SELECT NAME FROM " + t + " WHERE ID = 1"), "Alois");
    e.q->Rollback();
}

TEST(RowChange, NothingToWriteRunsNothing) {
    const std::string t = People();
    EditedQuery e("SELECT ROWID, ID, NAME FROM " + t + " ORDER BY ID", 0);
    e.q->SetWorkStatus(wsUpdate);
    // Without the handler and without links no value is collected. Post then stops after the
    // opening of the statement and leaves the status at wsUpdate, so the edit remains open.
    e.q->OnAddUpdateData = nullptr;
    e.q->Post(wsUpdate, "");
    EXPECT_EQ(e.q->WorkStatus, wsUpdate);
    EXPECT_EQ(e.q->StatementText, "UPDATE " + t + " SET ");
}

// The select list has no ROWID and no OnGetValueRowId handler supplies one. Without a row id the
// WHERE could not single out a row, so both update and delete must fail with 20010 before they
// touch the table.
TEST(RowChange, ARowWithoutIdentityIsNeverWritten) {
    const std::string t = People();
    EditedQuery e("SELECT ID, NAME FROM " + t + " ORDER BY ID", 0);
    e.q->SetWorkStatus(wsUpdate);
    e.values = {{"NAME", "Every row"}};
    // Counted after SetWorkStatus has added its own entry, so any growth would come from the
    // failed Post.
    const std::size_t changes = e.changes.size();
    EXPECT_EQ(ErrorCode([&] { e.q->Post(wsUpdate, ""); }), 20010);
    EXPECT_EQ(e.q->WorkStatus, wsUpdate);
    EXPECT_EQ(e.changes.size(), changes);
    EXPECT_EQ(ErrorCode([&] { e.q->DeleteCurrentRow(); }), 20010);
    EXPECT_EQ(e.q->WorkStatus, wsUpdate);
    EXPECT_EQ(dbtest::Column0("SELECT NAME FROM " + t + " ORDER BY ID"), "Adam,Bára,Cyril");
}

TEST(RowChange, ARowGoneMeanwhileIsNotReportedAsWritten) {
    const std::string t = People();
    EditedQuery e("SELECT ROWID, ID, NAME FROM " + t + " ORDER BY ID", 2);
    e.q->SetWorkStatus(wsUpdate);
    e.values = {{"NAME", "Ghost"}};
    // The query has already read this row and still holds its row id, but the table no longer has
    // the row.
    dbtest::Exec("DELETE FROM " + t + " WHERE ID = 3");
    const int code = ErrorCode([&] { e.q->Post(wsUpdate, ""); });
    // Either code is accepted. What matters is that Post raises an error and leaves the edit open,
    // instead of reporting wsRowUpdated for a write that reached no row.
    EXPECT_TRUE(code == 20013 || code == 806) << code;
    EXPECT_EQ(e.q->WorkStatus, wsUpdate);
    EXPECT_EQ(ErrorCode([&] { e.q->DeleteCurrentRow(); }) != 0, true);
    EXPECT_EQ(dbtest::Column0("SELECT COUNT(*) FROM " + t), "2");
}

TEST(RowChange, TheTargetOfAJoinIsItsFirstTable) {
    const std::string t = People();
    const std::string u = dbtest::NewTable("ID INTEGER, NOTE VARCHAR(10)");
    dbtest::Exec("INSERT INTO " + u + " VALUES (2, 'n2')");
    // Only ID 2 appears in both tables, so the join yields a single row, row 0. The aliases must
    // not end up in the UPDATE, which names the table itself.
    EditedQuery e("SELECT P.ID, P.NAME, U.NOTE FROM " + t + " P, " + u + " U WHERE P.ID = U.ID", 0);
    std::string rowId = dbtest::Column0("SELECT ROWID FROM " + t + " WHERE ID = 2");
    // The join selects no ROWID, so the handler provides the one of the row in the first table.
    // Without it Post would end in 20010.
    e.q->OnGetValueRowId = [&](TObject*, std::string& value) { value = rowId; };
    e.q->SetWorkStatus(wsUpdateNoFetch);
    e.values = {{"NAME", "Blanka"}};
    e.q->Post(wsUpdateNoFetch, "");
    EXPECT_EQ(e.q->StatementText.rfind("UPDATE " + t + " SET NAME='Blanka' WHERE ROWID = ", 0), 0u)
        << e.q->StatementText;
    EXPECT_EQ(dbtest::Column0("SELECT NAME FROM " + t + " ORDER BY ID"), "Adam,Blanka,Cyril");
    e.q->Rollback();
}

TEST(RowChange, DeleteRemovesTheCurrentRow) {
    const std::string t = People();
    EditedQuery e("SELECT ROWID, ID, NAME FROM " + t + " ORDER BY ID", 1);
    // Deleting needs no edit status beforehand. The listener is told wsReadOnly with wsRowDeleted,
    // and the rollback at the end takes the deletion back.
    e.q->DeleteCurrentRow();
    EXPECT_EQ(e.changes.back(), std::make_pair(wsReadOnly, wsRowDeleted));
    EXPECT_EQ(e.q->StatementText.rfind("DELETE FROM " + t + " WHERE ROWID = '", 0), 0u);
    EXPECT_EQ(dbtest::Column0("SELECT NAME FROM " + t + " ORDER BY ID"), "Adam,Cyril");
    e.q->Rollback();
}

TEST(RowChange, InsertCollectsValuesAndRunsOnPost) {
    const std::string t = People();
    EditedQuery e("SELECT ROWID, ID, NAME, AGE FROM " + t + " ORDER BY ID", 0);
    // Insert only switches the status to wsInsert; the statement is built and run by Post, from
    // the values handed over then. The empty AGE arrives in the table as NULL.
    e.q->Insert();
    EXPECT_EQ(e.q->WorkStatus, wsInsert);
    e.values = {{"ID", "4"}, {"NAME", "D'Artagnan"}, {"AGE", ""}};
    e.q->Post(wsInsert, "4");
    EXPECT_EQ(e.q->StatementText, "INSERT INTO " + t + " ( ID,NAME,AGE) VALUES (4,'D''Artagnan',NULL)");
    EXPECT_EQ(e.q->WorkStatus, wsReadOnly);
    EXPECT_EQ(e.changes.back(), std::make_pair(wsReadOnly, wsRowInserted));
    EXPECT_EQ(dbtest::Column0("SELECT NAME FROM " + t + " WHERE AGE IS NULL"), "D'Artagnan");
    e.q->Rollback();

    e.values.clear();
    e.q->Insert();
    e.q->Post(wsInsert, "");
    EXPECT_EQ(e.q->WorkStatus, wsInsert);  // nothing collected, nothing run
}

// The query has no database here, so each answer has to come before any work on a connection. On
// Firebird these three calls are refused, each with its own code; elsewhere AfterInsertAdjust
// simply returns false.
TEST(RowChange, EngineFormsOfPosting) {
    TGuptaQuery q(nullptr);
    if (dbtest::IsFirebird()) {
        EXPECT_EQ(ErrorCode([&] { q.PostRow(wsInsert); }), 20829);
        EXPECT_EQ(ErrorCode([&] { q.PostInsert(); }), 20830);
        EXPECT_EQ(ErrorCode([&] { q.AfterInsertAdjust(); }), 20828);
    } else {
        EXPECT_FALSE(q.AfterInsertAdjust());  // no cursor name, nothing counted
    }
}

// A row inserted into a named result before that result was counted is
// counted with the rest (the result holds it), not as the only row.
TEST(RowChange, RowInsertedBeforeTheCountIsCountedWithTheRest) {
    const std::string t = People();
    QueryOnDb q;
    q->CursorName = "PEOPLE";
    q->SetSQL("SELECT ID, NAME FROM " + t + " ORDER BY ID");
    ASSERT_EQ(q->Execute(), fsRow);
    ASSERT_TRUE(q->CursorNamePositioning);
    // A negative cache means that the rows have not been counted yet. The insert below has to
    // happen in this state for the test to mean anything.
    ASSERT_LT(q->RowCountCache, 0);
    const std::string insert = "INSERT INTO " + t + " VALUES (4, 'Dana', 20)";
    // Firebird gets a plain INSERT and is then told the key of the new row; the other engine ties
    // the insert to the named result through ADJUSTING. Both must end with 3 + 1 = 4 rows, not
    // with a count of 1.
    q->ExecSql(dbtest::IsFirebird() ? insert : insert + " ADJUSTING PEOPLE");
    EXPECT_TRUE(dbtest::IsFirebird() ? q->AfterInsertAdjustKey("4") : q->AfterInsertAdjust());
    EXPECT_EQ(q->RowCount(), 4);
    EXPECT_EQ(q->RowCountCache, 4);
    q->Rollback();
}

TEST(RowChange, CancelShowsTheStoredRowAgain) {
    const std::string t = People();
    EditedQuery e("SELECT ROWID, ID, NAME FROM " + t + " ORDER BY ID", 0);
    int fetched = 0;
    TQueryLinkRec link;
    // The link is added after the constructor has fetched its row, so the counter sees only the
    // fetch made by Cancel.
    link.RowFetched = [&] { ++fetched; };
    e.q->AddLink(&link);
    e.q->SetWorkStatus(wsUpdate);
    e.q->Cancel();
    EXPECT_EQ(fetched, 1);
    EXPECT_EQ(e.changes.back(), std::make_pair(wsReadOnly, wsStorno));
    e.q->RemoveLink(&link);
}

TEST(RowChange, LinkedControlsHandOverTheirValues) {
    const std::string t = People();
    EditedQuery e("SELECT ROWID, ID, NAME FROM " + t + " ORDER BY ID", 2);
    e.q->OnAddUpdateData = nullptr;
    TQueryLinkRec link;
    // Post calls CollectValues on the link while it gathers values, so AddUpdateValue runs inside
    // Post. With OnAddUpdateData removed, the link is the only source, and the written name proves
    // that it was asked.
    link.CollectValues = [&] { e.q->AddUpdateValue("Cecílie", "NAME", dtString); };
    e.q->AddLink(&link);
    e.q->SetWorkStatus(wsUpdate);
    e.q->Post(wsUpdate, "");
    EXPECT_EQ(dbtest::Column0("SELECT NAME FROM " + t + " WHERE ID = 3"), "Cecílie");
    e.q->RemoveLink(&link);
    e.q->Rollback();
}

}  // namespace
