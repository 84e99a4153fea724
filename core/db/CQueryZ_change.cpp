// Changes of the current row: insert, update, delete, post and the work status.

#include "CQueryZ.h"

#include "Conversions.h"
#include "KelDates.h"
#include "KelErrors.h"
#include "SqlLiterals.h"
#include "SysStrings.h"
#include "cKelDb.h"
#include "uBridgeCalls.h"
#include "uDbKind.h"
#include "uSqlClause.h"

#include <cctype>

namespace {

bool IsFirebird() { return GetDbKind() == dbkFirebird; }

// Digits with an optional sign, a "." and an exponent: a number as SQL takes it.
bool IsSqlNumberText(const std::string& text, bool integerOnly) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    if (i < n && (text[i] == '-' || text[i] == '+'))
        ++i;
    std::size_t digits = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) {
        ++i;
        ++digits;
    }
    if (integerOnly)
        return digits > 0 && i == n;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            ++digits;
        }
    }
    // Digits on both sides of the dot count together, so "5." and ".5" pass while "-" and "." do
    // not.
    if (digits == 0)
        return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '-' || text[i] == '+'))
            ++i;
        std::size_t exponent = 0;
        while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            ++exponent;
        }
        // An exponent mark needs at least one digit after it: "1e" and "1e+" are refused.
        if (exponent == 0)
            return false;
    }
    // Anything left over, such as the second part of "1 2", makes the text no number.
    return i == n;
}

bool IsWordBreak(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == '(' || c == ')';
}

}  // namespace

// The four statuses that report a finished event are not stored: WorkStatus becomes wsReadOnly,
// and the handler gets both the stored and the announced status. A second wsRowDeleted is
// therefore announced again, while setting a status that is already stored stays silent.
void TGuptaQueryZakl::SetWorkStatus(TWorkStatus Status) {
    if (Status == WorkStatus)
        return;
    switch (Status) {
    case wsRowDeleted:
    case wsStorno:
    case wsRowInserted:
    case wsRowUpdated:
        WorkStatus = wsReadOnly;
        break;
    default:
        WorkStatus = Status;
        break;
    }
    if (OnChangeStatus)
        OnChangeStatus(this, WorkStatus, Status);
}

// Appends one column to the texts that PostUpdate and BuildAndRunInsert started, each piece ending
// in a comma that they cut off at the end. Outside the insert and update statuses the call does
// nothing, so WorkStatus must be set before the values are collected.
void TGuptaQueryZakl::AddUpdateValue(const std::string& Value, const std::string& Column, TDataType ADataType) {
    if (WorkStatus != wsInsert && WorkStatus != wsUpdate && WorkStatus != wsUpdateNoFetch)
        return;
    std::string form;
    if (Value.empty()) {
        form = "NULL";
    } else {
        switch (ADataType) {
        case dtSmallint:
        case dtInteger:
            form = Trim(Value);
            // A value of blanks is not empty, so it misses the NULL branch, is trimmed to nothing
            // and fails here.
            if (!IsSqlNumberText(form, true))
                throw EQueryError(20005, "Konvert AsInteger FieldName: " + Column);
            break;
        case dtFloat:
        case dtDecimal:
            // The separator is replaced before the check because the number goes into the
            // statement without quotes and the check knows only the dot.
            form = DecimalSeparatorToDot(Trim(Value));
            if (!IsSqlNumberText(form, false))
                throw EQueryError(20006, "Convert error: value=\"" + Value + "\", fieldName: " + Column);
            break;
        case dtDate:
            try {
                form = DateToSqlLiteral(TextToDate(Value));
            } catch (const std::exception& e) {
                throw EQueryError(20004, FieldNameOf(Column), e);
            }
            break;
        case dtTime:
            try {
                // Only the exception matters here; the time literal below is built by the bridge
                // from the original text.
                TimeTextToTime(Value);
            } catch (const std::exception& e) {
                throw EQueryError(20003, FieldNameOf(Column), e);
            }
            form = bridge::gfDateTimeToServerPicture(Value, "hh:mi:ss", dtTime);
            break;
        case dtDateTime:
            try {
                form = DateTimeToSqlLiteral(TextToDateTime(Value));
            } catch (const std::exception& e) {
                throw EQueryError(20006, FieldNameOf(Column), e);
            }
            break;
        default:
            form = SqlStringLiteral(Value);
            break;
        }
    }
    // Column "A" with the integer "5" adds "A," and "5," to the two lists of an insert, but "A=5,"
    // to the single list of an update.
    if (WorkStatus == wsInsert) {
        StatementText += Column + ",";
        ValuesText += form + ",";
    } else {
        StatementText += Column + "=" + form + ",";
    }
}

std::string TGuptaQueryZakl::FieldNameOf(const std::string& Column) { return "FieldName: " + Column; }

bool TGuptaQueryZakl::ChangeTarget(const std::string& Text, std::string& Table) {
    Table.clear();
    std::string selectList, from;
    if (!ExtractSqlClause(Text, selectList, sckSelect, false) || !ExtractSqlClause(Text, from, sckFrom, false))
        return false;
    // The first table named: a join or a list of tables is no target, its
    // alias stays behind.
    std::size_t i = 0;
    // An opening bracket is not skipped, so a FROM clause that starts with a subselect gives an
    // empty name and counts as no target. "T1 A, T2 B" gives "T1".
    while (i < from.size() && IsWordBreak(from[i]) && from[i] != '(')
        ++i;
    std::size_t start = i;
    while (i < from.size() && !IsWordBreak(from[i]))
        ++i;
    Table = from.substr(start, i - start);
    return !Table.empty();
}

std::string TGuptaQueryZakl::RowCondition(const std::string& RowId, const std::string& Table) {
    // The row identifier wins whenever there is one. CURRENT OF is left for a named cursor outside
    // Firebird, and it means the row that cursor stands on, so the cursor must not have moved.
    if (IsFirebird() || !CursorNamePositioning || !RowId.empty()) {
        if (RowId.empty())
            throw EQueryError(20010, "Řádek tabulky " + Table + " nelze určit: chybí jeho ROWID.");
        return " WHERE ROWID = " + SqlStringLiteral(RowId);
    }
    return " WHERE CURRENT OF " + CursorName;
}

// Reads the count of the last statement on the database object's cursor, so it has to follow
// ExecSql before anything else runs there.
void TGuptaQueryZakl::CheckRowsChanged(const std::string& Table) {
    const int rows = bridge::gfNumberOfRow(GetDatabase().GetCursor());
    if (rows <= 0)
        throw EQueryError(20013, "Řádek tabulky " + Table + " nebyl nalezen, byl mezitím změněn nebo smazán.");
}

void TGuptaQueryZakl::CollectValues() {
    // The links come first, so columns added by OnAddUpdateData stand after theirs in the
    // statement.
    ForEachLink([](TQueryLinkRec& l) {
        if (l.CollectValues)
            l.CollectValues();
    });
    if (OnAddUpdateData)
        OnAddUpdateData(this);
}

bool TGuptaQueryZakl::PostUpdate() {
    std::string text;
    GetSql(text);
    std::string table;
    if (!ChangeTarget(text, table))
        return false;
    StatementText = "UPDATE " + table + " SET ";
    // The length shows whether any column was added; without one, nothing is run and the status
    // stays.
    const std::size_t length = StatementText.size();
    CollectValues();
    if (StatementText.size() == length)
        return false;
    StatementText.pop_back();
    std::string rowId;
    GetRowId(rowId);
    const bool byCursorName = !IsFirebird() && CursorNamePositioning && rowId.empty();
    StatementText += RowCondition(rowId, table);
    ExecSql(StatementText);
    CheckRowsChanged(table);
    // Must come before SetWorkStatus, which turns WorkStatus into wsReadOnly. wsUpdateNoFetch
    // skips the reading back. RowNo counts from 1 and the row calls from 0, so RowNo 5 reads row
    // 4.
    if (CursorPreservationInForce && WorkStatus == wsUpdate) {
        if (byCursorName) {
            FetchRow(RowNo - 1);
            NotifyRowRefreshed(RowNo - 1);
        } else {
            RefreshCurrentRow();
        }
    }
    SetWorkStatus(wsRowUpdated);
    return false;
}

void TGuptaQueryZakl::DeleteCurrentRow() {
    std::string rowId;
    GetRowId(rowId);
    // Without an identifier the condition will be CURRENT OF, so the cursor is first put back on
    // the current row.
    if (CursorNamePositioning && rowId.empty())
        RefetchCurrentRow();
    // A row still being entered is not in the table yet, so there is nothing to delete.
    if (WorkStatus == wsInsert)
        return;
    std::string text;
    GetSql(text);
    std::string table;
    const bool hasTarget = ChangeTarget(text, table);
    // The row must be identified before the controls are cleared.
    const std::string condition = hasTarget ? RowCondition(rowId, table) : std::string();
    NotifyClearValues();
    if (!hasTarget)
        return;
    StatementText = "DELETE FROM " + table + condition;
    ExecSql(StatementText);
    CheckRowsChanged(table);
    SetWorkStatus(wsRowDeleted);
}

bool TGuptaQueryZakl::BuildAndRunInsert(const std::string& Key) {
    // AddUpdateValue only appends, so values of an earlier insert would otherwise be sent again.
    ValuesText.clear();
    std::string text;
    GetSql(text);
    std::string table;
    if (!ChangeTarget(text, table))
        return false;
    StatementText = "INSERT INTO " + table + " ( ";
    CollectValues();
    // Tested before the commas are cut. Columns A and B with 5 and 'x' leave "( A,B," and
    // "5,'x',", which end as "( A,B) VALUES (5,'x')".
    if (ValuesText.empty())
        return false;
    StatementText.pop_back();
    StatementText += ") VALUES (" + ValuesText;
    StatementText.pop_back();
    StatementText += ")";
    if (CursorNamePositioning && CursorPreservationInForce)
        StatementText += " ADJUSTING " + CursorName;
    ExecSql(StatementText);
    if (IsFirebird())
        bridge::gfAdjusting_Row(GetCursor(), Key);
    CountInsertedRow();
    SetWorkStatus(wsRowInserted);
    return false;
}

// Without a named, preserved cursor the count stays as it was and the answer is false. A known
// count of 10 becomes 11; an unknown one outside an open result set starts at 0 and becomes 1.
bool TGuptaQueryZakl::CountInsertedRow() {
    if (!(CursorNamePositioning && CursorPreservationInForce))
        return false;
    if (RowCountCache == -1 && Active && ResultSetInForce) {
        // Not counted yet: the adjusted result set holds the new row, and
        // the count takes it along.
        RowCount();
    } else {
        if (RowCountCache == -1)
            RowCountCache = 0;
        ++RowCountCache;
    }
    if (AutoCommit)
        NotifyRowAdded();
    return true;
}

// Firebird needs the key of the new row, which this call does not have; AfterInsertAdjustKey takes
// it.
bool TGuptaQueryZakl::AfterInsertAdjust() {
    if (IsFirebird())
        throw EKel(20828);
    return CountInsertedRow();
}

bool TGuptaQueryZakl::AfterInsertAdjustKey(const std::string& Key) {
    if (!IsFirebird())
        return AfterInsertAdjust();
    bridge::gfAdjusting_Row(GetCursor(), Key);
    return CountInsertedRow();
}

bool TGuptaQueryZakl::PostInsert() {
    if (IsFirebird())
        throw EKel(20830);
    return BuildAndRunInsert(std::string());
}

// Key is used only on Firebird; elsewhere PostRow does the work. The status is assigned directly,
// so OnChangeStatus hears only of the finished change. Statuses other than insert and update are
// just stored.
bool TGuptaQueryZakl::Post(TWorkStatus Status, const std::string& Key) {
    if (!IsFirebird())
        return PostRow(Status);
    WorkStatus = Status;
    if (Status == wsInsert)
        BuildAndRunInsert(Key);
    else if (Status == wsUpdate || Status == wsUpdateNoFetch)
        PostUpdate();
    return false;
}

bool TGuptaQueryZakl::PostRow(TWorkStatus Status) {
    if (IsFirebird())
        throw EKel(20829);
    WorkStatus = Status;
    if (Status == wsInsert)
        PostInsert();
    else if (Status == wsUpdate || Status == wsUpdateNoFetch)
        PostUpdate();
    return false;
}

void TGuptaQueryZakl::Insert() {
    if (CursorNamePositioning)
        RefetchCurrentRow();
    NotifyClearValues();
    SetWorkStatus(wsInsert);
}

// Announces the row again without a fetch of its own; wsStorno then leaves the query in
// wsReadOnly.
void TGuptaQueryZakl::Cancel() {
    NotifyRowFetched();
    SetWorkStatus(wsStorno);
}

// Reads the current row again with fetch-through switched on for this one fetch. A mode that was
// already on stays on, and the mode is put back on failure too.
bool TGuptaQueryZakl::RefreshCurrentRow() {
    const bool fetchThrough = FetchThrough;
    if (!fetchThrough)
        SetFetchThrough(true);
    bool found = false;
    try {
        // RowNo counts from 1, so the position before it makes the next fetch give the same row
        // again.
        SetRowPosition(RowNo - 1);
        const std::uint8_t status = Fetch();
        found = status == fsRow || status == fsRowStatus2;
    } catch (...) {
        if (!fetchThrough)
            SetFetchThrough(false);
        throw;
    }
    if (!fetchThrough)
        SetFetchThrough(false);
    bridge::gfSetCursorPreservationMode(GetCursor(), CursorPreservation);
    NotifyRowRefreshed(found ? RowNo - 1 : RowNo);
    return found;
}
