/*
 * Weaves a filter and an order into the query's statement and runs the dialogs that set them.
 * GetSql starts from Sql, adds sWhere, then sOrderBy, by cutting the text into clauses and joining
 * them again. Both dialog runs save the current row in RowCopy(1) before showing the form, execute
 * the statement anew and then use that copy to find the row again. TqrWrk bundles a scratch query
 * with a database of its own.
 */
#include "cQueryG.h"

#include "ApplicationServices.h"
#include "Dialogs.h"
#include "KelErrors.h"
#include "SysStrings.h"
#include "cKelDb.h"
#include "uBridgeCalls.h"
#include "uDialogScope.h"
#include "uSqlClause.h"

namespace {

// The parts of a statement that the filter and the order are woven into.
struct TSqlParts {
    explicit TSqlParts(const std::string& sql) {
        hasSelect = ExtractSqlClause(sql, select, sckSelect, true);
        hasFrom = ExtractSqlClause(sql, from, sckFrom, true);
        // The condition is taken twice: without its keyword for AddFilterToSql, which wraps it in
        // parentheses, and with the keyword for AddOrderToSql, which copies it unchanged.
        hasWhere = ExtractSqlClause(sql, where, sckWhere, false);
        ExtractSqlClause(sql, whereClause, sckWhere, true);
        hasOrder = ExtractSqlClause(sql, order, sckOrder, true);
        hasGroup = ExtractSqlClause(sql, group, sckGroup, true);
    }
    std::string Head() const { return hasSelect ? select + (hasFrom ? from : std::string()) : std::string(); }

    std::string select, from, where, whereClause, order, group;
    bool hasSelect = false, hasFrom = false, hasWhere = false, hasOrder = false, hasGroup = false;
};

}  // namespace

TGuptaQuery::TGuptaQuery(TComponent* AOwner) : TGuptaQueryZakl(AOwner) {}

TGuptaQuery::~TGuptaQuery() = default;

void TGuptaQuery::PrepareStatement(TQueryCursor ACursor, const std::string& ASql) {
    bridge::gfSqlPrepare(ACursor, ASql);
    PreparedSql = ASql;
}

// Text is both source and target of the two calls. That works because each builds its result in a
// local string and assigns it last.
void TGuptaQuery::GetSql(std::string& Text) {
    Text = Sql;
    AddFilterToSql(Text, Text);
    AddOrderToSql(Text, Text);
}

void TGuptaQuery::AddFilterToSql(const std::string& ASql, std::string& Result) {
    if (sWhere.empty()) {
        Result = ASql;
        return;
    }
    const TSqlParts parts(ASql);
    std::string text = parts.Head();
    // The parentheses keep an OR inside its own condition: "X = 1 OR Y = 2" with the filter "Z =
    // 3" becomes "WHERE (X = 1 OR Y = 2) AND (Z = 3)".
    if (parts.hasWhere)
        text += " WHERE (" + Trim(parts.where) + ") AND (" + sWhere + ")";
    else
        text += " WHERE " + sWhere;
    if (parts.hasGroup)
        text += " " + parts.group;
    if (parts.hasOrder)
        text += " " + parts.order;
    Result = text;
}

void TGuptaQuery::AddOrderToSql(const std::string& ASql, std::string& Result) {
    if (sOrderBy.empty()) {
        Result = ASql;
        return;
    }
    const TSqlParts parts(ASql);
    std::string text = parts.Head();
    if (parts.hasWhere)
        text += " " + parts.whereClause;
    if (parts.hasGroup)
        text += " " + parts.group;
    // An ORDER BY already in the statement is not copied over, so sOrderBy replaces it rather than
    // extending it.
    text += " ORDER BY " + sOrderBy;
    Result = text;
}

// Takes the sort columns' values from RowCopy(1) and looks them up in the new result; a negative
// answer means no such row. RowCopy(1) must have been loaded before the statement ran again.
int TGuptaQuery::FindRememberedRow() {
    std::string columns, values, directions;
    ParseOrderByList(RowCopy(1), sOrderBy, ';', columns, values, directions);
    return LocateRow(columns, values, ';', false, directions);
}

bool TGuptaQuery::ShowFilterDialog(bool& HadRows) {
    if (OnFiltrCreate)
        OnFiltrCreate(this, FilterForm, sWhere, RowCountCache, sFiltrInfo);
    if (!FilterForm)
        throw EKel(20099);
    TDialogScope scope(FilterForm);
    // Noted before the dialog, since the row count after the new execute says nothing about
    // whether there was a row to return to.
    HadRows = RowCount() > 0;
    RowCopy(1).LoadFromQuery();
    const int modalResult = ApplicationServices().ShowModal(FilterForm);
    FilterDialogClosed();
    return modalResult == mrOk;
}

void TGuptaQuery::ReturnToRememberedRow(bool HadRows) {
    if (!HadRows || sOrderBy.empty())
        return;
    const int row = FindRememberedRow();
    if (row >= 0)
        FetchRow(row);
}

void TGuptaQuery::FetchRememberedRowOrFirst() {
    const int row = FindRememberedRow();
    if (row >= 0)
        FetchRow(row);
    else
        First();
}

bool TGuptaQuery::ExecFilterDialog() {
    bool hadRows = false;
    if (!ShowFilterDialog(hadRows))
        return false;
    // Old bind values go first, and the statement is prepared before OnBindBeforeE so that the
    // handler binds against the new text.
    ClearBindVariables();
    if (OnBindBeforeE) {
        Prepare();
        OnBindBeforeE(this);
    }
    if (OnExecFiltrExt)
        OnExecFiltrExt(this);
    else
        Execute();
    if (OnGridPopulate)
        OnGridPopulate(this, qptFiltrProc);
    ReturnToRememberedRow(hadRows);
    return true;
}

void TGuptaQuery::InitSort() {
    if (!OnSortCreate)
        return;
    SetActive(true);
    TForm* dialog = nullptr;
    TDialogScope scope(dialog);
    OnSortCreate(this, dialog, sOrderBy, sSortInfo);
}

bool TGuptaQuery::ExecSortDialog() {
    TForm* dialog = nullptr;
    if (OnSortCreate)
        OnSortCreate(this, dialog, sOrderBy, sSortInfo);
    if (!dialog)
        throw EKel(20099);
    TDialogScope scope(dialog);
    RowCopy(1).LoadFromQuery();
    // Only mrCancel stops here, whereas the filter dialog goes on only with mrOk.
    if (ApplicationServices().ShowModal(dialog) == mrCancel)
        return false;
    ClearBindVariables();
    if (OnBindBeforeE) {
        Prepare();
        OnBindBeforeE(this);
    }
    Execute();
    // Sent after Execute, so a statement that raises an error never gets as far as telling the
    // dialog to save the sort.
    ApplicationServices().Perform(dialog, WM_SAVESORT, 0, 0);
    if (OnGridPopulate) {
        OnGridPopulate(this, qptSortProc);
        FetchRememberedRowOrFirst();
    }
    return true;
}

// TqrWrk

TqrWrk::TqrWrk() : Query(std::make_unique<TGuptaQuery>(nullptr)), Database(std::make_unique<TKelDatabase>(nullptr)) {
    Query->SetDatabase(Database.get());
    Query->SetResultSetMode(false);
    Query->CursorPreservation = true;
}

TqrWrk::~TqrWrk() {
    try {
        Query->SetActive(false);
    } catch (...) {
        // The scratch query goes anyway; its cursor dies with the connection.
    }
    // The query goes while its database still exists; in the other order ~TKelDatabase would first
    // have to detach it.
    Query.reset();
    Database.reset();
}
