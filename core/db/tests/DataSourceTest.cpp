// Notices from a query to its data sources and on to their clients.

#include "EngineDb.h"

#include "CGDataS.h"
#include "cQueryG.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using dbtest::QueryOnDb;

// A client that writes every notice it gets into a shared log.
struct Client {
    // The lambda holds the log by reference and the name by value, and each handler keeps its own
    // copy of it. The log must therefore outlive the client. Sources are given the address of rec,
    // so a client must stay in place while it is linked.
    Client(std::vector<std::string>& log, const std::string& name) {
        auto note = [&log, name](const char* what) { log.push_back(name + ":" + what); };
        rec.StateChanged = [note](TObject*) { note("state"); };
        rec.RowRefreshed = [note](TObject*, int) { note("refreshed"); };
        rec.ClearValues = [note](TObject*) { note("clear"); };
        rec.RowFetched = [note](TObject*) { note("row"); };
        rec.ColumnsDescribed = [note](TObject*) { note("columns"); };
        rec.CollectValues = [note](TObject*) { note("collect"); };
        rec.RowAdded = [note](TObject*) { note("added"); };
    }
    TDataSourceLinkRec rec;
};

std::string TwoRows() {
    const std::string t = dbtest::NewTable("N INTEGER");
    dbtest::Exec({"INSERT INTO " + t + " VALUES (1)", "INSERT INTO " + t + " VALUES (2)"});
    return t;
}

TEST(DataSource, RelaysEveryNoticeInRegistrationOrder) {
    const std::string t = TwoRows();
    QueryOnDb q;
    std::vector<std::string> log;
    // Sources are told in the order they joined the query, and clients in the order they joined
    // their source. A source's own OnRowFetched comes after its clients and before the next
    // source.
    TGuptaDataSource first(nullptr), second(nullptr);
    Client a(log, "a"), b(log, "b"), c(log, "c");
    first.AddLink(&a.rec);
    first.AddLink(&b.rec);
    second.AddLink(&c.rec);
    first.OnRowFetched = [&](TGuptaDataSource* sender) {
        EXPECT_EQ(sender, &first);
        log.push_back("first:onrow");
    };
    first.SetQuery(q.Query.get());
    second.SetQuery(q.Query.get());
    TDataSourceLinkRec silent;  // nothing assigned: never called
    first.AddLink(&silent);

    q->SetSQL("SELECT N FROM " + t + " ORDER BY N");
    q->Execute();
    // The first row arrives before the state notice, so a client told of the new state already has
    // its row. The log was not cleared before, which also shows that linking to a query without a
    // result announces nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"a:columns", "b:columns", "c:columns", "a:row", "b:row", "first:onrow",
                                             "c:row", "a:state", "b:state", "c:state"}));
    log.clear();
    q->RefreshCurrentRow();
    EXPECT_EQ(log, (std::vector<std::string>{"a:row", "b:row", "first:onrow", "c:row", "a:refreshed", "b:refreshed",
                                             "c:refreshed"}));
    log.clear();
    q->SetOpen(false);
    // On closing the order turns: the state changes first, then the values are cleared.
    EXPECT_EQ(log, (std::vector<std::string>{"a:state", "b:state", "c:state", "a:clear", "b:clear", "c:clear"}));
}

TEST(DataSource, LinkingBringsClientsUpToDate) {
    const std::string t = TwoRows();
    QueryOnDb q;
    q->SetSQL("SELECT N FROM " + t);
    q->Execute();
    // The second round links while the query is inserting, where a client gets a clear in place of
    // a row.
    for (bool inserting : {false, true}) {
        if (inserting)
            q->Insert();
        std::vector<std::string> log;
        Client a(log, "a");
        TGuptaDataSource ds(nullptr);
        ds.AddLink(&a.rec);
        ds.SetQuery(q.Query.get());
        EXPECT_EQ(log, (std::vector<std::string>{"a:columns", inserting ? "a:clear" : "a:row"})) << inserting;
        ds.SetQuery(nullptr);
    }
}

TEST(DataSource, PositionLocksAndSearchesAreNotAnnounced) {
    const std::string t = TwoRows();
    QueryOnDb q;
    q->SetSQL("SELECT N FROM " + t + " ORDER BY N");
    q->Execute();
    std::vector<std::string> log;
    Client a(log, "a");
    TGuptaDataSource ds(nullptr);
    ds.AddLink(&a.rec);
    ds.SetQuery(q.Query.get());
    // Linking to an open query has already logged columns and a row, which would hide what is
    // tested here.
    log.clear();
    int row = 0;
    // The same variable goes through both calls, and the fetch between them stays silent.
    q->LockPosition(false, row);
    q->FetchRow(1);
    q->LockPosition(true, row);
    // Rows count from zero, so the value 2 is found in row 1.
    EXPECT_EQ(q->LocateRow("N", "2", ';', false, "A"), 1);
    EXPECT_TRUE(log.empty());
    // An ordinary fetch is announced again, so the silence ended with the lock and the search.
    q->FetchRow(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:row"}));
}

TEST(DataSource, FreedQueriesAndSourcesLetGo) {
    const std::string t = TwoRows();
    std::vector<std::string> log;
    Client a(log, "a");
    auto ds = std::make_unique<TGuptaDataSource>(nullptr);
    ds->AddLink(&a.rec);
    {
        // The query dies first here, and the source must drop its pointer to it. Below, the source
        // dies first and the query must forget the source before it executes.
        QueryOnDb q;
        ds->SetQuery(q.Query.get());
        q->SetSQL("SELECT N FROM " + t);
        q->Execute();
    }
    EXPECT_EQ(ds->Query(), nullptr);

    QueryOnDb q;
    ds->SetQuery(q.Query.get());
    ds.reset();
    q->SetSQL("SELECT N FROM " + t);
    log.clear();
    EXPECT_EQ(q->Execute(), fsRow);  // nobody left to tell
    EXPECT_TRUE(log.empty());
}

TEST(DataSource, AClientMayLeaveWhileTheOthersAreTold) {
    const std::string t = TwoRows();
    QueryOnDb q;
    TGuptaDataSource ds(nullptr);
    std::vector<std::string> log;
    Client b(log, "b");
    TDataSourceLinkRec leaving;
    // The handler removes its own link and the next one while the notice is still going round. The
    // relay must survive the shrinking list and must not call b, although b was linked when the
    // round began.
    leaving.RowFetched = [&](TObject*) {
        log.push_back("leaving:row");
        ds.RemoveLink(&leaving);
        ds.RemoveLink(&b.rec);
    };
    ds.AddLink(&leaving);
    ds.AddLink(&b.rec);
    ds.SetQuery(q.Query.get());
    q->SetSQL("SELECT N FROM " + t);
    q->Execute();
    q->Fetch();
    // No b:row appears, and neither the state notice nor the second fetch adds anything, since no
    // link is left. The columns entry is b's alone because the leaving record handles only rows.
    EXPECT_EQ(log, (std::vector<std::string>{"b:columns", "leaving:row"}));
}

}  // namespace
