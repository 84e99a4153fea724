/*
 * Each helper makes a query object of its own for the one call; changes are committed at once, and
 * selected rows come back as one string.
 */
#include "ScratchSql.h"

#include "cQueryG.h"

namespace testkit {

void ScratchExec(const std::string& Sql) {
    TqrWrk work;
    work.Query->ExecSql(Sql);
    work.Query->CommitDatabase();
}

std::string ScratchRows(const std::string& Sql, bool FirstColumnOnly) {
    TqrWrk work;
    work.Query->SetSQL(Sql);
    std::string all;
    // Rows (1, 2) and (3, 4) give "1,2;3,4", or "1,3" with FirstColumnOnly.
    const char* rowSeparator = FirstColumnOnly ? "," : ";";
    for (std::uint8_t s = work.Query->Execute(); s == fsRow || s == fsRowStatus2; s = work.Query->Fetch()) {
        if (!all.empty())
            all += rowSeparator;
        const int columns = FirstColumnOnly ? 1 : work.Query->ColumnCount();
        for (int i = 0; i < columns; ++i)
            all += (i ? "," : "") + work.Query->Columns(i)->GetAsString();
    }
    work.Query->SetOpen(false);
    return all;
}

}  // namespace testkit
