// A changed code carried into every table that refers to it: the tables
// found through the database's foreign keys and by name, and the rename,
// merge or rename to empty over them in one transaction.

#include "uCisEnv.h"

#include "KelErrors.h"
#include "SysStrings.h"
#include "cKelDb.h"
#include "cQueryG.h"
#include "uCisEnv_sql.h"
#include "uCisWindows.h"
#include "uTCiseln.h"

#include <algorithm>
#include <cstdio>
#include <set>

using namespace cisenv;

namespace {

std::string Padded(int value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", digits, value);
    return text;
}

// The constraints that refer to the table; on SQLBase those through the
// column.
std::string ReferencingConstraintsSql(const std::string& Table, const std::string& Column) {
    return OnFirebird()
               ? "select RDB$INDEX_NAME from RDB$INDICES where RDB$FOREIGN_KEY = ( SELECT distinct A.RDB$INDEX_NAME "
                 "FROM RDB$RELATION_CONSTRAINTS A, RDB$INDEX_SEGMENTS B WHERE A.RDB$INDEX_NAME = B.RDB$INDEX_NAME "
                 "AND A.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'and A.RDB$RELATION_NAME = '" + Table + "' )"
               : "select CONSTRAINT from sysfkconstraints where refdtbname = '" + Table + "' and REFDCOLUMN = '" +
                     Column + "'";
}

// The columns of a table, those a copy of its rows leaves to the engine
// left out.
std::string CopiedColumnsSql(const std::string& Table) {
    return OnFirebird() ? "SELECT RDB$FIELD_NAME as NAME FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = '" + Table +
                              "' and ( RDB$FIELD_NAME != 'ROWID' and RDB$FIELD_NAME != 'IDROW' )"
                        : "select NAME from SYSCOLUMNS  where TBNAME = '" + Table + "'";
}

// Moved rows hang under their parents at most this deep.
constexpr int kMoveDepth = 8;

}  // namespace

const std::vector<std::vector<std::string>>& TCiselnikEnvironment::CatalogueRows(TGuptaQueryZakl& Query,
                                                                                 const std::string& Sql,
                                                                                 std::size_t Columns) {
    const std::string database = Database->GetSqlDatabase() + "\t" + Database->GetServerName();
    if (database != FCatalogueDatabase) {
        FCatalogueRows.clear();
        FCatalogueDatabase = database;
    }
    if (const auto found = FCatalogueRows.find(Sql); found != FCatalogueRows.end())
        return found->second;
    std::vector<std::vector<std::string>> rows;
    Query.SetOpen(false);
    Query.SetSQL(Sql);
    ForEachRow(Query, Query.Execute(), [&] {
        std::vector<std::string>& row = rows.emplace_back();
        for (std::size_t i = 0; i < Columns; ++i)
            row.push_back(TrimName(Query.Columns(static_cast<int>(i))->GetAsString()));
    });
    Query.SetOpen(false);
    return FCatalogueRows.emplace(Sql, std::move(rows)).first->second;
}

// The constraints the catalogue lists, added as the catalogue gives them.
void TCiselnikEnvironment::AddCatalogueRows(TGuptaQueryZakl& Query, const std::string& Sql,
                                            std::vector<std::string>& List) {
    for (const std::vector<std::string>& row : CatalogueRows(Query, Sql, 1))
        List.push_back(row[0]);
}

std::set<std::string> TCiselnikEnvironment::DateColumnsOf(const std::string& Table) {
    std::set<std::string> columns;
    for (const std::vector<std::string>& row : CatalogueRows(*CatalogQuery, DateColumnsSql(Table), 1))
        columns.insert(UpperCase(row[0]));
    return columns;
}

bool TCiselnikEnvironment::UpdateRow(TComponent* Editor, TCiselnik* Ciselnik, const std::vector<std::string>& Columns,
                                     const std::vector<std::string>& Values, bool KeyChanged,
                                     const std::string& OldKey, bool Commit, bool ReportErrors) {
    Current = Ciselnik;
    bool result = false;
    const std::string code = UpperCase(Ciselnik->TableCode());
    if (!KeyChanged)
        result = UpdateRowInPlace(Ciselnik, Columns, Values, Commit, ReportErrors);
    else if (code == "RA" || code == "AD" || code == "KDMJ" || code == "KDME")
        result = RenameCodeByTableLists(Editor, Ciselnik, Columns, Values, OldKey, Commit, ReportErrors);
    else
        result = RenameCode(Editor, Ciselnik, Columns, Values, OldKey, Commit, ReportErrors);
    if (result) {
        std::string table;
        GetTableName(code, Ciselnik, table);
        if (Current && !Current->FromTable().empty())
            table = Current->FromTable();
        InvalidateListsOf(table);
        CurrentListName.clear();
    }
    return result;
}

bool TCiselnikEnvironment::ListReferencingConstraints(TCiselnik* Ciselnik, std::vector<std::string>& List,
                                                      const std::vector<std::string>& Columns,
                                                      const std::string& Table) {
    Current = Ciselnik;
    List.clear();
    try {
        AddCatalogueRows(*WorkQuery, ReferencingConstraintsSql(Table, Columns[0]), List);
        if (!List.empty())
            AddPrefixedTablesWithColumn(Ciselnik, List, Columns, Table);
    } catch (const ESqlError& e) {
        throw EKel(21018, e);
    }
    return true;
}

bool TCiselnikEnvironment::ListRestrictingConstraints(TCiselnik* Ciselnik, std::vector<std::string>& List,
                                                      const std::vector<std::string>& Columns,
                                                      const std::string& Table) {
    List.clear();
    // A delete rule is never "= NULL"; and Firebird has no SQLBase
    // catalogue, so it is asked its own: the foreign keys on the table's
    // primary key whose rule keeps the parent row.
    const std::string sql =
        OnFirebird()
            ? "select distinct C.RDB$INDEX_NAME from RDB$RELATION_CONSTRAINTS C, RDB$REF_CONSTRAINTS R, "
              "RDB$RELATION_CONSTRAINTS P where R.RDB$CONSTRAINT_NAME = C.RDB$CONSTRAINT_NAME and "
              "P.RDB$CONSTRAINT_NAME = R.RDB$CONST_NAME_UQ and P.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' and "
              "P.RDB$RELATION_NAME = '" + Table + "' and R.RDB$DELETE_RULE in ('RESTRICT', 'NO ACTION')"
            : "select distinct b.CONSTRAINT from systabconstraints a, sysfkconstraints b where b.refdtbname = '" +
                  Table + "' and a.name = b.name and ( a.deleterule IS NULL or a.deleterule = 'R' ) and REFDCOLUMN = '" +
                  Columns[0] + "'";
    try {
        AddCatalogueRows(*WorkQuery, sql, List);
        if (!List.empty())
            AddPrefixedTablesWithColumn(Ciselnik, List, Columns, Table);
    } catch (const ESqlError& e) {
        throw EKel(21018, e);
    }
    return true;
}

bool TCiselnikEnvironment::AddPrefixedTablesWithColumn(TCiselnik* /*Ciselnik*/, std::vector<std::string>& List,
                                                       const std::vector<std::string>& Columns,
                                                       const std::string& Table) {
    int year = -1, company = -1;
    const std::uint8_t kind = SplitTableName(Table, year, company);
    std::string suffix;
    if (kind == 1)
        suffix = Padded(company, 3);
    else if (kind == 2)
        suffix = Padded(company, 3) + Padded(year, 2);
    TqrWrk work;
    for (const char* word : {"HKAS", "RKAS"}) {
        const std::string prefix = word + suffix;
        const std::string sql =
            OnFirebird() ? "SELECT distinct RDB$RELATION_NAME as tbname FROM RDB$RELATION_FIELDS WHERE "
                           "RDB$RELATION_NAME LIKE '" + prefix + "%' and  RDB$FIELD_NAME='" + Columns[0] + "'"
                         : "select distinct tbname from syscolumns where TBNAME LIKE '" + prefix + "%' and name = '" +
                               Columns[0] + "'";
        AddCatalogueRows(*work.Query, sql, List);
    }
    return false;
}

std::vector<TCiselnikEnvironment::TReferencingKey> TCiselnikEnvironment::KeysOfConstraint(
    const std::string& Constraint) {
    // Rows of NAME, REFSCOLUMN and REFDCOLUMN.
    std::vector<TReferencingKey> keys;
    for (const std::vector<std::string>& row : CatalogueRows(*CatalogQuery, ConstraintColumnsSql(Constraint, " "), 3)) {
        if (keys.empty() || keys.back().Table != row[0])
            keys.push_back({row[0], {}});
        keys.back().Columns.emplace_back(row[1], row[2]);
    }
    return keys;
}

std::vector<TCiselnikEnvironment::TReferencingKey> TCiselnikEnvironment::KeysReferringThrough(
    const std::string& Table, const std::string& Column) {
    std::vector<TReferencingKey> keys;
    std::set<std::string> done;
    for (const std::vector<std::string>& constraint :
         CatalogueRows(*CatalogQuery, ReferencingConstraintsSql(Table, Column), 1)) {
        if (!done.insert(constraint[0]).second)
            continue;
        for (TReferencingKey& key : KeysOfConstraint(constraint[0]))
            if (key.Table != Table && std::any_of(key.Columns.begin(), key.Columns.end(),
                                                  [&](const auto& pair) { return pair.second == Column; }))
                keys.push_back(std::move(key));
    }
    return keys;
}

void TCiselnikEnvironment::MoveReferencingRows(const std::string& Table, const std::string& Column,
                                               const std::string& SetValue,
                                               const std::vector<std::pair<std::string, std::string>>& Where,
                                               int Depth) {
    std::string where;
    for (const auto& [column, value] : Where)
        where += (where.empty() ? "" : " AND ") + column + " = " + Literal(value);
    // A rename to empty leaves the rows under the database's own rules.
    const std::vector<TReferencingKey> under =
        SetValue == "NULL" || Depth >= kMoveDepth ? std::vector<TReferencingKey>() : KeysReferringThrough(Table, Column);
    if (under.empty()) {
        Run(*WorkQuery, "UPDATE " + Table + " SET " + Column + " = " + SetValue + " WHERE " + where);
        return;
    }
    // The rows under these name the old value in their keys to them, so
    // neither can take the new value first: the rows are copied under it.
    // A table's columns stay as they are while the program works on the
    // database, as its references do: read at the first copy.
    std::string list;
    for (const std::vector<std::string>& row : CatalogueRows(*CatalogQuery, CopiedColumnsSql(Table), 1))
        if (UpperCase(row[0]) != UpperCase(Column))
            list += (list.empty() ? "" : ", ") + row[0];
    Run(*WorkQuery, "INSERT INTO " + Table + " (" + Column + (list.empty() ? "" : ", " + list) + ") SELECT " +
                        SetValue + (list.empty() ? "" : ", " + list) + " FROM " + Table + " WHERE " + where);
    for (const TReferencingKey& key : under) {
        std::string column;
        std::vector<std::pair<std::string, std::string>> rows;
        for (const auto& [referencing, referenced] : key.Columns) {
            if (referenced == Column)
                column = referencing;
            for (const auto& [condition, value] : Where)
                if (condition == referenced)
                    rows.emplace_back(referencing, value);
        }
        MoveReferencingRows(key.Table, column, SetValue, rows, Depth + 1);
    }
    Run(*WorkQuery, "DELETE FROM " + Table + " WHERE " + where);
}

bool TCiselnikEnvironment::RenameCode(TComponent* Editor, TCiselnik* Ciselnik, const std::vector<std::string>& Columns,
                                      const std::vector<std::string>& Values, const std::string& OldKey, bool Commit,
                                      bool ReportErrors) {
    Current = Ciselnik;
    std::vector<std::string> constraints;
    const std::string table = WriteTable(*this, *Ciselnik);
    if (UpperCase(Values[0]).empty())
        ListRestrictingConstraints(Ciselnik, constraints, Columns, table);
    else
        ListReferencingConstraints(Ciselnik, constraints, Columns, table);
    return RenameCodeInReferencingTables(Editor, Ciselnik, constraints, Columns, Values, OldKey, Commit, ReportErrors);
}

bool TCiselnikEnvironment::RenameCodeInReferencingTables(TComponent* Editor, TCiselnik* Ciselnik,
                                                         const std::vector<std::string>& ConstraintList,
                                                         const std::vector<std::string>& Columns,
                                                         const std::vector<std::string>& Values,
                                                         const std::string& OldKey, bool /*Commit*/,
                                                         bool ReportErrors) {
    bool insert = true;
    Current = Ciselnik;
    const std::string code = UpperCase(Ciselnik->TableCode());
    const std::string table = WriteTable(*this, *Ciselnik);
    const std::string& newCode = Values[0];
    const bool toEmpty = newCode.empty();
    const std::size_t keyColumns =
        std::min<std::size_t>(static_cast<std::size_t>(KeyRuleOf(code).KeyColumns), Columns.size());
    // The row of a code among its key columns: the other key columns keep
    // their values from the editor.
    const auto keyCondition = [&](const std::string& codeValue) {
        std::string condition = Columns[0] + " = " + Literal(codeValue);
        for (std::size_t j = 1; j < keyColumns; ++j)
            condition += " AND " + Columns[j] + " = " + Literal(Values[j]);
        return condition;
    };

    if (toEmpty) {
        if (AskCodeListWarning(EmptyRenameQuestion(OldKey)) != 0)
            return false;
        RepaintEditor(Editor);
    } else {
        try {
            if (HasRow(*WorkQuery, "select * from " + table + " WHERE " + keyCondition(newCode))) {
                if (AskCodeListWarning(MergeQuestion(newCode, OldKey)) != 0)
                    return false;
                RepaintEditor(Editor);
                insert = false;
            }
        } catch (const std::exception& e) {
            RollbackQuietly(*WorkQuery);
            if (!ReportSqlError(e, newCode))
                throw EKel(21030, e);
        }
        try {
            if (insert) {
                if (!InsertRow(Ciselnik, Columns, Values, false)) {
                    RollbackQuietly(*WorkQuery);
                    throw EKel(21031);
                }
            } else if (code != "TPPL") {
                // The existing row takes the editor's values within the
                // transaction of the whole merge, so that a failure later
                // leaves it as it was.
                if (!UpdateRowInPlace(Ciselnik, Columns, Values, false, ReportErrors)) {
                    RollbackQuietly(*WorkQuery);
                    return false;
                }
            }
        } catch (const std::exception& e) {
            RollbackQuietly(*WorkQuery);
            // A recognised error of the merge's update leaves nothing to
            // move the references to.
            if (!insert && ReportSqlError(e, newCode))
                return false;
            throw EKel(21030, e);
        }
    }

    try {
        THourglass hourglass;
        std::unique_ptr<TCodeListMeter> meter = OpenCodeListMeter(Editor, "Přejmenování kódu", 400);
        const auto step = [&meter] { return !meter || meter->StepBar(1); };
        if (meter)
            meter->SetBar(0, static_cast<int>(ConstraintList.size()), 0);
        bool go = step();
        const bool prefixedTablesFollow = code == "OP" || code == "ST" || code == "ZA" || code == "AK";
        const std::string setValue = toEmpty ? std::string("NULL") : Literal(newCode);
        std::set<std::string> done;
        // The referencing tables' rows to move: the column that takes the
        // new code, and the columns with the values of the old row.
        struct TMove {
            std::string Table;
            std::string Column;
            std::vector<std::pair<std::string, std::string>> Where;
        };
        std::vector<TMove> moves;
        for (const std::string& entry : ConstraintList) {
            if (!go)
                break;
            // One name listed again (a key over two columns, or several
            // tables whose keys the catalogue names alike) has been moved.
            if (!done.insert(entry).second)
                continue;
            const std::string upper = UpperCase(entry);
            if (upper.find("RKAS") != std::string::npos || upper.find("HKAS") != std::string::npos) {
                // A table found by its column named like the code column.
                if (prefixedTablesFollow)
                    Run(*WorkQuery, "UPDATE " + entry + " SET " + Columns[0] + " = " + setValue + " WHERE " +
                                       Columns[0] + " = " + Literal(OldKey));
                continue;
            }
            // Each table's clauses come from its own rows; a key that does
            // not hold the code column is not this code's reference.
            for (const TReferencingKey& key : KeysOfConstraint(entry)) {
                TMove move{key.Table, {}, {}};
                for (const auto& [referencingColumn, referencedColumn] : key.Columns) {
                    for (std::size_t j = 0; j < Columns.size(); ++j) {
                        if (referencedColumn != Columns[j])
                            continue;
                        move.Where.emplace_back(referencingColumn, j == 0 ? OldKey : Values[j]);
                        if (j == 0)
                            move.Column = referencingColumn;
                    }
                    go = go && step();
                }
                if (!move.Column.empty())
                    moves.push_back(std::move(move));
            }
        }
        // A table whose rows hang under another moved table's rows through
        // the moved column goes after it: the other's move carries them.
        const auto under = [&](const TMove& move) {
            return std::any_of(moves.begin(), moves.end(), [&](const TMove& parent) {
                if (&parent == &move || parent.Table == move.Table || toEmpty)
                    return false;
                for (const TReferencingKey& key : KeysReferringThrough(parent.Table, parent.Column))
                    if (key.Table == move.Table)
                        for (const auto& [referencing, referenced] : key.Columns)
                            if (referencing == move.Column && referenced == parent.Column)
                                return true;
                return false;
            });
        };
        std::vector<bool> later;
        for (const TMove& move : moves)
            later.push_back(under(move));
        for (const bool second : {false, true})
            for (std::size_t i = 0; go && i < moves.size(); ++i)
                if (later[i] == second)
                    MoveReferencingRows(moves[i].Table, moves[i].Column, setValue, moves[i].Where, 0);
        // A stop leaves everything as it was.
        if (!go) {
            RollbackQuietly(*WorkQuery);
            return false;
        }
        Run(*WorkQuery, "DELETE FROM " + table + " WHERE " + keyCondition(OldKey));
        WorkQuery->Commit();
    } catch (const std::exception& e) {
        RollbackQuietly(*WorkQuery);
        if (ReportSqlError(e, newCode))
            return false;
        throw EKel(21030, e);
    }
    return true;
}
