#pragma once
// The abstract database object that every query is bound to, the reading of
// the InterBase/Firebird server settings from TORVAN.INI beside the program,
// and the default login of the connection.

#include "Classes.h"
#include "uDbKind.h"

#include <string>

class TGuptaQueryZakl;

class TGuptaDatabaseZakl : public TComponent {
public:
    explicit TGuptaDatabaseZakl(TComponent* AOwner) : TComponent(AOwner) {}

    virtual void SetConnect(bool Value) = 0;
    virtual bool GetConnect() = 0;
    virtual void SetTimeOut(int Value) = 0;
    virtual int GetTimeOut() = 0;
    virtual void SetUserName(const std::string& Value) = 0;
    virtual std::string GetUserName() = 0;
    virtual void SetPassword(const std::string& Value) = 0;
    virtual std::string GetPassword() = 0;
    virtual void SetSqlDatabase(const std::string& Value) = 0;
    virtual std::string GetSqlDatabase() = 0;
    virtual void SetCursor(std::uint16_t Value) = 0;
    virtual int QueryCount() = 0;
    virtual TGuptaQueryZakl* Queries(int Index) = 0;
    virtual std::string GetServerName() = 0;
    virtual void SetServerName(const std::string& Value) = 0;
    virtual void SetServerPassword(const std::string& Value) = 0;
    virtual std::string GetServerPassword() = 0;
    virtual std::string GetIP() = 0;
    virtual std::string GetDbDir() = 0;
    virtual void SetIP(const std::string& Value) = 0;
    virtual void SetDbDir(const std::string& Value) = 0;
    virtual void AddQuery(TGuptaQueryZakl* Query) = 0;
    virtual void RemoveQuery(TGuptaQueryZakl* Query) = 0;
    virtual std::uint16_t GetCursor() = 0;
    virtual void CancelQueries() = 0;
};

// Key IP of section BRYINTERB of TORVAN.INI in the program directory; empty
// when there is none.
std::string ReadIniIP();
// Key DBDIR of the same section; "C:\FDB" when there is none.
std::string ReadIniDbDir();
// Both, the directory without blanks around it.
void ReadIniServerSettings(std::string& IP, std::string& DbDir);

// The login the connection starts with. Each part is a setting: the
// environment (KEL_DB_USER, KEL_DB_PASSWORD), else section LOGIN of
// TORVAN.INI (USER, PASSWORD), else the engine's default (SYSDBA on
// Firebird, SYSADM elsewhere, with their usual passwords). Passwords are
// never shown or written anywhere.
struct TDefaultLogin {
    std::string UserName;
    std::string Password;
};
TDefaultLogin DefaultLogin(TDbKind Kind);
