#pragma once
// What the in-memory query tests on a database share: rows of a table
// loaded into an in-memory query, as code lists and caches load them.

#include "EngineDb.h"
#include "cKelDb.h"
#include "cMOQuery.h"

#include <functional>
#include <string>
#include <vector>

namespace memtest {

// The in-memory query of a SELECT, with the rows of the same SELECT
// copied from an ordinary query, opened on its first row.
struct Loaded {
    explicit Loaded(const std::string& sql);
    TKelDatabase db{nullptr};
    TQueryMemOnly mem{nullptr};
};

// The text of a column in every visible row, joined by ",".
std::string Visible(TQueryMemOnly& q, int column);

// A table of names (column NAZEV), one row each, with ID 1, 2 ... in the
// order given.
std::string NamesTable(const std::vector<std::string>& names);

// The text of the error entry of that number that f raises; "-" when f
// raises no EKel with such an entry.
std::string EntryText(const std::function<void()>& f, int code);

}  // namespace memtest
