#pragma once
// The database kind of this run, decided once from the installed clients.
//
// The clients are searched by their Windows names, Gds32.dll and SqlWntm.dll;
// on this platform those are the files libfbclient.so.2 and libSqlWntm.so
// (see LibraryFileName in WinLibrary.h).

#include <cstdint>
#include <string>

enum TDbKind : std::uint8_t {
    dbkNone = 0,       // not decided yet
    dbkSqlBase75 = 1,  // SQLBase, client version 7.5
    dbkSqlBase10 = 2,  // SQLBase, client version 10
    dbkSqlBase11 = 3,  // SQLBase, client version 11
    dbkOracle = 4,     // has a bridge library; the detection never chooses it
    dbkFirebird = 5,   // InterBase/Firebird
};

// The kind of this run; the first call detects it. The fatal situations
// (no client 20839, two clients of equal standing 20840, the client of a
// switch missing 20841) show the warning box and end the program with exit
// code 0. An unusable SQLBase client raises EKel 20733 (missing), 20734 (no
// version resource) or 20736 (unknown version) and leaves the kind undecided.
TDbKind GetDbKind();

// The detection itself, every time it is called.
TDbKind DetectDbKind();

// Looks for a file in the program directory, the current directory, the
// Windows directory, the System directory, each folder of PATH and each
// folder of the library search path, in this order; the directories are
// those of the directory cache (uSysDir.h), filled on first need. A ".dll"
// name is looked for under its file name of this platform. FullPath is the
// file found (empty when none); InProgramDir tells it lies in the program
// directory.
bool FindFileOnSearchPath(const std::string& FileName, std::string& FullPath, bool& InProgramDir);

// Shows the box of a fatal detection error (20839, 20840 or 20841) and
// returns its result; the detection ends the program right after it.
int ShowClientDetectionBox(int ErrorCode);
