/*
 * Keeps one start context for the whole process, built on first use, whose database object is in
 * turn built when first asked for; after FreeAppStart the next AppStart call begins again with
 * level 0.
 */
#include "uAppStart.h"

#include "cKelDb.h"
#include "uDbKind.h"
#include "uGuptaDb.h"

TDatabaseNameProc AppStartDatabaseNameHook = nullptr;

namespace {

std::unique_ptr<TAppStart>& Cell() {
    static std::unique_ptr<TAppStart> cell;
    return cell;
}

}  // namespace

TAppStart::TAppStart() = default;

TAppStart::~TAppStart() = default;

TKelDatabase& TAppStart::GetDatabase() {
    if (Database)
        return *Database;
    Database = std::make_unique<TKelDatabase>(nullptr);
    std::string name;
    if (AppStartDatabaseNameHook)
        AppStartDatabaseNameHook(name);
    if (GetDbKind() == dbkFirebird) {
        std::string ip, dbDir;
        ReadIniServerSettings(ip, dbDir);
        Database->SetDbDir(dbDir);
        Database->SetIP(ip);
    }
    // Without a name hook the name set here is empty.
    Database->SetSqlDatabase(name);
    return *Database;
}

TAppStart& AppStart() {
    std::unique_ptr<TAppStart>& cell = Cell();
    if (!cell)
        cell = std::make_unique<TAppStart>();
    return *cell;
}

// References obtained earlier from AppStart or GetDatabase dangle after this call.
void FreeAppStart() { Cell().reset(); }
