#pragma once
// TKelDatabase: the database object that windows and routines create and
// free as they like. It forwards everything to the shared connection and
// keeps its own list of the queries bound to it.

#include "uGuptaDb.h"

#include <cstdint>
#include <string>
#include <vector>

class TKelDatabase : public TGuptaDatabaseZakl {
public:
    // Makes sure the shared connection exists.
    explicit TKelDatabase(TComponent* AOwner);
    // Detaches its queries from the shared connection and from itself.
    ~TKelDatabase() override;

    void SetConnect(bool Value) override;  // false also closes its queries' cursors
    bool GetConnect() override;
    void SetTimeOut(int Value) override;
    int GetTimeOut() override;
    void SetUserName(const std::string& Value) override;
    std::string GetUserName() override;
    void SetPassword(const std::string& Value) override;
    std::string GetPassword() override;
    // An empty name clears the shared one; another name is taken only while
    // the shared one is empty, so the first name set stays.
    void SetSqlDatabase(const std::string& Value) override;
    std::string GetSqlDatabase() override;
    // Not available: the cursor belongs to the shared connection.
    void SetCursor(std::uint16_t Value) override;
    int QueryCount() override { return static_cast<int>(FQueries.size()); }
    TGuptaQueryZakl* Queries(int Index) override;
    std::string GetServerName() override;
    void SetServerName(const std::string& Value) override;  // as SetSqlDatabase
    void SetServerPassword(const std::string& Value) override;
    std::string GetServerPassword() override;
    std::string GetIP() override;
    std::string GetDbDir() override;
    void SetIP(const std::string& Value) override;
    void SetDbDir(const std::string& Value) override;
    void AddQuery(TGuptaQueryZakl* Query) override;
    void RemoveQuery(TGuptaQueryZakl* Query) override;
    std::uint16_t GetCursor() override;
    void CancelQueries() override {}

private:
    std::vector<TGuptaQueryZakl*> FQueries;
};
