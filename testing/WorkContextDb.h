#pragma once
// The work database's template and rows, for the work context's own units.

#include "DbBuilder.h"

#include <filesystem>
#include <vector>

namespace testkit {

// The template of the engine, made by the database builder when the cache
// holds none for the present state of the builder, the rows and the bridges.
std::filesystem::path WorkDatabaseTemplate(TSqlEngine Engine);

// The rows the work context adds to the builder's seed and demo rows:
// companies, periods, users and rights, and a few rows in the code lists.
std::vector<TRowsOf> WorkContextRows();

}  // namespace testkit
