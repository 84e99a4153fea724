// The query engine: cursor, prepare, execute, fetch and positioning.

#include "CQueryZ.h"

#include "ApplicationServices.h"
#include "Conversions.h"
#include "KelErrors.h"
#include "SqlLiterals.h"
#include "SysStrings.h"
#include "cKelDb.h"
#include "uBridgeCalls.h"
#include "uDbKind.h"
#include "uSqlClause.h"
#include "CzText.h"

#include <algorithm>

namespace {

void ProcessApplicationMessages() { ApplicationServices().ProcessMessages(); }

}  // namespace

TProcessMessagesProc ProcessMessagesHook = ProcessApplicationMessages;

namespace {

constexpr int kLongPiece = 32000;

// Bridge column types and how a column of each is laid out.
struct TColumnLayout {
    TDataType Type;
    // -1: the described length; -2: precision + 2; -3: the described length,
    // at least 12
    int BufferSize;
    std::uint8_t FetchCode;
    const char* Picture;
};

// Answers false for a type number with no layout, which AddColumn turns into an error. Type 18 is
// not listed because AddColumn handles long columns before it asks here.
bool LayoutOf(int bridgeType, TColumnLayout& layout) {
    const bool firebird = GetDbKind() == dbkFirebird;
    switch (bridgeType) {
    case 1: layout = {dtInteger, 16, 20, ""}; return true;
    case 2: layout = {dtSmallint, 6, 20, ""}; return true;
    case 3: layout = {dtFloat, 32, 20, ""}; return true;
    case 4:
    case 5:
    case 20:
    case 21: layout = {dtString, -1, 1, ""}; return true;
    case 7: layout = {dtDecimal, -2, 20, ""}; return true;
    case 8: layout = {dtDate, 30, 1, "dd.mm.yyyy"}; return true;
    case 9: layout = {dtTime, 12, 16, "hh:mi:ss"}; return true;
    case 10:
        layout = firebird ? TColumnLayout{dtDateTime, 32, 1, "dd.mm.yyyy hh:mi:ss"}
                          : TColumnLayout{dtDateTime, -3, 12, "dd.mm.yyyy hh:mi:ss"};
        return true;
    default: return false;
    }
}

}  // namespace

// TPositionLock

TPositionLock::TPositionLock(TGuptaQueryZakl& Query) : FQuery(&Query), FAlive(Query.AliveToken()) {
    FQuery->LockPosition(false, FRow);
}

TPositionLock::~TPositionLock() {
    try {
        Restore();
    } catch (...) {
        // Already unwinding or the row is gone; the lock itself is released.
    }
}

// Clearing FQuery first makes this work once: after an explicit call the destructor finds null and
// does not lower LockDepth a second time. The alive flag is read before the query is touched,
// since the query may have been freed meanwhile.
void TPositionLock::Restore() {
    TGuptaQueryZakl* query = FQuery;
    FQuery = nullptr;
    if (!query || !*FAlive)
        return;
    // A closed query has no row to go back to, and LockPosition would raise 20120, so only the
    // depth is lowered.
    if (query->Active)
        query->LockPosition(true, FRow);
    else
        query->ReleasePositionLock();
}

// TGuptaQueryZakl

TGuptaQueryZakl::TGuptaQueryZakl(TComponent* AOwner) : TComponent(AOwner) {
    RowCopies[0] = std::make_unique<TARow>(this);
    RowCopies[1] = std::make_unique<TARow>(this);
}

// The flag falls first, so the notices of SetOpen(false) stop in ForEachLink before the first
// listener, and position locks that outlive the query do nothing. The result is closed before the
// cursor, which that step still needs.
TGuptaQueryZakl::~TGuptaQueryZakl() {
    *FAlive = false;
    try {
        SetOpen(false);
    } catch (...) {
        // A destructor never throws; the cursor is closed below regardless.
    }
    try {
        SetActive(false);
    } catch (...) {
        // The bridge could not close the cursor; nothing more can be done here.
    }
    if (Database)
        SetDatabase(nullptr);
    BindList.clear();
    Links.clear();
    FColumns.clear();
    RowCopies[0].reset();
    RowCopies[1].reset();
}

void TGuptaQueryZakl::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // The database object is already gone in part: it is only forgotten.
    if (Operation == opRemove && Database && AComponent == static_cast<TComponent*>(Database))
        Database = nullptr;
}

// The old database is left completely before the new one is entered. The free notification is what
// lets Notification drop the pointer when the database goes first. The query's own cursor is not
// touched here.
void TGuptaQueryZakl::SetDatabase(TKelDatabase* Db) {
    if (Db == Database)
        return;
    if (Database) {
        Database->RemoveQuery(this);
        Database->RemoveFreeNotification(this);
    }
    Database = Db;
    if (Db) {
        Db->AddQuery(this);
        Db->FreeNotification(this);
    }
}

TKelDatabase& TGuptaQueryZakl::GetDatabase() {
    if (!Database)
        throw EQueryError(20021);
    return *Database;
}

// The gate to this query's cursor: while Busy is set it raises 20062 instead of handing the cursor
// out.
TQueryCursor TGuptaQueryZakl::GetCursor() {
    if (Busy)
        throw EQueryError(20062);
    return Cursor;
}

// Here "active" means that the cursor is connected; the member Active means that a result is open,
// which is the business of SetOpen.
void TGuptaQueryZakl::SetActive(bool Value) {
    if (Value) {
        if (!Connected)
            Connect();
        return;
    }
    if (!Connected)
        return;
    if (CursorNamePositioning) {
        CursorNamePositioning = false;
        bridge::gfSetCursorName(GetCursor(), std::string());
    }
    Disconnect();
}

void TGuptaQueryZakl::Connect() {
    if (Connected)
        return;
    TKelDatabase& db = GetDatabase();
    const std::string name = ConnectName(db.GetSqlDatabase(), db.GetIP(), db.GetDbDir());
    // Connecting into a local keeps Cursor and Connected as they were when the bridge raises an
    // error.
    TQueryCursor cursor = 0;
    bridge::gfSqlConnect(cursor, name, db.GetUserName(), db.GetPassword());
    Cursor = cursor;
    Connected = true;
    CursorNamePositioning = false;
    if (!CursorName.empty()) {
        bridge::gfSetCursorName(Cursor, CursorName);
        CursorNamePositioning = true;
    }
}

// SetOpen and ClearBindVariables still talk to the bridge, so they run while the cursor is valid.
// The members are reset before the bridge closes it, so an error from that last call still leaves
// the query marked as disconnected.
void TGuptaQueryZakl::Disconnect() {
    SetOpen(false);
    ClearBindVariables();
    const TQueryCursor cursor = GetCursor();
    Cursor = 0;
    ProcessId = 0;
    Connected = false;
    ResultSetInForce = false;
    RestrictionInForce = false;
    bridge::gfSqlDisConnect(cursor);
}

// Together with SetResultSetMode this keeps one rule: KeepRestriction is set only along with
// ResultSetMode. Turning the restriction off leaves result set mode on.
void TGuptaQueryZakl::SetRestrictionMode(bool Value) {
    KeepRestriction = Value;
    if (Value)
        ResultSetMode = true;
}

void TGuptaQueryZakl::SetResultSetMode(bool Value) {
    ResultSetMode = Value;
    if (!Value)
        KeepRestriction = false;
}

int TGuptaQueryZakl::ColumnCount() { return static_cast<int>(FColumns.size()); }

TGuptaColumn* TGuptaQueryZakl::Columns(int i) {
    if (i < 0 || i >= ColumnCount())
        throw EListError("List index out of bounds (" + IntToStr(i) + ")");
    return FColumns[static_cast<std::size_t>(i)].get();
}

int TGuptaQueryZakl::IndexOfColumn(const TGuptaColumn* Column) const {
    for (std::size_t i = 0; i < FColumns.size(); ++i)
        if (FColumns[i].get() == Column)
            return static_cast<int>(i);
    return -1;
}

int TGuptaQueryZakl::BindVariableCount() { return static_cast<int>(BindList.size()); }

TBindBuffer* TGuptaQueryZakl::BindVariables(int i) {
    if (i < 0 || i >= BindVariableCount())
        throw EListError("List index out of bounds (" + IntToStr(i) + ")");
    return BindList[static_cast<std::size_t>(i)].get();
}

// Only the name asked for is raised to upper case, so a variable is found only if its own Name is
// stored that way.
TBindBuffer* TGuptaQueryZakl::FindBindByName(const std::string& AName) {
    const std::string upper = UpperCase(AName);
    for (auto& b : BindList)
        if (b->Kind == 0 && b->Name == upper)
            return b.get();
    return nullptr;
}

TBindBuffer* TGuptaQueryZakl::FindBindByNumber(int n) {
    for (auto& b : BindList)
        if (b->Kind == 1 && b->Number == n)
            return b.get();
    return nullptr;
}

// A missing variable is created, so a misspelt name gives a new entry and no error. The entries
// are held by pointer, so the reference survives later additions, but not ClearBindVariables,
// which SetSQL and Prepare call too.
TBindBuffer& TGuptaQueryZakl::ParamByName(const std::string& AName) {
    if (TBindBuffer* found = FindBindByName(AName))
        return *found;
    BindList.push_back(TBindBuffer::CreateByName(AName, Cursor));
    return *BindList.back();
}

TBindBuffer& TGuptaQueryZakl::ParamByNumber(int n) {
    if (TBindBuffer* found = FindBindByNumber(n))
        return *found;
    BindList.push_back(TBindBuffer::CreateByNumber(n, Cursor));
    return *BindList.back();
}

// Besides emptying the list this marks the statement as not prepared, so the next Execute goes
// through Prepare again.
void TGuptaQueryZakl::ClearBindVariables() {
    if (!NotPrepared) {
        NotPrepared = true;
        BindList.clear();
        bridge::gfClearBindVariables(GetCursor());
        return;
    }
    // Variables made before a statement was prepared were never bound.
    BindList.clear();
}

int TGuptaQueryZakl::GetIsolationLevel() {
    SetActive(true);
    return bridge::gfGetIsolationLevel(GetCursor());
}

void TGuptaQueryZakl::SetIsolationLevel(int Level) {
    SetActive(true);
    bridge::gfSetIsolationLevel(GetCursor(), Level);
    IsolationLevel = Level;
}

int TGuptaQueryZakl::SetFetchThrough(bool Value) {
    SetActive(true);
    const int result = bridge::gfSetFetchThrough(GetCursor(), Value);
    FetchThrough = Value;
    return result;
}

// NotPrepared settles the question without the bridge, so no cursor is needed while nothing is
// prepared.
bool TGuptaQueryZakl::IsCompiled() {
    if (NotPrepared)
        return false;
    return bridge::gfIfCompiled(GetCursor());
}

void TGuptaQueryZakl::FreeList(TColumnList& List) { List.clear(); }

std::unique_ptr<TGuptaColumn> TGuptaQueryZakl::CreateColumn() { return std::make_unique<TGuptaColumn>(); }

void TGuptaQueryZakl::SetSQL(const std::string& Text) {
    Sql = Text;
    ClearBindVariables();
}

void TGuptaQueryZakl::GetSql(std::string& Text) { Text = Sql; }

void TGuptaQueryZakl::GetColumnDescription(TQueryCursor ACursor, int ColumnNo, std::uint8_t& Type,
                                           std::int32_t& Length, std::string& AName, std::uint16_t& APrecision,
                                           std::uint16_t& AScale) {
    bridge::gfGetColumnDescription(ACursor, static_cast<std::uint8_t>(ColumnNo), Type, Length, AName, APrecision,
                                   AScale);
}

// Describes one column, allocates its buffer and, unless DescribeOnly is set, binds that buffer to
// the cursor for the fetches. A non-empty AName wins over the described name. The column joins
// List last, so an error leaves no half-built entry there.
bool TGuptaQueryZakl::AddColumn(TQueryCursor ACursor, int ColumnNo, const std::string& AName, TColumnList& List) {
    std::uint8_t type = 0;
    std::int32_t length = 0;
    std::string described;
    std::uint16_t precision = 0, scale = 0;
    GetColumnDescription(ACursor, ColumnNo, type, length, described, precision, scale);

    std::unique_ptr<TGuptaColumn> column = CreateColumn();
    column->Precision = precision;
    column->Scale = scale;
    column->Name = AName.empty() ? described : AName;

    // A long column gets no fetch buffer: ReadLongColumns sizes and fills it after each fetched
    // row, and HasLongColumns tells Fetch to call it.
    if (type == 18) {
        column->DataType = dtLongVarChar;
        column->AllocateBuffer(0, 20582, 20583);
        column->DataLength = 0;
        column->Picture.clear();
        HasLongColumns = true;
    } else {
        TColumnLayout layout{};
        if (!LayoutOf(type, layout))
            throw EKel(20737, "Neznámý datový typ č. " + IntToStr(type) + " " + Sql);
        // A decimal of precision 10 gets 10 + 2 = 12 bytes. A string described with 40 gets 40,
        // and a negative length counts as 0. In the third case a length of 26 stays 26 and 8
        // becomes 12.
        int size = layout.BufferSize;
        if (size == -1)
            size = std::max<std::int32_t>(length, 0);
        else if (size == -2)
            size = precision + 2;
        else if (size == -3)
            // The internal value in 12 bytes; the room its text takes, so
            // that a listing of DataLength + 1 keeps the next column apart.
            size = std::max<std::int32_t>(length, 12);
        column->DataType = layout.Type;
        column->Picture = layout.Picture;
        column->AllocateBuffer(size, 20582, 20583);
        column->DataLength = column->BufferSize;
        if (!DescribeOnly)
            column->BindFetchBuffer(ACursor, static_cast<std::uint8_t>(ColumnNo), layout.FetchCode);
    }
    List.push_back(std::move(column));
    return true;
}

// Bridge column numbers start at 1. HasLongColumns is reset here even when List is not FColumns,
// which is why ExecDirect saves it around the call.
bool TGuptaQueryZakl::DescribeColumns(TQueryCursor ACursor, TColumnList& List) {
    HasLongColumns = false;
    const int count = bridge::gfGetColumnsCount(ACursor);
    const int intoCount = bridge::gfNumberInto(ACursor);
    for (int i = 1; i <= count; ++i) {
        const std::string name = intoCount != 0 ? bridge::gfDescriptInto(ACursor, i) : std::string();
        if (!AddColumn(ACursor, i, name, List))
            return false;
    }
    return true;
}

void TGuptaQueryZakl::StopRestriction() {
    if (RestrictionInForce && Connected) {
        bridge::gfStopRestriction(GetCursor());
        RestrictionInForce = false;
    }
}

void TGuptaQueryZakl::StopResultSet() {
    if (ResultSetInForce) {
        bridge::gfStopResultSetAndRestriction(GetCursor());
        ResultSetInForce = false;
        RestrictionInForce = false;
    }
}

// Starts over: connects, drops the old variables, columns and result, sets the cursor modes, then
// hands over the text and describes the result. Variables created before this call are lost, so a
// caller binds between Prepare and Execute, which then finds the statement compiled and does not
// prepare again.
void TGuptaQueryZakl::Prepare() {
    SetActive(true);
    ClearBindVariables();
    FreeList(FColumns);
    if (Active)
        SetOpen(false);
    RowCountCache = -1;
    RowsCountedAhead = 0;

    const TQueryCursor cursor = GetCursor();
    bridge::gfSetCursorPreservationMode(cursor, CursorPreservation);
    CursorPreservationInForce = CursorPreservation;
    // The bridge starts both modes with one call, so without KeepRestriction the restriction is
    // ended again at once. A result set still in force is not started twice.
    if (ResultSetMode && !ResultSetInForce) {
        bridge::gfStartResultSetAndRestriction(cursor);
        ResultSetInForce = true;
        RestrictionInForce = true;
        if (!KeepRestriction)
            StopRestriction();
    }

    std::string text;
    GetSql(text);
    PrepareStatement(cursor, text);
    NotPrepared = false;
    try {
        // Only the low byte of the answer counts: 0x0101 would give 1, the type that has columns
        // to describe and a result to open.
        CommandType = static_cast<std::uint8_t>(bridge::gfGetCommandType(cursor) & 0xFF);
        if (CommandType == 1 && DescribeColumns(cursor, FColumns))
            NotifyColumnsDescribed();
        FirebirdSql = GetDbKind() == dbkFirebird ? bridge::gfGetBirdSQL(cursor) : std::string();
    } catch (...) {
        // A statement whose result cannot be described is prepared again next time.
        FreeList(FColumns);
        NotPrepared = true;
        throw;
    }
}

void TGuptaQueryZakl::ExecuteStatement(TQueryCursor ACursor) {
    if (ExecuteOnThread)
        ExecuteOnStatementThread(ACursor);
    else
        bridge::gfSqlExecute(ACursor);
}

// A compiled statement runs again without a new Prepare; the listeners are only told to clear
// their values. Type 1 returns through OpenResult before the AutoCommit line, so opening a result
// does not commit here, while the other types do when AutoCommit is set.
std::uint8_t TGuptaQueryZakl::Execute() {
    if (IsCompiled())
        NotifyClearValues();
    else
        Prepare();
    switch (CommandType) {
    case 1:
        ExecuteStatement(GetCursor());
        return OpenResult();
    case 2:
        LoadStatement();
        break;
    case 3:
        UnloadStatement();
        break;
    default:
        ExecuteStatement(GetCursor());
        break;
    }
    if (AutoCommit)
        Commit();
    return fsNoResult;
}

// Active has to be set before Fetch, which raises 20072 without it. The first row is fetched at
// once, so RowNo is 1 afterwards; an empty result gives fsEndOfData with RowNo 0 and is open all
// the same.
std::uint8_t TGuptaQueryZakl::OpenResult() {
    Active = true;
    RowCountCache = -1;
    RowsCountedAhead = 0;
    RowNo = 0;
    if (FetchThrough && ResultSetInForce)
        SetRowPosition(0);
    const std::uint8_t status = Fetch();
    SetWorkStatus(wsReadOnly);
    NotifyStateChanged();
    return status;
}

void TGuptaQueryZakl::SetOpen(bool Value) {
    if (Value) {
        if (!Active)
            Execute();
        return;
    }
    if (!Active && !IsCompiled())
        return;
    // Lowered before the notices, so a listener that looks at the query sees it closed. The
    // listeners are told to clear their values before FreeList destroys the columns, and
    // ClearBindVariables then marks the statement unprepared, as its columns are gone.
    Active = false;
    NotifyStateChanged();
    StopResultSet();
    ClearColumnBuffers();
    NotifyClearValues();
    FreeList(FColumns);
    SetWorkStatus(wsClose);
    ClearBindVariables();
}

void TGuptaQueryZakl::ClearColumnBuffers() {
    for (auto& column : FColumns) {
        column->ClearBuffer();
        column->FetchedLength = 0;
    }
    // Under a position lock NotifyLinks is false, so an insert in progress keeps its status while
    // the cursor is moved.
    if (NotifyLinks && WorkStatus == wsInsert)
        SetWorkStatus(wsReadOnly);
}

int TGuptaQueryZakl::FetchRaw() { return bridge::gfSqlFetch(GetCursor()); }

// RowNo is the number of the current row from 1 and at the same time the zero-based position of
// the next one. It grows only when a row came, with bridge answer 0 or 2. The buffers are cleared
// beforehand, so the old row's values are gone even at the end of the data.
std::uint8_t TGuptaQueryZakl::Fetch() {
    if (!Active)
        throw EQueryError(20072);
    ClearColumnBuffers();
    const int answer = FetchRaw();
    if (answer == 1)
        return fsEndOfData;
    if (answer == 3)
        return fsStatus3;
    if (answer != 0 && answer != 2)
        return fsOther;
    if (HasLongColumns)
        ReadLongColumns();
    ++RowNo;
    if (NotifyLinks)
        NotifyRowFetched();
    return answer == 2 ? fsRowStatus2 : fsRow;
}

std::uint8_t TGuptaQueryZakl::FetchPrior() {
    if (!Active || !AllowBackward)
        throw EQueryError(20095);
    ClearColumnBuffers();
    const int answer = bridge::gfSqlFetchBk(GetCursor());
    if (answer == 1) {
        RowNo = 0;
        return fsEndOfData;
    }
    if (answer == 3)
        return fsStatus3;
    if (answer != 0 && answer != 2)
        return fsOther;
    if (HasLongColumns)
        ReadLongColumns();
    if (NotifyLinks)
        NotifyRowFetched();
    --RowNo;
    return answer == 2 ? fsRowStatus2 : fsRow;
}

// With RowNo 5 the current row has position 4, so the one before is at 5 - 2 = 3; FetchRow(3)
// moves there and the fetch makes RowNo 4. On row 1 this gives -1, and fsNoPrior is returned with
// the current row untouched.
std::uint8_t TGuptaQueryZakl::Prior() {
    if (!ResultSetInForce && !StepsBackByRowNumber()) {
        if (!AllowBackward)
            throw EQueryError(20098);
        return FetchPrior();
    }
    const int n = RowNo - 2;
    if (n < 0)
        return fsNoPrior;
    return FetchRow(n);
}

void TGuptaQueryZakl::SetRowPosition(int Row) {
    if (!ResultSetInForce)
        throw EQueryError(20057);
    bridge::gfMovePrtResultSet(GetCursor(), Row);
    RowNo = Row;
}

int TGuptaQueryZakl::RowCount() {
    if (!ResultSetInForce)
        throw EQueryError(20096);
    if (RowCountCache < 0)
        RowCountCache = bridge::gfGetResultSetRowCount(GetCursor());
    return RowCountCache;
}

// Counts a large result in steps; true means that RowCountCache holds the total. With RowNo 20,
// nothing counted ahead and Rows 100 the cursor is moved to 120, the next call tries 220, and so
// on until a move fails. Rows below 1 count as 1.
bool TGuptaQueryZakl::CountRowsAhead(int Rows) {
    if (!ResultSetInForce)
        throw EQueryError(20096);
    if (RowCountCache >= 0)
        return true;
    const TQueryCursor cursor = GetCursor();
    const std::int32_t target = std::max(RowsCountedAhead, RowNo) + std::max(Rows, 1);
    bool pastTheEnd = false;
    try {
        // The bridge reads the rows up to the one it is moved to.
        bridge::gfMovePrtResultSet(cursor, target);
        RowsCountedAhead = target;
    } catch (const ESqlError&) {
        // No row there: fewer than a step are left, and the count reads
        // them (or raises what really failed).
        pastTheEnd = true;
    }
    if (pastTheEnd) {
        RowCountCache = bridge::gfGetResultSetRowCount(cursor);
        return true;
    }
    // The next fetch gives the row it would have given.
    bridge::gfMovePrtResultSet(cursor, RowNo);
    return false;
}

// Row is a zero-based position. The cached count answers first, then the rows already reached, and
// only then a trial move. RowsCountedAhead starts at 0, which proves nothing about row 0, so it
// counts only above 0; otherwise an unread empty result would claim a first row.
bool TGuptaQueryZakl::HasRow(int Row) {
    if (!ResultSetInForce)
        throw EQueryError(20096);
    if (Row < 0)
        return false;
    if (RowCountCache >= 0)
        return Row < RowCountCache;
    // The rows before the next one have been read, and so have the rows
    // up to the one a step of the count reached.
    if (Row < RowNo || (Row <= RowsCountedAhead && RowsCountedAhead > 0))
        return true;
    const TQueryCursor cursor = GetCursor();
    try {
        bridge::gfMovePrtResultSet(cursor, Row);
    } catch (const ESqlError&) {
        // Past the last row: the count reads the few left (or raises what
        // really failed).
        return Row < RowCount();
    }
    RowsCountedAhead = Row;
    bridge::gfMovePrtResultSet(cursor, RowNo);
    return true;
}

int TGuptaQueryZakl::NumberOfRow() { return bridge::gfNumberOfRow(GetCursor()); }

// The move is skipped when the cursor already stands before Row, so FetchNext works without a
// result set. Any other target needs one, or SetRowPosition raises 20057.
std::uint8_t TGuptaQueryZakl::FetchRow(int Row) {
    if (Row != RowNo)
        SetRowPosition(Row);
    return Fetch();
}

std::uint8_t TGuptaQueryZakl::First() { return FetchRow(0); }

std::uint8_t TGuptaQueryZakl::Last() {
    const int count = RowCount();
    // An empty result has no last row to stand on.
    if (count <= 0)
        return fsEndOfData;
    return FetchRow(count - 1);
}

std::uint8_t TGuptaQueryZakl::FetchNext() { return FetchRow(RowNo); }

// Reads the current row anew, row 5 through position 4, with the row notice held back by the lock.
// LockPosition(true) then fetches the same row once more and turns NotifyLinks on only afterwards,
// so no RowFetched notice comes from this method.
std::uint8_t TGuptaQueryZakl::RefetchCurrentRow() {
    int row = 0;
    LockPosition(false, row);
    std::uint8_t result = fsOther;
    try {
        result = row >= 1 ? FetchRow(row - 1) : static_cast<std::uint8_t>(fsEndOfData);
    } catch (...) {
        ReleasePositionLock();
        throw;
    }
    LockPosition(true, row);
    return result;
}

// Locks nest through LockDepth. Taking one stores RowNo in Row and silences the row notices of the
// fetches. Restoring row 7 moves to position 6 and fetches, which makes RowNo 7 again. From depth
// 2 the first restore leaves NotifyLinks false and only the second sets it.
void TGuptaQueryZakl::LockPosition(bool Restore, int& Row) {
    if (!Active)
        throw EQueryError(20120);
    if (Restore) {
        if (LockDepth <= 0)
            throw EQueryError(20119);
        --LockDepth;
    } else {
        ++LockDepth;
        Row = RowNo;
    }
    // HasRow(0) keeps an empty result from being moved; it raises 20096 when no result set is in
    // force.
    if (Restore && Row >= 0 && HasRow(0)) {
        if (Row >= 1) {
            SetRowPosition(Row - 1);
            Fetch();
        } else {
            // No row was current: the next fetch gives the first row again.
            SetRowPosition(0);
        }
    }
    if (!(Restore && LockDepth > 0))
        NotifyLinks = Restore;
}

// Gives up one level without moving the cursor, for a query that is closed or whose row could not
// be read.
void TGuptaQueryZakl::ReleasePositionLock() {
    if (LockDepth > 0)
        --LockDepth;
    if (LockDepth == 0)
        NotifyLinks = true;
}

// A long value of 70000 bytes is read in pieces of 32000, 32000 and 6000, each written behind the
// last. A piece that brings nothing ends the loop too, so it cannot run forever. gfEndLong ends
// each value before the next one is started.
void TGuptaQueryZakl::ReadLongColumns() {
    for (int i = 0; i < ColumnCount(); ++i) {
        TGuptaColumn& column = *FColumns[static_cast<std::size_t>(i)];
        if (column.DataType != dtLongVarChar)
            continue;
        int size = 0;
        PrepareLongBuffer(column, i, size);
        if (size == 0)
            continue;
        int offset = 0;
        while (true) {
            const int piece = size - offset <= kLongPiece ? size - offset : kLongPiece;
            const int got = ReadLongPiece(i + 1, column.Buffer() + offset, piece);
            offset += got;
            if (got <= 0 || offset >= size)
                break;
        }
        bridge::gfEndLong(GetCursor());
    }
}

int TGuptaQueryZakl::ReadLongPiece(int ColumnNo, char* Buffer, int Length) {
    return bridge::gfReadLong(GetCursor(), ColumnNo, Buffer, Length);
}

bool TGuptaQueryZakl::PrepareLongBuffer(TGuptaColumn& Column, int Index, int& Size) {
    Size = 0;
    Column.AllocateBuffer(0, 20579, 20580);
    Size = bridge::gfGetLongSize(GetCursor(), Index + 1);
    Column.DataLength = Size;
    if (Size >= 1)
        Column.AllocateBuffer(Size, 20579, 20580);
    return true;
}

void TGuptaQueryZakl::Commit() {
    SetActive(true);
    bridge::gfSqlCommit(GetCursor());
}

void TGuptaQueryZakl::CommitDatabase() { bridge::gfSqlCommit(GetDatabase().GetCursor()); }

void TGuptaQueryZakl::Rollback() {
    SetActive(true);
    bridge::gfRollBack(GetCursor());
}

void RollbackQuietly(TGuptaQueryZakl& Query) {
    try {
        Query.Rollback();
    } catch (const std::exception&) {
        // The error being handled is the one the caller reports.
    }
}

TGuptaColumn* TGuptaQueryZakl::FindField(const std::string& AName) {
    for (auto& column : FColumns)
        if (SameText(column->Name, AName))
            return column.get();
    return nullptr;
}

TGuptaColumn& TGuptaQueryZakl::FieldByName(const std::string& AName) {
    if (TGuptaColumn* column = FindField(AName))
        return *column;
    throw EQueryError(20012, "ERROR FieldByName! \"" + AName + "\"\r\nQuery name: \"" + Name() + "\"\r\nSql: " + Sql);
}

TGuptaColumn& TGuptaQueryZakl::FieldValue(const std::string& AName) { return FieldByName(AName); }

// A handler in OnGetValueRowId replaces the lookup altogether; without one, a result with no ROWID
// column leaves Value empty.
void TGuptaQueryZakl::GetRowId(std::string& Value) {
    Value.clear();
    if (OnGetValueRowId) {
        OnGetValueRowId(this, Value);
        return;
    }
    if (TGuptaColumn* column = FindField("ROWID"))
        Value = column->GetAsString();
}

TQueryCursor TGuptaQueryZakl::ConnectedDatabaseCursor() {
    TKelDatabase& db = GetDatabase();
    db.SetConnect(true);
    if (!db.GetConnect())
        throw EQueryError(20022);
    return db.GetCursor();
}

// Runs on the database's cursor, so the query's own cursor and prepared statement are not used.
void TGuptaQueryZakl::ExecSql(const std::string& Text) {
    const TQueryCursor cursor = ConnectedDatabaseCursor();
    bridge::gfSqlPrepare(cursor, Text);
    PreparedSql = Text;
    bridge::gfSqlExecute(cursor);
    if (AutoCommit)
        bridge::gfSqlCommit(cursor);
}

// Uses a connection of its own, closed again on both paths, and answers whether a first row came
// with bridge answer 0. AutoCommit is not consulted.
bool TGuptaQueryZakl::ExecDirect(const std::string& Text) {
    TKelDatabase& db = GetDatabase();
    const std::string name = ConnectName(db.GetSqlDatabase(), db.GetIP(), db.GetDbDir());
    TQueryCursor cursor = 0;
    bridge::gfSqlConnect(cursor, name, db.GetUserName(), db.GetPassword());
    TColumnList columns;
    const bool hadLongColumns = HasLongColumns;
    bool found = false;
    try {
        bridge::gfSqlPrepare(cursor, Text);
        PreparedSql = Text;
        if ((bridge::gfGetCommandType(cursor) & 0xFF) == 1)
            DescribeColumns(cursor, columns);
        HasLongColumns = hadLongColumns;
        bridge::gfSqlExecute(cursor);
        found = bridge::gfSqlFetch(cursor) == 0;
    } catch (...) {
        HasLongColumns = hadLongColumns;
        try {
            bridge::gfSqlDisConnect(cursor);
        } catch (...) {
            // The statement's own error is the one to report.
        }
        throw;
    }
    // The cursor goes first, so that the bridge never holds the freed buffers.
    bridge::gfSqlDisConnect(cursor);
    columns.clear();
    return found;
}

// For table T and the list "a,b" this gives INSERT INTO T(a,b) VALUES ( :1,:2) because each item
// adds a numbered variable and a comma, and the last comma is turned into the closing bracket.
std::string TGuptaQueryZakl::CopyInsertSql(const std::string& TableName, const std::string& SelectList) {
    std::string text = "INSERT INTO " + TableName + "(" + SelectList + ")" + " VALUES ( ";
    const int count = ListItemCount(',', SelectList);
    for (int i = 1; i <= count; ++i)
        text += ":" + IntToStr(i) + ",";
    if (!text.empty() && text.back() == ',')
        text.back() = ')';
    else
        text += ")";
    return text;
}

// The target columns are taken from the statement's own select list; for "*" the statement is
// prepared just to learn their names. The answer is false when no select clause is found.
bool TGuptaQueryZakl::CopyToTable(const std::string& TableName) {
    std::string list;
    if (!ExtractSqlClause(Sql, list, sckSelect, false))
        return false;
    if (Trim(list) == "*") {
        Prepare();
        list.clear();
        for (int i = 0; i < ColumnCount(); ++i) {
            if (i > 0)
                list += ",";
            list += Columns(i)->Name;
        }
    }
    SetActive(true);
    const TQueryCursor dbCursor = ConnectedDatabaseCursor();
    bridge::gfCopyTable(GetCursor(), dbCursor, Sql, CopyInsertSql(TableName, list));
    if (AutoCommit)
        Commit();
    // After a select of * the statement is prepared but no result is open; SetOpen still frees its
    // columns and variables.
    SetOpen(false);
    return true;
}

void TGuptaQueryZakl::CancelQuery() {
    SetOpen(false);
    if (OnProcessCanceled)
        OnProcessCanceled(this);
}

// Links

void TGuptaQueryZakl::ForEachLink(const std::function<void(TQueryLinkRec&)>& call) {
    // The copy lets a listener add or remove links during the round. The shared flag outlives the
    // query, so the loop can stop when a listener has freed it.
    const std::vector<TQueryLinkRec*> links = Links;
    const std::shared_ptr<bool> alive = FAlive;
    for (TQueryLinkRec* link : links) {
        if (!*alive)
            return;
        // A listener may unregister another one meanwhile.
        if (std::find(Links.begin(), Links.end(), link) == Links.end())
            continue;
        call(*link);
    }
}

// There is no check for duplicates: a link added twice is called twice, and RemoveLink takes off
// one entry at a time.
void TGuptaQueryZakl::AddLink(TQueryLinkRec* Link) {
    if (Link)
        Links.push_back(Link);
}

void TGuptaQueryZakl::RemoveLink(TQueryLinkRec* Link) {
    auto it = std::find(Links.begin(), Links.end(), Link);
    if (it != Links.end())
        Links.erase(it);
}

// NotifyLinks is tested in Fetch and FetchPrior, not here, so a direct call reaches the listeners
// even under a position lock.
void TGuptaQueryZakl::NotifyRowFetched() {
    ForEachLink([](TQueryLinkRec& l) {
        if (l.RowFetched)
            l.RowFetched();
    });
}

void TGuptaQueryZakl::NotifyColumnsDescribed() {
    ForEachLink([](TQueryLinkRec& l) {
        if (l.ColumnsDescribed)
            l.ColumnsDescribed();
    });
}

void TGuptaQueryZakl::NotifyStateChanged() {
    ForEachLink([](TQueryLinkRec& l) {
        if (l.StateChanged)
            l.StateChanged();
    });
}

void TGuptaQueryZakl::NotifyClearValues() {
    ForEachLink([](TQueryLinkRec& l) {
        if (l.ClearValues)
            l.ClearValues();
    });
}

void TGuptaQueryZakl::NotifyRowRefreshed(int Row) {
    ForEachLink([Row](TQueryLinkRec& l) {
        if (l.RowRefreshed)
            l.RowRefreshed(Row);
    });
}

void TGuptaQueryZakl::NotifyRowAdded() {
    ForEachLink([](TQueryLinkRec& l) {
        if (l.RowAdded)
            l.RowAdded();
    });
}
