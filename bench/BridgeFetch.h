#pragma once
// A fetch through a bridge library's exports, as the query drives it. The
// program links the bridge it measures; the exports are the same in each.

#include <benchmark/benchmark.h>

namespace bench {

// The statement both fetch programs measure, on the table T they make.
inline constexpr const char* kFetchSelect = "SELECT ID, NAME, AMOUNT, D, F FROM T";

// Connects, lays out the column buffers by the described types and fetches
// every row of select once per iteration; resultSetMode first starts the
// bridge's result-set mode. Throws std::runtime_error on a bridge error.
void FetchThroughBridge(benchmark::State& state, const char* database, const char* user, const char* password,
                        const char* select, bool resultSetMode);

}  // namespace bench
