/*
 * Loads the rows of a SELECT into an in-memory query and gives tests helpers that make tables,
 * join visible cells and pick out one error's text.
 */
#include "MemQueryKit.h"

#include "KelErrors.h"
#include "cQueryG.h"

#include <gtest/gtest.h>

namespace memtest {

Loaded::Loaded(const std::string& sql) {
    mem.SetDatabase(&db);
    mem.PrepareSql(sql);
    dbtest::QueryOnDb source;
    source->SetSQL(sql);
    source->Execute();
    // Rows must be in memory before Execute, which opens the query on the first of them.
    mem.LoadRowsFrom(*source.Query);
    mem.Execute();
}

std::string Visible(TQueryMemOnly& q, int column) {
    std::string all;
    for (int row = 0; row < q.RowCount(); ++row) {
        if (row > 0)
            all += ",";
        all += q.GetCellText(row, column);
    }
    return all;
}

std::string NamesTable(const std::vector<std::string>& names) {
    const std::string t = dbtest::NewTable("ID INTEGER, NAZEV VARCHAR(40)");
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < names.size(); ++i)
        rows.push_back("INSERT INTO " + t + " VALUES (" + std::to_string(i + 1) + ", '" + names[i] + "')");
    dbtest::Exec(rows);
    return t;
}

std::string EntryText(const std::function<void()>& f, int code) {
    // Just EKel is caught; an exception of another type passes on to the caller.
    try {
        f();
    } catch (const EKel& e) {
        for (const TErrData& entry : e.Entries)
            if (entry.Code == code)
                return entry.Text;
    }
    return "-";
}

}  // namespace memtest
