// The marking statements of the row marking: all rows of a condition, the
// fetched rows one by one, a toggled range of records, and the count. They
// are written with the SQLBase functions, which the query layer rewrites for
// Firebird. The length of a NULL text is NULL on both engines, so a row
// never marked has its OZ read as empty text: it counts as malformed and
// its first change writes the sixteen characters.

#include "cOzn.h"

#include "CGDbGrid.h"
#include "KelErrors.h"
#include "KelMessages.h"
#include "Controls.h"
#include "Forms.h"
#include "SqlLiterals.h"
#include "SqlScan.h"
#include "SysUtils.h"
#include "cQueryG.h"
#include "uSqlClause.h"

#include <cctype>

namespace {

// Bytes from 0x80 up count as part of a name, so an accented letter does not cut it. The cast
// keeps std::isalnum away from negative values, which it does not accept.
bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '#' || c == '$' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool IsNumberText(const std::string& Text) {
    if (Text.empty())
        return false;
    // Such text goes into the statement without quotes, so first each character must belong to a
    // number, then the conversion must succeed: "12.5" passes, "1 OR 1" fails at the space.
    for (char c : Text)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '+' && c != 'E' && c != 'e')
            return false;
    try {
        SqlFloatTextToFloat(Text);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// A bound value as the engine reads it written into the statement: texts
// as string literals, numbers as numbers, dates as the engine's date
// literal. A value that is not what its type says is written as a string
// literal, so that no value ever changes what the statement does.
std::string ValueLiteral(const TBindBuffer& Bind) {
    const std::string Text = Bind.GetAsString();
    switch (Bind.DataType) {
    case dtSmallint:
    case dtInteger:
    case dtFloat:
    case dtDecimal:
        if (Text.empty())
            return "NULL";
        return IsNumberText(Text) ? Text : SqlStringLiteral(Text);
    case dtDate:
        if (Text.empty())
            return "NULL";
        try {
            return DateTextToSqlLiteral(Text);
        } catch (const std::exception&) {
            return SqlStringLiteral(Text);
        }
    case dtDateTime:
        if (Text.empty())
            return "NULL";
        if (IsNumberText(Text))
            return DateTimeToSqlLiteral(SqlFloatTextToFloat(Text));
        return SqlStringLiteral(Text);
    default:
        return SqlStringLiteral(Text);
    }
}

// The bind variable a placeholder names: ":" and a name, or ":" and a number.
const TBindBuffer* BindOf(TGuptaQueryZakl& Query, const std::string& Name) {
    const bool Numeric = !Name.empty() && std::isdigit(static_cast<unsigned char>(Name[0]));
    for (int i = 0; i < Query.BindVariableCount(); ++i) {
        const TBindBuffer* Bind = Query.BindVariables(i);
        if (!Bind)
            continue;
        if (Bind->Kind == 1 ? Numeric && std::to_string(Bind->Number) == Name : SameText(Bind->Name, Name))
            return Bind;
    }
    return nullptr;
}

// Every placeholder of a bound variable, outside string literals, replaced
// by its value; the inserted text is not searched again, and ":1" never
// takes the place of the start of ":10".
std::string SubstituteBindValues(TGuptaQueryZakl& Query, const std::string& Text) {
    std::string Result;
    Result.reserve(Text.size());
    for (const TSqlPiece& Piece : ScanSql(Text, kSqlLiteralsOnly)) {
        // Pieces other than code are copied unchanged. With variable 1 holding the integer 5,
        // "A=:1 AND B=':1'" becomes "A=5 AND B=':1'".
        if (Piece.Kind != TSqlPieceKind::Code) {
            Result.append(Text, Piece.Begin, Piece.End - Piece.Begin);
            continue;
        }
        for (std::size_t i = Piece.Begin; i < Piece.End;) {
            if (Text[i] != ':') {
                Result += Text[i++];
                continue;
            }
            std::size_t End = i + 1;
            while (End < Piece.End && IsNameChar(Text[End]))
                ++End;
            // A lone colon and a name without a variable are copied as they stand.
            const TBindBuffer* Bind = End > i + 1 ? BindOf(Query, Text.substr(i + 1, End - i - 1)) : nullptr;
            if (Bind)
                Result += ValueLiteral(*Bind);
            else
                Result.append(Text, i, End - i);
            i = End;
        }
    }
    return Result;
}

// The hourglass for its lifetime.
class THourGlass {
public:
    THourGlass() : FPrevious(Screen->Cursor()) { Screen->SetCursor(crHourGlass); }
    ~THourGlass() { Screen->SetCursor(FPrevious); }
    THourGlass(const THourGlass&) = delete;
    THourGlass& operator=(const THourGlass&) = delete;

private:
    TCursor FPrevious;
};

// Sets a flag for its lifetime.
class TFlagGuard {
public:
    explicit TFlagGuard(bool& Flag) : FFlag(Flag) { FFlag = true; }
    // Resets to false, not to the earlier value, so an inner guard on the same flag would switch
    // it off for the outer one.
    ~TFlagGuard() { FFlag = false; }
    TFlagGuard(const TFlagGuard&) = delete;
    TFlagGuard& operator=(const TFlagGuard&) = delete;

private:
    bool& FFlag;
};

// The grid query's position held while the marking statements run.
class TGridPositionLock {
public:
    explicit TGridPositionLock(TGuptaQueryZakl& Query) : FQuery(Query) {
        if (FQuery.Active && FQuery.NotifyLinks) {
            FQuery.LockPosition(false, FSaved);
            FLocked = true;
        }
    }
    ~TGridPositionLock() {
        if (!FLocked)
            return;
        // Going back to the saved row may fetch and throw, and a destructor must not let that out.
        try {
            Release();
        } catch (...) {
            // The row was not fetched back; the lock is left all the same.
            FQuery.ReleasePositionLock();
        }
    }
    void Release() {
        if (!FLocked)
            return;
        FLocked = false;
        // A query closed in the meantime has no row to return to, so only the lock is given up.
        if (FQuery.Active)
            FQuery.LockPosition(true, FSaved);
        else
            FQuery.ReleasePositionLock();
    }
    TGridPositionLock(const TGridPositionLock&) = delete;
    TGridPositionLock& operator=(const TGridPositionLock&) = delete;

private:
    TGuptaQueryZakl& FQuery;
    int FSaved = 0;
    bool FLocked = false;
};

bool IsRow(std::uint8_t Status) { return Status == fsRow || Status == fsRowStatus2; }

}  // namespace

std::string TOzn::KeyWhere() const {
    std::string Where = " WHERE ";
    for (std::size_t i = 0; i < FKeyColumns.size(); ++i) {
        if (i > 0)
            Where += " AND ";
        // Parameters :1 to :4 belong to BindMarkValues, so the keys start at :5: two key columns
        // K1 and K2 give " WHERE K1=:5 AND K2=:6".
        Where += FKeyColumns[i] + "=:" + std::to_string(i + 5);
    }
    return Where;
}

void TOzn::BindKeyValues(TGuptaQuery& Own, TGuptaQueryZakl& From) {
    for (std::size_t i = 0; i < FKeyColumns.size(); ++i) {
        // The grid's query has to select every key column of the table; a missing one is named in
        // the error.
        TGuptaColumn* Column = From.FindField(FKeyColumns[i]);
        if (!Column)
            throw EKel(20068, FKeyColumns[i]);
        TBindBuffer& Bind = Own.ParamByNumber(static_cast<int>(i) + 5);
        if (Column->DataType == dtDate)
            Bind.SetAsDate(Column->AsDate());
        else
            Bind.SetAsString(Column->GetAsString());
    }
}

std::string TOzn::GetGridWhere() {
    TGuptaQuery& Source = GridQuery();
    std::string Sql;
    Source.GetSql(Sql);
    std::string Where;
    if (!ExtractSqlClause(Sql, Where, sckWhere, true))
        Where.clear();
    // The values are written into the text because the marking and counting statements use :1 and
    // the following numbers for themselves, and the grid's variables would collide with them.
    if (Source.BindVariableCount() > 0 && !Where.empty())
        Where = SubstituteBindValues(Source, Where);
    return Where;
}

std::string TOzn::AllRowsWhere() {
    std::string Condition;
    if (OnAddWhere)
        OnAddWhere(this, Condition);
    // Without a condition the text is empty and the statement covers the whole table.
    return Condition.empty() ? std::string() : " WHERE " + Condition;
}

void TOzn::ApplyToFollowingRecords(TGuptaQuery& Own, TGuptaQuery& Source) {
    // ApplyMark has already done RowBegin. The statement stays prepared with :1 to :4 bound; only
    // the keys change from record to record. A record that can no longer be fetched ends the run.
    for (int Record = RowBegin + 1; Record <= RowEnd; ++Record) {
        if (!IsRow(Source.FetchRow(Record)))
            break;
        BindKeyValues(Own, Source);
        Own.Execute();
        if (Own.NumberOfRow() == 1 && Source.CursorPreservation)
            Source.RefreshCurrentRow();
    }
}

void TOzn::ReopenGrid(TGuptaQuery& Source, int& Remembered) {
    // RowNo counts from 1, so this is the record number from 0. It is taken before the query
    // closes, and the caller fetches it once its lock is gone.
    Remembered = Source.RowNo - 1;
    Source.SetOpen(false);
    if (OnBindBeforeE) {
        Source.Prepare();
        OnBindBeforeE(this);
    }
    Source.Execute();
    FGrid->Populate();
}

// Begin picks one of three statements: -1 a single UPDATE over a condition, -2 one run per fetched
// record setting Value, anything else one run per record flipping the mark. The number of rows
// changed by the first run then decides whether the row is refreshed and the following records are
// run, or the grid is opened again.
void TOzn::ApplyMark(bool Value, int Begin, int End, const TMarkWhereProc& Where) {
    (void)End;
    if (!Enabled)
        return;
    const std::string New = Value ? "1" : "0";
    const std::string Old = Value ? "0" : "1";
    TGuptaQuery& Source = GridQuery();
    TGuptaQuery& Own = OwnQuery();
    const int Number = GetMarkNumber();
    const std::string Table = PhysicalName(FTableName);
    int Remembered = -1;
    {
        TGridPositionLock Lock(Source);
        try {
            std::string Sql;
            if (Begin == -1) {
                std::string W = Where();
                // :4 minus the length is zero only for a text of sixteen characters. Such a row is
                // taken when its character equals the old value in :5; any other length compares
                // :5 with itself and is always taken. When marking, :5 is '0', so rows already
                // marked are skipped.
                const std::string Cond = " @IF(:4-@LENGTH(@NULLVALUE(OZ,'')),:5,@SUBSTRING(OZ,:1,1))=:5";
                W = W.empty() ? " WHERE " + Cond : W + " AND " + Cond;
                // With mark 2 and value '1', an empty OZ becomes "0010000000000000"; a full one
                // gets only its character at offset 2 replaced.
                Sql = "UPDATE " + Table + " " + JoinPrefix + " SET OZ = @IF(:4-@LENGTH(@NULLVALUE(OZ,''))," +
                      "@REPLACE(@REPEAT(:3,:4),:1,1,:2),@REPLACE(oz,:1,1,:2))" + W;
            } else if (Begin == -2) {
                RowBegin = 0;
                RowEnd = Source.RowCount() - 1;
                Sql = SetValueSql(Where());
            } else {
                // For '0' the difference is -1, which counts as true, and '1' is written; for '1'
                // it is 0 and '0' is written. A malformed text counts as unmarked and gets the
                // mark.
                Sql = "UPDATE " + Table + " SET OZ =" + "@IF(:4-@LENGTH(@NULLVALUE(OZ,'')), @REPLACE(@REPEAT(:3,:4),:1,1,:2)," +
                      "@IF(@VALUE(@SUBSTRING(OZ,:1,1))-1,@REPLACE(oz,:1,1,'1'),@REPLACE(oz,:1,1,'0')))" + Where();
            }
            if (Begin == -2 && RowEnd < 0)
                return;  // no fetched row to mark
            Own.SetSQL(Sql);
            Own.Prepare();
            BindMarkValues(Own, Number, Begin == -1 || Begin == -2 ? New : std::string("1"));
            if (Begin == -1)
                Own.ParamByNumber(5).SetAsString(Old);
            if (Begin != -1) {
                if (!IsRow(Source.FetchRow(RowBegin))) {
                    Own.Rollback();
                    ShowInfoMessage("Označovaný řádek již neexistuje, označení se neprovedlo.", "Označování");
                    return;
                }
                BindKeyValues(Own, Source);
            }
            Own.Execute();
            int Changed = Own.NumberOfRow();
            // A count of 1 means below that the current row is refreshed and the following records
            // are run. In an all-rows run the one changed row can be any row, so 1 is raised to 2
            // and the grid is opened again. In mode -2 the first record may already have the
            // value, so 0 is raised to 1 to keep the rest going.
            if (Changed == 1 && FAllRowsRun)
                Changed = 2;
            else if (Begin == -2 && Changed == 0)
                Changed = 1;
            // The toggle has no condition on the state, so a row that still exists is counted as
            // changed.
            if (Changed == 0 && Begin >= 0) {
                // The first record of the range is gone from the table.
                Own.Rollback();
                ShowInfoMessage("Označovaný řádek již neexistuje, označení se neprovedlo.", "Označování");
                return;
            }
            if (Changed == 1) {
                if (Source.CursorPreservation)
                    Source.RefreshCurrentRow();
                if (RowBegin > -1 && RowBegin != RowEnd)
                    ApplyToFollowingRecords(Own, Source);
            } else if (Changed > 1 && Source.CursorPreservation) {
                ReopenGrid(Source, Remembered);
            }
            Own.Commit();
        } catch (...) {
            // A failed statement leaves neither its changes nor its locks behind.
            RollbackQuietly(Own);
            throw;
        }
    }
    if (Remembered > 0 && Source.Active && Source.RowCount() >= Remembered)
        Source.FetchRow(Remembered);
}

std::string TOzn::SetValueSql(const std::string& Where) {
    // Where must not be empty, as " AND " follows it; the callers pass KeyWhere. A malformed OZ
    // stands for the opposite of :2 and is always rewritten, a full one only when its character
    // differs: with :2 as '1', sixteen zeros change and a row already marked does not.
    return "UPDATE " + PhysicalName(FTableName) +
           " SET OZ = @IF(:4-@LENGTH(@NULLVALUE(OZ,'')),@REPLACE(@REPEAT(:3,:4),:1,1,:2),@REPLACE(oz,:1,1,:2))" + Where +
           " AND @IF(:4-@LENGTH(@NULLVALUE(OZ,'')),@IF(:2,0,1),@SUBSTRING(OZ,:1,1))<>:2";
}

void TOzn::BindMarkValues(TGuptaQuery& Own, int Number, const std::string& Value) {
    Own.ParamByNumber(1).SetAsInteger(Number);
    Own.ParamByNumber(2).SetAsString(Value);
    Own.ParamByNumber(3).SetAsString("0");
    Own.ParamByNumber(4).SetAsInteger(kMarkCount);
}

void TOzn::SetRecordsMarked(const std::vector<int>& Records, bool Value) {
    if (!Enabled || Records.empty() || CheckBlocked())
        return;
    TGuptaQuery& Source = GridQuery();
    TGuptaQuery& Own = OwnQuery();
    const int Number = GetMarkNumber();
    int Changed = 0;
    try {
        TGridPositionLock Lock(Source);
        Own.SetSQL(SetValueSql(KeyWhere()));
        Own.Prepare();
        BindMarkValues(Own, Number, Value ? "1" : "0");
        for (int Record : Records) {
            // A missing record is skipped and does not end the run as in ApplyToFollowingRecords,
            // since the numbers need not be adjacent. A record listed twice changes nothing the
            // second time, because SetValueSql tests the state.
            if (!IsRow(Source.FetchRow(Record)))
                continue;  // no such record any more
            BindKeyValues(Own, Source);
            Own.Execute();
            Changed += Own.NumberOfRow();
        }
        // The grid is opened again only after this commit, so an error there leaves the marks
        // saved.
        Own.Commit();
    } catch (...) {
        RollbackQuietly(Own);
        throw;
    }
    // The grid shows the marks again from the table, on its row.
    if (Changed == 0 || !Source.CursorPreservation)
        return;
    int Remembered = -1;
    {
        TGridPositionLock Lock(Source);
        ReopenGrid(Source, Remembered);
    }
    if (Remembered > 0 && Source.Active && Source.RowCount() >= Remembered)
        Source.FetchRow(Remembered);
}

void TOzn::MarkAll(bool Value) {
    if (CheckBlocked())
        return;
    TFlagGuard Run(FAllRowsRun);
    ApplyMark(Value, -1, -1, [this] { return AllRowsWhere(); });
}

void TOzn::MarkRestricted(bool Value) {
    if (CheckBlocked())
        return;
    TFlagGuard Run(FAllRowsRun);
    try {
        ApplyMark(Value, -1, -1, [this] { return GetGridWhere(); });
    } catch (const ESqlError& e) {
        // Any other error goes on to the caller. With code 1010 the grid's condition is given up
        // and the records of its query are marked one by one by their keys.
        if (e.Code != 1010)
            throw;
        THourGlass Wait;
        OwnQuery().Rollback();
        RowBegin = -2;
        RowEnd = -2;
        // Must be off here: with it on, ApplyMark would raise a first count of 1 to 2, open the
        // grid again and leave out the remaining records.
        FAllRowsRun = false;
        ApplyMark(Value, -2, -2, [this] { return KeyWhere(); });
    }
}

int TOzn::CountMarked() {
    TGuptaQuery* Source = ActiveGridQuery();
    if (!Source)
        throw EKel(20070);
    // The count runs in the database with the grid's own FROM and WHERE, so rows not fetched yet
    // count as well.
    const std::string W = GetGridWhere();
    std::string Sql;
    Source->GetSql(Sql);
    std::string From;
    if (!ExtractSqlClause(Sql, From, sckFrom, false))
        From.clear();
    const std::string P = JoinPrefix.empty() ? std::string() : JoinPrefix + ".";
    std::string Count = "SELECT COUNT(*)  FROM " + From;
    if (W.size() > 5)
        Count += W + " AND @SUBSTRING(" + P + "OZ,:1,1)='1'";
    else
        Count += " WHERE @SUBSTRING(" + P + "OZ,:1,1)='1'";
    TGuptaQuery& Own = OwnQuery();
    Own.SetSQL(Count);
    Own.Prepare();
    Own.ParamByNumber(1).SetAsInteger(GetMarkNumber());
    const int Marked = IsRow(Own.Execute()) ? Own.Columns(0)->AsInteger() : 0;
    // Closed because the marking statements use the same query object.
    Own.SetOpen(false);
    return Marked;
}
