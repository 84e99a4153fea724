/*
 * Holds the process's single bridge connection behind a lazily filled cell and keeps a list of
 * attached queries it does not own. Connecting yields the cursor that the time-out and disconnect
 * calls then use. The list changes through AddQuery and RemoveQuery, and CancelQueries walks it.
 */
#include "cGuptaDb.h"

#include "CQueryZ.h"
#include "Conversions.h"
#include "SqlLiterals.h"
#include "SysExceptions.h"
#include "uBridgeCalls.h"

#include <algorithm>
#include <memory>

namespace {

std::unique_ptr<TGuptaDatabase>& SharedCell() {
    static std::unique_ptr<TGuptaDatabase> cell;
    return cell;
}

}  // namespace

TGuptaDatabase::TGuptaDatabase(TComponent* AOwner) : TGuptaDatabaseZakl(AOwner) {
    const TDefaultLogin login = DefaultLogin(GetDbKind());
    UserName = login.UserName;
    Password = login.Password;
}

TGuptaDatabase::~TGuptaDatabase() {
    try {
        SetConnect(false);
    } catch (...) {
        // Shut-down goes on; the engine drops the connection with the process.
    }
}

void TGuptaDatabase::SetConnect(bool Value) {
    if (Value) {
        if (Connected)
            return;
        // The bridge fills a local, so a connect that throws leaves Cursor and Connected as they
        // were.
        std::uint16_t cursor = 0;
        bridge::gfSqlConnect(cursor, ConnectName(SqlDatabase, IP, DbDir), UserName, Password);
        Cursor = cursor;
        Connected = true;
        return;
    }
    if (!Connected)
        return;
    // The state is cleared before the bridge call: if that throws, the object already counts as
    // disconnected and a second SetConnect(false) returns at once.
    const std::uint16_t cursor = Cursor;
    Connected = false;
    Cursor = 0;
    bridge::gfSqlDisConnect(cursor);
}

void TGuptaDatabase::SetTimeOut(int Value) {
    if (!Connected)
        SetConnect(true);
    if (!Connected)
        return;
    TimeOut = Value;
    bridge::gfTimeOut(Cursor, Value);
}

TGuptaQueryZakl* TGuptaDatabase::Queries(int Index) {
    if (Index < 0 || Index >= QueryCount())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    return FQueries[static_cast<std::size_t>(Index)];
}

void TGuptaDatabase::AddQuery(TGuptaQueryZakl* Query) {
    if (Query && std::find(FQueries.begin(), FQueries.end(), Query) == FQueries.end())
        FQueries.push_back(Query);
}

void TGuptaDatabase::RemoveQuery(TGuptaQueryZakl* Query) {
    auto it = std::find(FQueries.begin(), FQueries.end(), Query);
    if (it != FQueries.end())
        FQueries.erase(it);
}

void TGuptaDatabase::CancelQueries() {
    // Walks a copy, because a handler that attaches or detaches a query would invalidate iterators
    // over FQueries.
    const std::vector<TGuptaQueryZakl*> queries = FQueries;
    for (TGuptaQueryZakl* query : queries) {
        // A handler may free other queries meanwhile.
        if (std::find(FQueries.begin(), FQueries.end(), query) != FQueries.end())
            query->CancelQuery();
    }
}

TGuptaDatabase& GetSharedDatabase() {
    std::unique_ptr<TGuptaDatabase>& cell = SharedCell();
    if (!cell)
        cell = std::make_unique<TGuptaDatabase>(nullptr);
    return *cell;
}

TGuptaDatabase* SharedDatabaseOrNull() { return SharedCell().get(); }

// reset() empties the cell before it runs the destructor, so SharedDatabaseOrNull already answers
// null while the connection is being closed.
void FreeSharedDatabase() { SharedCell().reset(); }
