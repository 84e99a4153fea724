// The database grid and rows that change under it: rows re-read in the
// query, the window read again, rows inserted through the query, and a
// re-query that comes back to the record it stood on. Each test makes a
// table of its own, as it changes the rows.

#include "DbGridTestKit.h"

#include "CGDataS.h"
#include "CQueryZ.h"
#include "EngineDb.h"
#include "KelErrorCode.h"
#include "KelErrors.h"
#include "MessageWait.h"
#include "cQueryG.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

using dbgridkit::DbGridForm;

// Rows ID 0, Step, 2 * Step ... with NAME "n<ID>" and G (ID / 100).
std::string NumberedRows(int Rows, int Step = 10) {
    const std::string T = dbgridkit::NewTable("ID INTEGER NOT NULL, NAME VARCHAR(30), G INTEGER");
    std::vector<std::string> Sql;
    for (int I = 0; I < Rows; ++I) {
        const std::string Id = std::to_string(I * Step);
        Sql.push_back("INSERT INTO " + T + " VALUES (" + Id + ", 'n" + Id + "', " + std::to_string(I * Step / 100) +
                      ")");
    }
    dbtest::Exec(Sql);
    return T;
}

std::vector<std::string> ShownNames(const DbGridForm& View) {
    std::vector<std::string> Names;
    for (int R = View.Grid->FixedRows(); R < View.Grid->RowCount(); ++R)
        Names.push_back(View.Grid->FindColumn("NAME")->GetCellText(R));
    return Names;
}

// Opens as the code-list browser does: the caller builds the columns, so
// that running the statement again on the open query keeps them.
void OpenBuilt(DbGridForm& View, const std::string& Sql) {
    View.Query->SetSQL(Sql);
    View.Query->Execute();
    View.Grid->CreateColumnsFromQuery();
    View.Grid->Populate();
}

// The codes of an error and of the errors chained to it, in order.
std::vector<int> ErrorChain(const std::function<void()>& Call) {
    try {
        Call();
    } catch (const EKel& E) {
        std::vector<int> Codes;
        for (const TErrData& Entry : E.Entries)
            Codes.push_back(Entry.Code);
        return Codes;
    }
    return {};
}

// ---- rows re-read in the query ----

TEST(DbGridRefresh, RowReReadInTheQueryRepaintsOnlyItsWindowRow) {
    const struct Case {
        const char* Name;
        bool DataSetUpdate;
        int RecNo;
        bool Repainted;
    } Cases[] = {
        {"inside the window", true, 7, true},
        {"inside, without data-set updates", false, 7, false},
        {"outside the window", true, 50, false},
    };
    for (const Case& C : Cases) {
        DbGridForm View;
        TGuptaOptions Options{goAutoCreateColumn, goForgetRows};
        if (C.DataSetUpdate)
            Options.Include(goDataSetUpdate);
        View.Grid->SetGuptaOptions(Options);
        const std::string T = NumberedRows(100);
        View.Run("SELECT ID, NAME FROM " + T + " ORDER BY ID");
        const std::vector<std::string> Before = ShownNames(View);
        std::vector<int> Filled;
        View.Grid->OnInternalAfterFetch = [&](TObject*, int ARow) { Filled.push_back(ARow); };
        dbtest::Exec("UPDATE " + T + " SET NAME = 'changed' WHERE ID = " + std::to_string(C.RecNo * 10));
        // The query re-reads its record and tells its data sources.
        View.Query->FetchRow(C.RecNo);
        ASSERT_TRUE(View.Query->RefreshCurrentRow()) << C.Name;
        std::vector<std::string> Expected = Before;
        if (C.Repainted)
            Expected[C.RecNo] = "changed";
        EXPECT_EQ(ShownNames(View), Expected) << C.Name;
        EXPECT_EQ(Filled, C.Repainted ? std::vector<int>{View.Grid->RecNoToGridRow(C.RecNo)} : std::vector<int>{})
                   << C.Name;
    }
}

class DbGridRows : public ::testing::Test {
protected:
    void SetUp() override {
        View.Grid->SetGuptaOptions({goAutoCreateColumn, goFeedbackFetch, goDataSetUpdate, goForgetRows});
    }
    DbGridForm View;
    TGDbGrid* Grid() const { return View.Grid; }
};

TEST_F(DbGridRows, RefreshRowsReadsTheWindowAgainAndGivesThePositionBack) {
    const std::string T = NumberedRows(200);
    View.Run("SELECT ID, NAME FROM " + T + " ORDER BY ID");
    ASSERT_TRUE(Grid()->GoToRecord(70));
    ASSERT_EQ(Grid()->FirstRecNo(), 30);
    gridkit::Pump(250);
    ASSERT_EQ(View.Query->RowNo - 1, 70) << "the query stands on the current row";
    const int RowNo = View.Query->RowNo;
    const int CurrentRow = Grid()->Row();
    dbtest::Exec({"UPDATE " + T + " SET NAME = 'first' WHERE ID = 300",
                  "UPDATE " + T + " SET NAME = 'last' WHERE ID = 700",
                  "UPDATE " + T + " SET NAME = 'outside' WHERE ID = 200"});
    // The re-read asks the database, not the rows the result set holds.
    View.Query->SetFetchThrough(true);
    int Changes = 0;
    Grid()->OnRecordChanged = [&](TObject*) { ++Changes; };
    Grid()->RefreshRows();
    std::vector<std::string> Expected;
    for (int RecNo = 30; RecNo <= 70; ++RecNo)
        Expected.push_back(RecNo == 30 ? "first" : RecNo == 70 ? "last" : "n" + std::to_string(RecNo * 10));
    EXPECT_EQ(ShownNames(View), Expected);
    EXPECT_EQ(View.Query->RowNo, RowNo) << "the query is back on its record";
    EXPECT_EQ(View.Query->LockDepth, 0);
    EXPECT_EQ(Grid()->Row(), CurrentRow);
    EXPECT_EQ(Changes, 0) << "the re-reads are not moves of the query";

    // One row: read again, and the query stays on it.
    dbtest::Exec("UPDATE " + T + " SET NAME = 'one' WHERE ID = 400");
    Grid()->RefreshRow(Grid()->RecNoToGridRow(40));
    EXPECT_EQ(Grid()->FindColumn("NAME")->GetCellText(Grid()->RecNoToGridRow(40)), "one");
    EXPECT_EQ(View.Query->RowNo - 1, 40);
}

// A row filled again with another record shows that record alone: a cell
// no column fills and an object of the old record go, a NULL value leaves
// its cell empty, whichever move refills the row.
TEST_F(DbGridRows, RefilledRowShowsOnlyItsNewRecord) {
    const std::string T = dbgridkit::NewTable("ID INTEGER NOT NULL, NAME VARCHAR(30)");
    std::vector<std::string> Sql;
    for (int I = 0; I < 200; ++I)
        Sql.push_back("INSERT INTO " + T + " VALUES (" + std::to_string(I) + ", " +
                      (I % 3 == 0 ? std::string("NULL") : "'name" + std::to_string(I) + "'") + ")");
    dbtest::Exec(Sql);
    View.Run("SELECT ID, NAME FROM " + T + " ORDER BY ID");
    const int IdCol = Grid()->FixedCols();
    const int NameCol = IdCol + 1;
    TObject Marker;
    // A page keeps the rows still in view and fills the rest.
    const int Page = Grid()->VisibleRowCount() - 1;
    ASSERT_GT(Page, 1);
    const struct Case {
        const char* Name;
        std::function<void()> Move;
        // The grid rows filled again by the move, by their place from the top.
        int FirstRefilled, LastRefilled;
    } Cases[] = {
        {"one record down", [&] { Grid()->SetRow(Grid()->RowCount() - 1); Grid()->DownAtLastRow(); }, 40, 40},
        {"one record up", [&] { Grid()->SetRow(Grid()->FixedRows()); Grid()->UpAtFirstRow(); }, 0, 0},
        {"a page down", [&] { Grid()->SetRow(Grid()->RowCount() - 1); Grid()->PageDownAtLastRow(); }, 40 - Page, 40},
        {"a window far away", [&] { ASSERT_TRUE(Grid()->GoToRecord(150)); }, 0, 40},
        {"the window read again", [&] { Grid()->RefreshRows(); }, 0, 40},
    };
    for (const Case& C : Cases) {
        for (int R = Grid()->FixedRows(); R < Grid()->RowCount(); ++R) {
            Grid()->SetCells(0, R, "stray");
            Grid()->SetCells(NameCol, R, "old");
            Grid()->SetObjects(NameCol, R, &Marker);
            Grid()->SetObjects(IdCol, R, &Marker);
        }
        C.Move();
        for (int Place = C.FirstRefilled; Place <= C.LastRefilled; ++Place) {
            const int R = Grid()->FixedRows() + Place;
            const int Id = Grid()->GridRowToRecNo(R);
            EXPECT_EQ(Grid()->GetCells(IdCol, R), std::to_string(Id)) << C.Name << " " << Place;
            EXPECT_EQ(Grid()->GetCells(NameCol, R), Id % 3 == 0 ? "" : "name" + std::to_string(Id))
                << C.Name << " " << Place;
            EXPECT_EQ(Grid()->GetCells(0, R), "") << C.Name << " " << Place;
            EXPECT_EQ(Grid()->GetObjects(IdCol, R), nullptr) << C.Name << " " << Place;
            EXPECT_EQ(Grid()->GetObjects(NameCol, R), nullptr) << C.Name << " " << Place;
        }
    }
    EXPECT_EQ(View.Query->LockDepth, 0);
}

TEST(DbGridRefreshBackground, RefreshRowsStopsTheRunningFetchFirst) {
    DbGridForm View;
    View.Grid->SetGuptaOptions({goAutoCreateColumn, goDataSetUpdate, goBackgroundFetch});
    View.Run("SELECT ID, NAME FROM " + dbgridkit::ThousandRows() + " ORDER BY ID");
    ASSERT_TRUE(View.Grid->BackgroundActive());
    View.Grid->RefreshRows();
    EXPECT_FALSE(View.Grid->BackgroundActive());
    EXPECT_EQ(View.Grid->FetchIndicator(), nullptr);
    EXPECT_EQ(View.Query->LockDepth, 0);
    const std::vector<int> Shown = View.ShownIds();
    EXPECT_EQ(Shown, dbgridkit::Range(0, static_cast<int>(Shown.size()) - 1)) << "the rows fetched so far, read again";
}

// A row whose middle column's handler changes its text and writes the
// row's other cells: the handler's text is shown, a cell it wrote before its
// column keeps the handler's text, and a cell after it is the query's, in
// the first window as in the rows the background fetch fills.
TEST(DbGridFillHandler, MiddleColumnsHandlerWritesTheRowBetweenTheQuerysCells) {
    DbGridForm View;
    View.Grid->SetGuptaOptions({goAutoCreateColumn, goBackgroundFetch});
    const std::string Sql = "SELECT ID, NAME, N FROM " + dbgridkit::ThousandRows() + " ORDER BY ID";
    View.Run(Sql);
    View.WaitUntil([&] { return !View.Grid->BackgroundActive(); });
    TGDbGrid* Grid = View.Grid;
    const int IdCol = Grid->FindColumn("ID")->GridCol();
    const int NCol = Grid->FindColumn("N")->GridCol();
    Grid->FindColumn("NAME")->OnGridAfterFetch = [&](const std::string&, std::string& Text, int ARow) {
        Grid->SetCells(IdCol, ARow, "h" + Text);
        Grid->SetCells(NCol, ARow, "stale");
        Text += "!";
    };
    Grid->Populate();
    ASSERT_TRUE(Grid->BackgroundActive());
    View.WaitUntil([&] { return !Grid->BackgroundActive(); });
    ASSERT_EQ(Grid->RowCount() - Grid->FixedRows(), 1000);
    for (int Id : {0, 1, 499, 999}) {
        const int R = Grid->RecNoToGridRow(Id);
        EXPECT_EQ(Grid->GetCells(IdCol, R), "hname" + std::to_string(Id)) << Id;
        EXPECT_EQ(Grid->FindColumn("NAME")->GetCellText(R), "name" + std::to_string(Id) + "!") << Id;
        EXPECT_EQ(Grid->GetCells(NCol, R), std::to_string(Id % 7)) << Id;
    }
}

// A grid whose filling of one row fails once armed, as a re-read that raises.
class TFailingFillGrid : public TGDbGrid {
public:
    using TGDbGrid::TGDbGrid;
    int FailAtRow = -1;

protected:
    void BeforeFillRow(int& ARow) override {
        if (ARow == FailAtRow)
            throw EKel(24043);
    }
};

TEST(DbGridRefreshFault, FailedReReadGivesThePositionBack) {
    DbGridForm View([](TComponent* Owner) { return new TFailingFillGrid(Owner); });
    auto* Grid = static_cast<TFailingFillGrid*>(View.Grid);
    Grid->SetGuptaOptions({goAutoCreateColumn, goFeedbackFetch, goDataSetUpdate, goForgetRows});
    View.Run("SELECT ID, NAME FROM " + NumberedRows(100) + " ORDER BY ID");
    ASSERT_TRUE(Grid->GoToRecord(12));
    gridkit::Pump(250);
    const int RowNo = View.Query->RowNo;
    Grid->FailAtRow = Grid->RecNoToGridRow(20);
    EXPECT_EQ(testkit::ErrorCode([&] { Grid->RefreshRows(); }), 24043);
    EXPECT_EQ(View.Query->LockDepth, 0);
    EXPECT_EQ(View.Query->RowNo, RowNo);
    Grid->FailAtRow = -1;
    // The query tells its moves again, so the grid follows it.
    View.Query->FetchRow(30);
    EXPECT_EQ(View.CurrentId(), 300);
}

// ---- re-query ----

// Rows (A, B) of every A 0..9 and B 0..4, sorted by A and B descending.
std::string PairRows() {
    const std::string T = dbgridkit::NewTable("A INTEGER NOT NULL, B INTEGER NOT NULL, NAME VARCHAR(30)");
    std::vector<std::string> Sql;
    for (int A = 0; A < 10; ++A)
        for (int B = 0; B < 5; ++B)
            Sql.push_back("INSERT INTO " + T + " VALUES (" + std::to_string(A) + ", " + std::to_string(B) + ", 'p" +
                          std::to_string(A) + "_" + std::to_string(B) + "')");
    dbtest::Exec(Sql);
    return T;
}

TEST(DbGridRequery, ComesBackToTheRecordOfTheSameKey) {
    const struct Case {
        const char* Name;
        bool Feedback;
        // What changes in the table of the pairs (%T) before the re-query.
        std::vector<std::string> Change;
        const char* Shown;  // the NAME under the current row afterwards
        int RecNo;          // its record
    } Cases[] = {
        {"rows sorted before it", true,
         {"INSERT INTO %T VALUES (1, 9, 'x1')", "INSERT INTO %T VALUES (6, 9, 'x2')",
          "INSERT INTO %T VALUES (6, 4, 'x3')"},
         "p6_3", 34},
        {"nothing changed", true, {}, "p6_3", 31},
        {"its record gone: the same record number", true, {"DELETE FROM %T WHERE A = 6 AND B = 3"}, "p6_2", 31},
        {"the result shorter: the last record", true, {"DELETE FROM %T WHERE A > 2"}, "p2_0", 14},
        // Without feedback the query stays where it was, on record 0.
        {"keyed on the query's record", false, {"INSERT INTO %T VALUES (0, 9, 'x4')"}, "p0_4", 1},
    };
    for (const Case& C : Cases) {
        DbGridForm View;
        TGuptaOptions Options{goDataSetUpdate, goForgetRows};
        if (C.Feedback)
            Options.Include(goFeedbackFetch);
        View.Grid->SetGuptaOptions(Options);
        const std::string T = PairRows();
        OpenBuilt(View, "SELECT A, B, NAME FROM " + T + " ORDER BY A, B DESC");
        ASSERT_TRUE(View.Grid->GoToRecord(31)) << C.Name;
        ASSERT_EQ(View.Grid->FindColumn("NAME")->GetCellText(View.Grid->Row()), "p6_3") << C.Name;
        std::vector<std::string> Sql;
        for (std::string S : C.Change)
            Sql.push_back(S.replace(S.find("%T"), 2, T));
        if (!Sql.empty())
            dbtest::Exec(Sql);
        EXPECT_TRUE(View.Grid->Requery()) << C.Name;
        EXPECT_EQ(View.Grid->FindColumn("NAME")->GetCellText(View.Grid->Row()), C.Shown) << C.Name;
        EXPECT_EQ(View.Grid->GridRowToRecNo(View.Grid->Row()), C.RecNo) << C.Name;
        EXPECT_FALSE(View.Grid->PaintLock()) << C.Name;
        EXPECT_EQ(View.Query->LockDepth, 0) << C.Name;
    }
}

TEST(DbGridRequery, PaintLockAlreadyOnStaysOn) {
    DbGridForm View;
    View.Grid->SetGuptaOptions({goFeedbackFetch, goForgetRows});
    OpenBuilt(View, "SELECT A, B, NAME FROM " + PairRows() + " ORDER BY A, B DESC");
    View.Grid->SetPaintLock(true);
    EXPECT_TRUE(View.Grid->Requery());
    EXPECT_TRUE(View.Grid->PaintLock());
    View.Grid->SetPaintLock(false);
}

TEST(DbGridRequery, RefusalsAndFailures) {
    const std::string T = NumberedRows(50);
    const struct Case {
        const char* Name;
        const char* Sql;
        bool Run;
        bool Locked;
        bool ColumnsOnOpen;
        std::vector<int> Chain;  // the cause first
    } Cases[] = {
        {"no order to key on", "SELECT ID, NAME FROM %T", true, false, false, {24197}},
        {"no active query", "SELECT ID, NAME FROM %T ORDER BY ID", false, false, false, {24196, 24041}},
        // The re-run and the fill succeed, the key column is not in the result.
        {"key outside the select list", "SELECT ID, NAME FROM %T ORDER BY G, ID", true, false, false, {20011, 24041}},
        {"the same, locked before", "SELECT ID, NAME FROM %T ORDER BY G, ID", true, true, false, {20011, 24041}},
        // The open notice of the re-run builds the columns a second time.
        {"columns built on every open", "SELECT ID, NAME FROM %T ORDER BY ID", true, false, true, {24040, 24041}},
    };
    for (const Case& C : Cases) {
        DbGridForm View;
        View.Grid->SetGuptaOptions(C.ColumnsOnOpen ? TGuptaOptions{goAutoCreateColumn, goFeedbackFetch, goForgetRows}
                                                   : TGuptaOptions{goFeedbackFetch, goForgetRows});
        std::string Sql = C.Sql;
        Sql.replace(Sql.find("%T"), 2, T);
        if (!C.Run)
            View.Query->SetSQL(Sql);
        else if (C.ColumnsOnOpen)
            View.Run(Sql);
        else
            OpenBuilt(View, Sql);
        View.Grid->SetPaintLock(C.Locked);
        EXPECT_EQ(ErrorChain([&] { View.Grid->Requery(); }), C.Chain) << C.Name;
        EXPECT_EQ(View.Grid->PaintLock(), C.Locked) << C.Name << ": a failed re-query leaves no frozen grid";
        EXPECT_EQ(View.Query->LockDepth, 0) << C.Name;
        View.Grid->SetPaintLock(false);
    }
}

// ---- rows inserted through the query ----

class DbGridInsert : public ::testing::Test {
protected:
    void SetUp() override { View.Grid->SetGuptaOptions({goFeedbackFetch, goDataSetUpdate, goForgetRows}); }
    // The query is named, so that an insert can adjust its result set.
    void Open(const std::string& Table) {
        View.Query->CursorName = "GRIDROWS";
        View.Grid->ClearColumns();
        OpenBuilt(View, "SELECT ID, NAME FROM " + Table + " ORDER BY ID");
        ASSERT_TRUE(View.Query->CursorNamePositioning);
    }
    // An insert of the caller's own, adjusting the grid's result set where
    // the engine can.
    void InsertRow(const std::string& Table, int Id) {
        const std::string Values = "INSERT INTO " + Table + " VALUES (" + std::to_string(Id) + ", 'new" +
                                   std::to_string(Id) + "', 0)";
        View.Query->ExecSql(dbtest::IsFirebird() ? Values : Values + " ADJUSTING GRIDROWS");
    }
    DbGridForm View;
    TGDbGrid* Grid() const { return View.Grid; }
};

TEST_F(DbGridInsert, FirebirdQueryCannotAdjustWithoutTheKey) {
    if (!dbtest::IsFirebird())
        GTEST_SKIP() << "SQLBase adjusts without a key";
    const std::string T = NumberedRows(10);
    Open(T);
    InsertRow(T, 95);
    const int RowNo = View.Query->RowNo;
    EXPECT_EQ(testkit::ErrorCode([&] { Grid()->AfterInsert(); }), 20828);
    std::vector<int> Ids;
    for (int I = 0; I < 10; ++I)
        Ids.push_back(I * 10);
    EXPECT_EQ(View.ShownIds(), Ids) << "the grid stays as it was";
    EXPECT_EQ(View.Query->RowNo, RowNo);
    EXPECT_EQ(View.Query->RowCount(), 10);
    View.Query->Rollback();
}

// The re-query after the insert comes back to the new row in its sorted
// place. Firebird adds the row to the open result only by its key.
TEST_F(DbGridInsert, InsertedRowIsShownInItsSortedPlace) {
    const struct Case {
        const char* Name;
        int Rows;
        int Id;
        int RecNo;
        bool WithKey;
    } Cases[] = {
        {"whole result in one window", 10, 95, 10, false},
        {"longer than the window", 100, 995, 100, false},
        {"into an empty result", 0, 45, 0, false},
        {"sorted before the last", 10, 45, 5, false},
        {"with its key", 10, 95, 10, true},
        {"with its key, longer than the window", 100, 995, 100, true},
        {"with its key, into an empty result", 0, 45, 0, true},
        {"with its key, sorted before the last", 10, 45, 5, true},
        {"with its key, sorted first, longer than the window", 100, -5, 0, true},
    };
    for (const Case& C : Cases) {
        if (dbtest::IsFirebird() && !C.WithKey)
            continue;
        const std::string T = NumberedRows(C.Rows);
        Open(T);
        ASSERT_EQ(Grid()->Empty(), C.Rows == 0) << C.Name;
        Grid()->SetRow(Grid()->FixedRows());
        InsertRow(T, C.Id);
        if (C.WithKey)
            EXPECT_TRUE(Grid()->AfterInsertKey(std::to_string(C.Id))) << C.Name;
        else
            Grid()->AfterInsert();
        EXPECT_EQ(View.CurrentId(), C.Id) << C.Name;
        EXPECT_EQ(Grid()->GridRowToRecNo(Grid()->Row()), C.RecNo) << C.Name;
        EXPECT_EQ(View.Query->RowCount(), C.Rows + 1) << C.Name;
        // The query follows in a later step of the message loop, however
        // long a loaded machine takes to come to it.
        testkit::RunMessagesUntil([&] { return View.Query->RowNo - 1 == C.RecNo; }, std::chrono::seconds(10));
        EXPECT_EQ(View.Query->RowNo - 1, C.RecNo) << C.Name << ": the query follows onto the new row";
        EXPECT_FALSE(Grid()->Empty()) << C.Name;
        EXPECT_FALSE(Grid()->PaintLock()) << C.Name;
        EXPECT_EQ(View.Query->LockDepth, 0) << C.Name;
        View.Query->Rollback();
        View.Query->SetActive(false);
    }
}

TEST_F(DbGridInsert, RowAnnouncedByTheQueryTakesTheNextRow) {
    // A query that commits by itself announces the row it counted in;
    // Firebird counts it in by its key.
    const struct Case {
        const char* Name;
        int Rows;
        int DataRows;  // afterwards
        int Current;   // ID under the current row afterwards
    } Cases[] = {
        {"after the last", 5, 6, 45},
        {"the placeholder row of an empty result", 0, 1, 45},
    };
    for (const Case& C : Cases) {
        const std::string T = NumberedRows(C.Rows);
        Open(T);
        View.Query->AutoCommit = true;
        InsertRow(T, 45);
        if (dbtest::IsFirebird())
            View.Query->AfterInsertAdjustKey("45");
        else
            View.Query->AfterInsertAdjust();
        EXPECT_EQ(Grid()->RowCount() - Grid()->FixedRows(), C.DataRows) << C.Name;
        EXPECT_EQ(View.CurrentId(), C.Current) << C.Name;
        EXPECT_FALSE(Grid()->Empty()) << C.Name;
        EXPECT_EQ(View.Query->LockDepth, 0) << C.Name;
        View.Query->AutoCommit = false;
        View.Query->Rollback();
        View.Query->SetActive(false);
    }
}

}  // namespace
