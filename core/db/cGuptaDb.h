#pragma once
// TGuptaDatabase: the one real connection of the process. Every
// TKelDatabase forwards to it; the queries attached to it are not owned.

#include "uGuptaDb.h"

#include <cstdint>
#include <string>
#include <vector>

class TGuptaDatabase : public TGuptaDatabaseZakl {
public:
    // Takes the default login of the database kind (GetDbKind).
    explicit TGuptaDatabase(TComponent* AOwner);
    ~TGuptaDatabase() override;

    // True connects with the connect name of SqlDatabase, IP and DbDir;
    // a failure raises the bridge's error and leaves it disconnected.
    void SetConnect(bool Value) override;
    bool GetConnect() override { return Connected; }
    // Connects first when needed; does nothing when that fails to connect.
    void SetTimeOut(int Value) override;
    int GetTimeOut() override { return TimeOut; }
    void SetUserName(const std::string& Value) override { UserName = Value; }
    std::string GetUserName() override { return UserName; }
    void SetPassword(const std::string& Value) override { Password = Value; }
    std::string GetPassword() override { return Password; }
    void SetSqlDatabase(const std::string& Value) override { SqlDatabase = Value; }
    std::string GetSqlDatabase() override { return SqlDatabase; }
    void SetCursor(std::uint16_t Value) override { Cursor = Value; }
    int QueryCount() override { return static_cast<int>(FQueries.size()); }
    TGuptaQueryZakl* Queries(int Index) override;
    std::string GetServerName() override { return ServerName; }
    void SetServerName(const std::string& Value) override { ServerName = Value; }
    void SetServerPassword(const std::string& Value) override { ServerPassword = Value; }
    std::string GetServerPassword() override { return ServerPassword; }
    std::string GetIP() override { return IP; }
    std::string GetDbDir() override { return DbDir; }
    void SetIP(const std::string& Value) override { IP = Value; }
    void SetDbDir(const std::string& Value) override { DbDir = Value; }
    void AddQuery(TGuptaQueryZakl* Query) override;
    void RemoveQuery(TGuptaQueryZakl* Query) override;
    std::uint16_t GetCursor() override { return Cursor; }
    // Closes the result of every attached query and tells its handler.
    void CancelQueries() override;

private:
    int TimeOut = 10;
    std::string SqlDatabase;
    std::string UserName;
    std::string Password;
    bool Connected = false;
    std::uint16_t Cursor = 0;
    std::vector<TGuptaQueryZakl*> FQueries;
    std::string ServerName;
    std::string ServerPassword;
    std::string IP;
    std::string DbDir;
};

// The shared connection, created on first use.
TGuptaDatabase& GetSharedDatabase();
// Null before the first use and after shut-down.
TGuptaDatabase* SharedDatabaseOrNull();
// Shut-down: disconnects and frees the shared connection.
void FreeSharedDatabase();
