#pragma once
// The database kind of this run, decided once from the installed clients.

#include <cstdint>

enum TDbKind : std::uint8_t {
    dbkNone = 0,       // not decided yet
    dbkSqlBase75 = 1,  // SQLBase, client version 7.5
    dbkSqlBase10 = 2,  // SQLBase, client version 10
    dbkSqlBase11 = 3,  // SQLBase, client version 11
    dbkOracle = 4,     // has a bridge library; the detection never chooses it
    dbkFirebird = 5,   // InterBase/Firebird
};
