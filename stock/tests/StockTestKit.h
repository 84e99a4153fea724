#pragma once
// What the stock windows' tests share.

#include "cGuptaDb.h"
#include "uAppStart.h"

namespace stocktest {

// The windows' in-memory lists stand on the program's database object,
// which on Firebird takes the server settings of the program's INI file
// when it is first made; the work database's folder is put back after it.
inline void MakeProgramDatabase() {
    TGuptaDatabase& shared = GetSharedDatabase();
    const std::string dir = shared.GetDbDir(), ip = shared.GetIP();
    AppStart().GetDatabase();
    shared.SetDbDir(dir);
    shared.SetIP(ip);
}

}  // namespace stocktest
