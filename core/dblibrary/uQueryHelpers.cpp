/*
 * Wraps ready SQL text into an aggregate select and reads the one value it gives by its alias.
 */
#include "uQueryHelpers.h"


#include "KelErrors.h"
#include "cQueryG.h"

namespace {

// Fit only for aggregates without GROUP BY: these give one row even when nothing qualifies, so the
// status of Execute is not looked at.
int SingleInteger(const std::string& sql, const char* column) {
    TqrWrk work;
    work.Query->SetSQL(sql);
    work.Query->Execute();
    return work.Query->FieldByName(column).AsInteger();
}

}  // namespace

bool RowExists(const std::string& Table, const std::string& Where) {
    std::string sql = "SELECT COUNT(*) AS C FROM " + Table;
    if (!Where.empty())
        sql += " WHERE " + Where;
    return SingleInteger(sql, "C") > 0;
}

int MaxOfColumn(const std::string& Table, const std::string& Column, const std::string& Where) {
    if (Table.empty() || Column.empty())
        throw EKel(36701);
    std::string sql = "SELECT MAX(" + Column + ") AS M FROM " + Table;
    if (!Where.empty())
        sql += " WHERE " + Where;
    return SingleInteger(sql, "M");
}
