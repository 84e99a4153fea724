#pragma once
// A fetch through a bridge library's exports, as the query drives it. The
// program links the bridge it measures; the exports are the same in each.

#include <benchmark/benchmark.h>

#include <string>

namespace bench {

// The statement both fetch programs measure: the first rows of the table T
// they make (ID counts from 0).
std::string FetchSelect(long rows);

// Connects, lays out the column buffers by the described types and fetches
// every row of select once per iteration on the same prepared statement;
// resultSetMode first starts the bridge's result-set mode. Throws
// std::runtime_error on a bridge error.
void FetchThroughBridge(benchmark::State& state, const char* database, const char* user, const char* password,
                        const std::string& select, bool resultSetMode);

// As a user meets it: each iteration the database file's pages are dropped
// from the system's cache (outside the timing), then a new cursor connects,
// prepares, executes and fetches every row of select, and disconnects. Counter:
// data_MB, the bytes of the values fetched. (The result-set cache comes
// partly from memory an earlier result gave back, so the process's growth
// does not tell its size; the row store's own test checks that.)
void FetchOnNewCursors(benchmark::State& state, const char* database, const char* user, const char* password,
                       const std::string& select, bool resultSetMode, const std::string& databaseFile);

// Writes out and drops the file's cached pages, so that its next read comes
// from the disk; throws std::runtime_error when it cannot be opened.
void DropFromPageCache(const std::string& file);

}  // namespace bench
