// Database objects, the shared connection, and the filter and sort dialogs.

#include "EngineDb.h"

#include "Dialogs.h"
#include "Forms.h"
#include "KelErrorCode.h"
#include "KelErrors.h"
#include "ScopedEnv.h"
#include "SqlLiterals.h"
#include "cGuptaDb.h"
#include "cKelDb.h"
#include "cQueryG.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using dbtest::QueryOnDb;
using testkit::ErrorCode;

// Restores the shared connection's name after a test changed it.
struct SharedNameKeeper {
    // The name is read on construction, so the keeper must stand before the first change a test
    // makes.
    SharedNameKeeper() : name(GetSharedDatabase().GetSqlDatabase()) {}
    // Runs however the test ends, also after an exception, so that later tests do not inherit a
    // made-up name.
    ~SharedNameKeeper() { GetSharedDatabase().SetSqlDatabase(name); }
    std::string name;
};

// Neither object keeps a name of its own: what one sets, the other and the shared connection read.
// A name that is set holds until an empty one clears it, so "DRUHA" is ignored while "PRVNI"
// stands and taken after b has cleared it.
TEST(Database, TheFirstNameSetStays) {
    SharedNameKeeper keeper;
    TKelDatabase a(nullptr), b(nullptr);
    // The engine setup has already named the shared database, so that name must be cleared before
    // "PRVNI" can be accepted.
    a.SetSqlDatabase("");
    EXPECT_EQ(b.GetSqlDatabase(), "");
    a.SetSqlDatabase("PRVNI");
    b.SetSqlDatabase("DRUHA");
    EXPECT_EQ(GetSharedDatabase().GetSqlDatabase(), "PRVNI");
    EXPECT_EQ(b.GetSqlDatabase(), "PRVNI");
    b.SetSqlDatabase("");
    a.SetSqlDatabase("DRUHA");
    EXPECT_EQ(a.GetSqlDatabase(), "DRUHA");

    // The server name keeps the same rule: "SRV1" is taken after the clearing, and "SRV2" comes
    // too late.
    TKelDatabase c(nullptr);
    c.SetServerName("");
    c.SetServerName("SRV1");
    c.SetServerName("SRV2");
    EXPECT_EQ(c.GetServerName(), "SRV1");
    c.SetServerName("");
    // A cursor cannot be assigned through this class; the setter throws.
    EXPECT_THROW(c.SetCursor(1), Exception);
}

// Each query is listed twice, with its own database object and with the shared connection. Both
// lists have to agree when an object or a query goes away.
TEST(Database, FreeingADatabaseObjectDetachesOnlyItsQueries) {
    TGuptaDatabase& shared = GetSharedDatabase();
    // Counts are compared with this number, so queries already listed on the shared connection do
    // not disturb the test.
    const int before = shared.QueryCount();
    auto first = std::make_unique<TKelDatabase>(nullptr);
    TKelDatabase second(nullptr);
    TGuptaQuery q1(nullptr), q2(nullptr), q3(nullptr);
    q1.SetDatabase(first.get());
    q2.SetDatabase(first.get());
    q3.SetDatabase(&second);
    // SetDatabase has already listed q1, so adding it again leaves the count at 2.
    first->AddQuery(&q1);  // once only
    EXPECT_EQ(first->QueryCount(), 2);
    EXPECT_EQ(shared.QueryCount(), before + 3);
    first.reset();
    EXPECT_EQ(shared.QueryCount(), before + 1);
    // The list closes up: q3 stood at before + 2 and moves to before once q1 and q2 have left.
    EXPECT_EQ(shared.Queries(before), &q3);
    EXPECT_EQ(q1.DatabaseOrNull(), nullptr);
    // On a detached query DatabaseOrNull answers null, while GetDatabase raises 20021.
    EXPECT_EQ(ErrorCode([&] { q1.GetDatabase(); }), 20021);
    EXPECT_EQ(q3.DatabaseOrNull(), &second);
    // Setting null takes the query off both lists at once.
    q3.SetDatabase(nullptr);
    EXPECT_EQ(second.QueryCount(), 0);
    EXPECT_EQ(shared.QueryCount(), before);
}

TEST(Database, TimeoutConnectsAndDisconnectClosesOwnQueries) {
    TGuptaDatabase& shared = GetSharedDatabase();
    // Starting disconnected proves that the connection seen below was opened by SetTimeOut.
    shared.SetConnect(false);
    TKelDatabase db(nullptr);
    db.SetTimeOut(25);
    EXPECT_TRUE(shared.GetConnect());
    EXPECT_NE(shared.GetCursor(), 0);
    EXPECT_EQ(db.GetTimeOut(), 25);

    const std::string t = dbtest::NewTable("A INTEGER");
    TGuptaQuery q(nullptr);
    q.SetDatabase(&db);
    q.SetSQL("SELECT A FROM " + t);
    q.Execute();
    EXPECT_TRUE(q.Connected);
    // Disconnecting through the facade drops the shared connection, and the query loses both its
    // cursor and its result.
    db.SetConnect(false);
    EXPECT_FALSE(shared.GetConnect());
    EXPECT_FALSE(q.Connected);
    EXPECT_FALSE(q.Active);
    // The table has no rows, so fsEndOfData is the answer of a successful run here.
    EXPECT_EQ(q.Execute(), fsEndOfData);  // reconnects on its own
}

TEST(Database, AFailedConnectStaysDisconnectedAndHidesThePassword) {
    // A connection of its own, so the failure leaves the shared one as it was.
    TGuptaDatabase db(nullptr);
    db.SetSqlDatabase("NIKDE");
    // Under Firebird the missing folder makes the connect fail; otherwise the unknown database
    // name has to do it.
    db.SetDbDir(dbtest::IsFirebird() ? "/nonexistent/folder" : "");
    db.SetPassword("tajne-heslo");
    try {
        db.SetConnect(true);
        // Reached only when SetConnect raised nothing, which would make the checks in the handler
        // pass unseen.
        ADD_FAILURE();
    } catch (const ESqlError& e) {
        EXPECT_EQ(std::string(e.what()).find("tajne-heslo"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(db.GetConnect());
    EXPECT_EQ(db.GetCursor(), 0);
}

TEST(Database, DefaultLoginsAreSettings) {
    const TDefaultLogin sqlbase = DefaultLogin(dbkSqlBase75);
    const TDefaultLogin firebird = DefaultLogin(dbkFirebird);
    EXPECT_EQ(sqlbase.UserName, "SYSADM");
    EXPECT_EQ(firebird.UserName, "SYSDBA");
    EXPECT_FALSE(sqlbase.Password.empty());
    EXPECT_FALSE(firebird.Password.empty());
    // Set after the first calls, yet the next call returns it: DefaultLogin looks at the
    // environment each time.
    testkit::ScopedEnv password("KEL_DB_PASSWORD", "jine");
    EXPECT_EQ(DefaultLogin(dbkFirebird).Password, "jine");
}

TEST(Database, CancelQueriesClosesEveryResult) {
    const std::string t = dbtest::NewTable("A INTEGER");
    dbtest::Exec("INSERT INTO " + t + " VALUES (1)");
    QueryOnDb a, b;
    int canceled = 0;
    for (QueryOnDb* q : {&a, &b}) {
        (*q)->SetSQL("SELECT A FROM " + t);
        (*q)->Execute();
        (*q)->OnProcessCanceled = [&](TObject*) { ++canceled; };
    }
    a.Db->CancelQueries();  // a facade cancels nothing
    EXPECT_TRUE(a->Active);
    // The shared connection lists the queries of both facades, so one call closes both results and
    // raises each handler once, which gives 2.
    GetSharedDatabase().CancelQueries();
    EXPECT_FALSE(a->Active);
    EXPECT_FALSE(b->Active);
    EXPECT_EQ(canceled, 2);
}

// Under Firebird the name is built as server, folder and file with the .FDB ending, and an empty
// server or folder leaves out its separator too. The other engine gets the bare name.
TEST(Database, ConnectNamesOfTheEngine) {
    if (dbtest::IsFirebird()) {
        EXPECT_EQ(ConnectName("DATA", "10.0.0.5", "C:\\FDB"), "10.0.0.5:C:\\FDB\\DATA.FDB");
        EXPECT_EQ(ConnectName("DATA", "", ""), "DATA.FDB");
    } else {
        EXPECT_EQ(ConnectName("DATA", "10.0.0.5", "C:\\FDB"), "DATA");
    }
}

// A dialog that answers as the user would.
class AnsweringDialog : public TForm {
public:
    // With a null saved pointer the save messages are not counted.
    AnsweringDialog(int answer, int* saved) : TForm(nullptr), answer_(answer), saved_(saved) {}
    // Returns the prepared answer at once, so no window waits for input.
    int ShowModal() override { return answer_; }
    void WndProc(TMessage& message) override {
        // The message is only counted here; the base class still handles it.
        if (message.Msg == WM_SAVESORT && saved_)
            ++*saved_;
        TForm::WndProc(message);
    }

private:
    int answer_;
    int* saved_;
};

// Fills N with 1 to 6 and S with the remainder by three: s1, s2, s0, s1, s2, s0. Returns the
// table's name.
std::string Numbers() {
    const std::string t = dbtest::NewTable("N INTEGER, S VARCHAR(5)");
    std::vector<std::string> rows;
    for (int i = 1; i <= 6; ++i)
        rows.push_back("INSERT INTO " + t + " VALUES (" + std::to_string(i) + ", 's" + std::to_string(i % 3) + "')");
    dbtest::Exec(rows);
    return t;
}

TEST(FilterSortDialogs, WithoutADialogTheyFail) {
    const std::string t = Numbers();
    QueryOnDb q;
    q->SetSQL("SELECT N FROM " + t);
    q->Execute();
    EXPECT_EQ(ErrorCode([&] { q->ExecFilterDialog(); }), 20099);
    EXPECT_EQ(ErrorCode([&] { q->ExecSortDialog(); }), 20099);
    // A handler that leaves the form null counts as no dialog, with the same error.
    q->OnSortCreate = [](TObject*, TForm*&, std::string&, std::string&) {};
    EXPECT_EQ(ErrorCode([&] { q->ExecSortDialog(); }), 20099);
}

// N < 5 in descending order gives 4, 3, 2, 1, so row 2 counted from zero holds N = 2. The filter
// alone would match 2, 5 and 6; joined with the old condition only 2 is left, and the query stands
// on it again.
TEST(FilterSortDialogs, AFilterRunsTheQueryAgainAndFindsTheRow) {
    const std::string t = Numbers();
    QueryOnDb q;
    q->SetSQL("SELECT N, S FROM " + t + " WHERE N < 5");
    q->sOrderBy = "N DESC";
    q->Execute();
    q->FetchRow(2);  // N = 2
    int populated = 0;
    q->OnGridPopulate = [&](TObject*, TQueryProcType kind) {
        EXPECT_EQ(kind, qptFiltrProc);
        ++populated;
    };
    // The handler hands back the dialog, the condition and its description through the references.
    q->OnFiltrCreate = [](TObject*, TForm*& form, std::string& where, int&, std::string& info) {
        form = new AnsweringDialog(mrOk, nullptr);
        where = "S = 's2' OR N = 6";
        info = "s2";
    };
    EXPECT_TRUE(q->ExecFilterDialog());
    EXPECT_EQ(q->FilterForm, nullptr);
    EXPECT_EQ(populated, 1);
    // The old condition still holds for every row: N = 6 stays out.
    EXPECT_EQ(q->RowCount(), 1);
    EXPECT_EQ(q->FieldByName("N").AsInteger(), 2);
    EXPECT_EQ(q->sFiltrInfo, "s2");

    // A cancelled dialog gives false, and the grid is not populated again.
    q->OnFiltrCreate = [](TObject*, TForm*& form, std::string&, int&, std::string&) {
        form = new AnsweringDialog(mrCancel, nullptr);
    };
    EXPECT_FALSE(q->ExecFilterDialog());
    EXPECT_EQ(populated, 1);
}

// From N = 2 on, the descending order 6, 5, 4, 3, 2, 1 puts the same row fifth. FetchRow counts
// from zero and RowNo from one, hence the 5.
TEST(FilterSortDialogs, ASortReordersAndReturnsToTheRow) {
    const std::string t = Numbers();
    QueryOnDb q;
    q->SetSQL("SELECT N, S FROM " + t);
    q->sOrderBy = "N";
    q->Execute();
    q->FetchRow(1);  // N = 2
    int saved = 0;
    int populated = 0;
    q->OnGridPopulate = [&](TObject*, TQueryProcType) { ++populated; };
    q->OnSortCreate = [&](TObject*, TForm*& form, std::string& order, std::string& info) {
        form = new AnsweringDialog(mrOk, &saved);
        order = "N DESC";
        info = "sestupně";
    };
    EXPECT_TRUE(q->ExecSortDialog());
    // An accepted dialog receives WM_SAVESORT once.
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(populated, 1);
    EXPECT_EQ(q->FieldByName("N").AsInteger(), 2);
    EXPECT_EQ(q->RowNo, 5);

    // The remembered row is gone: the query stands on its first row.
    q->FetchRow(0);
    // In descending order the query stands on N = 6, the row now deleted, so the next sort cannot
    // find it.
    dbtest::Exec("DELETE FROM " + t + " WHERE N = 6");
    q->OnSortCreate = [&](TObject*, TForm*& form, std::string& order, std::string&) {
        form = new AnsweringDialog(mrOk, &saved);
        order = "N";
    };
    EXPECT_TRUE(q->ExecSortDialog());
    EXPECT_EQ(q->RowNo, 1);
    EXPECT_EQ(q->FieldByName("N").AsInteger(), 1);

    q->OnSortCreate = [&](TObject*, TForm*& form, std::string&, std::string&) {
        form = new AnsweringDialog(mrCancel, &saved);
    };
    EXPECT_FALSE(q->ExecSortDialog());
    // Still 2 after the cancelled dialog: only the two accepted ones were told to save.
    EXPECT_EQ(saved, 2);
}

}  // namespace
