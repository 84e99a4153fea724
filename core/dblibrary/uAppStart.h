#pragma once
// The application start context: the database object of the application as
// a whole and the start level that gates a number of services.

#include <cstdint>
#include <memory>
#include <string>

class TKelDatabase;

// Supplies the database name of this run (the configuration store fills it
// at its start: command line, registry, INI file, else the product name).
using TDatabaseNameProc = void (*)(std::string& Name);
extern TDatabaseNameProc AppStartDatabaseNameHook;

class TAppStart {
public:
    TAppStart();
    ~TAppStart();
    TAppStart(const TAppStart&) = delete;
    TAppStart& operator=(const TAppStart&) = delete;

    // Created and named on the first call; on Firebird the server address
    // and database directory come from TORVAN.INI. Later calls return it as
    // it is, also after naming it failed.
    TKelDatabase& GetDatabase();
    // Level above N, or level 11 whatever N is.
    bool IsLevel(std::int8_t N) const { return Level > N || Level == 11; }

    // Nothing in the programs sets the level; a host may.
    void SetLevel(std::int8_t Value) { Level = Value; }
    std::int8_t GetLevel() const { return Level; }

private:
    std::unique_ptr<TKelDatabase> Database;
    std::int8_t Level = 0;
};

// The singleton, created on the first call.
TAppStart& AppStart();
// Shut-down: frees the singleton with its database object.
void FreeAppStart();
