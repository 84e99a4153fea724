#pragma once
// Database files of the SQLBase kinds: SQLite databases in WAL mode. The
// bridge opens only files that are databases already; a new one is made
// here, by the database builder and by the tests.

#include <string>

namespace sqlbase {

// Creates an empty database file at path (which must not exist); throws
// std::runtime_error with SQLite's reason when it cannot.
void CreateDatabaseFile(const std::string& path);

// The builder's database is made where nothing else looks for it and handed
// over once complete. CreateBuiltDatabaseFile makes its empty file (in WAL
// mode, as the bridge opens every file, its header written without a
// journal or a wait for the disk); PlaceBuiltDatabaseFile writes the
// finished file out to the disk and moves it to target, in the same file
// system, making the move itself last. Both throw std::runtime_error with
// the system's reason.
void CreateBuiltDatabaseFile(const std::string& path);
void PlaceBuiltDatabaseFile(const std::string& built, const std::string& target);
// The build allocates and frees statements and rows by the thousand: the
// process keeps its heap for the rest of its run instead of handing its top
// back to the system after a free and faulting it in again page by page.
void KeepHeapWhileBuilding();

}  // namespace sqlbase
