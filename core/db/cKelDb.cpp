/*
 * Forwards settings and connection state to the one shared connection, so a value set through one
 * TKelDatabase is seen by the others. Only the query list is the object's own, and each query in
 * it is also entered in the shared list while the shared connection exists. Apart from the
 * constructor, methods look the connection up with SharedDatabaseOrNull, so an object that
 * outlives shut-down does not bring it back: setters then do nothing and getters return defaults.
 */
#include "cKelDb.h"

#include "CQueryZ.h"
#include "Conversions.h"
#include "SysExceptions.h"
#include "cGuptaDb.h"

#include <algorithm>

TKelDatabase::TKelDatabase(TComponent* AOwner) : TGuptaDatabaseZakl(AOwner) { GetSharedDatabase(); }

// Each query leaves the shared list before it forgets its database. The shared pointer may be null
// here when the connection was freed first; the queries are then only told to forget this object.
TKelDatabase::~TKelDatabase() {
    TGuptaDatabase* shared = SharedDatabaseOrNull();
    for (TGuptaQueryZakl* query : FQueries) {
        if (shared)
            shared->RemoveQuery(query);
        query->ClearDatabase();
    }
    FQueries.clear();
}

void TKelDatabase::SetConnect(bool Value) {
    TGuptaDatabase* shared = SharedDatabaseOrNull();
    if (!shared)
        return;
    // This acts on the connection that all TKelDatabase objects share, while the loop below closes
    // only the queries in this object's list.
    shared->SetConnect(Value);
    if (!Value) {
        // A copy is walked so that a query that changes FQueries while closing does not disturb
        // the loop.
        const std::vector<TGuptaQueryZakl*> queries = FQueries;
        for (TGuptaQueryZakl* query : queries)
            query->SetActive(false);
    }
}

bool TKelDatabase::GetConnect() {
    TGuptaDatabase* shared = SharedDatabaseOrNull();
    return shared ? shared->GetConnect() : false;
}

void TKelDatabase::SetTimeOut(int Value) {
    if (TGuptaDatabase* shared = SharedDatabaseOrNull())
        shared->SetTimeOut(Value);
}

int TKelDatabase::GetTimeOut() {
    TGuptaDatabase* shared = SharedDatabaseOrNull();
    // The fallback 10 equals the initial TimeOut of TGuptaDatabase.
    return shared ? shared->GetTimeOut() : 10;
}

void TKelDatabase::SetUserName(const std::string& Value) {
    if (TGuptaDatabase* shared = SharedDatabaseOrNull())
        shared->SetUserName(Value);
}

std::string TKelDatabase::GetUserName() {
    TGuptaDatabase* shared = SharedDatabaseOrNull();
    return shared ? shared->GetUserName() : std::string();
}

void TKelDatabase::SetPassword(const std::string& Value) {
    if (TGuptaDatabase* shared = SharedDatabaseOrNull())
        shared->SetPassword(Value);
}

std::string TKelDatabase::GetPassword() {
    TGuptaDatabase* shared = SharedDatabaseOrNull();
    return shared ? shared->GetPassword() : std::string();
}

void TKelDatabase::SetSqlDatabase(const std::string& Value) {
    TGuptaDatabase* shared = SharedDatabaseOrNull();
    // With the shared name empty, "A" is taken and a following "B" is ignored; after an empty
    // string has cleared it, "B" would be taken.
    if (shared && (Value.empty() || shared->GetSqlDatabase().empty()))
        shared->SetSqlDatabase(Value);
}

std::string TKelDatabase::GetSqlDatabase() {
    TGuptaDatabase* shared = SharedDatabaseOrNull();
    return shared ? shared->GetSqlDatabase() : std::string();
}

void TKelDatabase::SetCursor(std::uint16_t) { throw Exception("Abstract Error"); }

// Index counts within this object's own list, from 0 to QueryCount() - 1, not within the shared
// list.
TGuptaQueryZakl* TKelDatabase::Queries(int Index) {
    if (Index < 0 || Index >= QueryCount())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    return FQueries[static_cast<std::size_t>(Index)];
}

std::string TKelDatabase::GetServerName() {
    TGuptaDatabase* shared = SharedDatabaseOrNull();
    return shared ? shared->GetServerName() : std::string();
}

void TKelDatabase::SetServerName(const std::string& Value) {
    TGuptaDatabase* shared = SharedDatabaseOrNull();
    if (shared && (Value.empty() || shared->GetServerName().empty()))
        shared->SetServerName(Value);
}

void TKelDatabase::SetServerPassword(const std::string& Value) {
    if (TGuptaDatabase* shared = SharedDatabaseOrNull())
        shared->SetServerPassword(Value);
}

std::string TKelDatabase::GetServerPassword() {
    TGuptaDatabase* shared = SharedDatabaseOrNull();
    return shared ? shared->GetServerPassword() : std::string();
}

std::string TKelDatabase::GetIP() {
    TGuptaDatabase* shared = SharedDatabaseOrNull();
    return shared ? shared->GetIP() : std::string();
}

std::string TKelDatabase::GetDbDir() {
    TGuptaDatabase* shared = SharedDatabaseOrNull();
    return shared ? shared->GetDbDir() : std::string();
}

void TKelDatabase::SetIP(const std::string& Value) {
    if (TGuptaDatabase* shared = SharedDatabaseOrNull())
        shared->SetIP(Value);
}

void TKelDatabase::SetDbDir(const std::string& Value) {
    if (TGuptaDatabase* shared = SharedDatabaseOrNull())
        shared->SetDbDir(Value);
}

// Null and duplicates return before either list is touched, which keeps the two lists in step.
void TKelDatabase::AddQuery(TGuptaQueryZakl* Query) {
    if (!Query || std::find(FQueries.begin(), FQueries.end(), Query) != FQueries.end())
        return;
    FQueries.push_back(Query);
    if (TGuptaDatabase* shared = SharedDatabaseOrNull())
        shared->AddQuery(Query);
}

// A query that is not in this list is left alone in the shared one too, since it may be bound
// through another TKelDatabase.
void TKelDatabase::RemoveQuery(TGuptaQueryZakl* Query) {
    auto it = std::find(FQueries.begin(), FQueries.end(), Query);
    if (it == FQueries.end())
        return;
    if (TGuptaDatabase* shared = SharedDatabaseOrNull())
        shared->RemoveQuery(Query);
    FQueries.erase(std::find(FQueries.begin(), FQueries.end(), Query));
}

std::uint16_t TKelDatabase::GetCursor() {
    TGuptaDatabase* shared = SharedDatabaseOrNull();
    return shared ? shared->GetCursor() : 0;
}
