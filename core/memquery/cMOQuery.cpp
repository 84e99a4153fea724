// The in-memory query: columns from a prepared statement or a description
// handler, rows copied from another query or appended, fetching from memory.

#include "cMOQuery.h"

#include "CGDataS.h"
#include "KelErrors.h"
#include "cKelDb.h"
#include "uAppStart.h"
#include "uDbKind.h"

#include <cstring>

// Keeps a query's rows in a TMemResultSet instead of a server result set. The columns come first,
// from PrepareSql through a prepared statement or from DefineColumns through a handler, and the
// store is then laid out to match them. Rows are copied from an open source query or appended, and
// Execute, Fetch and FetchRow load them from the store into the column buffers. After a successful
// fetch RowNo is one past the loaded row, so code that needs the current row uses RowNo - 1.
// TPopMemQuery joins such a query to a data source and copes with their owner freeing them first.
THourglassProc MemQueryHourglassHook = nullptr;
TAfterFilterDialogProc AfterFilterDialogHook = nullptr;

namespace {

// The bridge's column type codes of the description handler's data types.
bool BridgeTypeOf(TDataType type, std::uint8_t& code) {
    // A type not listed returns false and leaves code as the caller passed it. Strings and
    // Booleans share one code.
    switch (type) {
    case dtString: code = 4; return true;
    case dtSmallint: code = 2; return true;
    case dtInteger: code = 1; return true;
    case dtFloat: code = 3; return true;
    case dtDecimal: code = 7; return true;
    case dtBoolean: code = 4; return true;
    case dtDate: code = 8; return true;
    case dtTime: code = 9; return true;
    case dtLongVarChar: code = 18; return true;
    case dtDateTime: code = 10; return true;
    default: return false;
    }
}

bool IsNumber(TDataType type) {
    return type == dtSmallint || type == dtInteger || type == dtFloat || type == dtDecimal;
}

// The length of a cell's value: its text up to the first zero byte, or for
// the binary time values of the bridge up to the last byte that is not zero.
int ValueLength(const char* cell, int size, TDataType type) {
    // Binary times can hold zero bytes in the middle, so they are measured from the end: the bytes
    // 120, 0, 5, 0, 0 have length 3, where a text scan would stop at 1.
    if (type == dtTime || type == dtDateTime) {
        int n = size;
        while (n > 0 && cell[n - 1] == '\0')
            --n;
        return n;
    }
    // The bound matters for a text that fills its cell, which has no zero byte to stop at.
    return static_cast<int>(strnlen(cell, static_cast<std::size_t>(size)));
}

// The hourglass for the length of a scope.
class THourglass {
public:
    THourglass() {
        if (MemQueryHourglassHook)
            MemQueryHourglassHook(true);
    }
    ~THourglass() {
        if (MemQueryHourglassHook)
            MemQueryHourglassHook(false);
    }
    THourglass(const THourglass&) = delete;
    THourglass& operator=(const THourglass&) = delete;
};

// Clears DescribeOnly however the description ends.
class TDescribeOnlyScope {
public:
    // Keeps a reference, so the flag must outlive the scope. The flag ends as false whatever it
    // was before, so scopes on the same flag must not be nested.
    explicit TDescribeOnlyScope(bool& flag) : FFlag(flag) { FFlag = true; }
    ~TDescribeOnlyScope() { FFlag = false; }
    TDescribeOnlyScope(const TDescribeOnlyScope&) = delete;
    TDescribeOnlyScope& operator=(const TDescribeOnlyScope&) = delete;

private:
    bool& FFlag;
};

}  // namespace

TQueryMemOnly::TQueryMemOnly(TComponent* AOwner)
    : TGuptaQuery(AOwner), Store(std::make_unique<TMemResultSet>(this)) {
    ResultSetMode = true;
}

TQueryMemOnly::~TQueryMemOnly() {
    try {
        // Closed here and not left to the base destructor, because the overrides of this class and
        // the Store are still in place at this point.
        SetOpen(false);
    } catch (...) {
        // Closing touches the bridge only for bind variables; the cursor goes with the base.
    }
}

bool TQueryMemOnly::IsCompiled() { return !NotPrepared; }

// Nothing to read ahead: LoadRowIntoColumns gives each long column a callback that fetches its
// text on demand.
void TQueryMemOnly::ReadLongColumns() {}

void TQueryMemOnly::GetSql(std::string& Text) { Text = Sql; }

// Moves the number alone; the column buffers keep their row until the next fetch.
void TQueryMemOnly::SetRowPosition(int Row) { RowNo = Row; }

// Rows set aside by the local filter are not counted.
int TQueryMemOnly::RowCount() { return Store->VisibleRows.Count(); }

bool TQueryMemOnly::HasRow(int Row) { return Row >= 0 && Row < RowCount(); }

// Closing is the base's, but there is no server result set to release.
void TQueryMemOnly::StopResultSet() {}

void TQueryMemOnly::GetColumnDescription(TQueryCursor ACursor, int ColumnNo, std::uint8_t& Type,
                                         std::int32_t& Length, std::string& AName, std::uint16_t& APrecision,
                                         std::uint16_t& AScale) {
    // The handler answers only while DefineColumns has DescribeOnly set. The columns of a prepared
    // statement are described by the base, even when a handler is assigned.
    if (!DescribeOnly || (!OnGetColumnDescription && !GetColumnDescriptionProc)) {
        TGuptaQuery::GetColumnDescription(ACursor, ColumnNo, Type, Length, AName, APrecision, AScale);
        return;
    }
    TDataType dataType = dtString;
    int length = 0, precision = 0, scale = 0;
    std::string name;
    if (OnGetColumnDescription)
        OnGetColumnDescription(ColumnNo, dataType, length, name, precision, scale);
    else
        GetColumnDescriptionProc(ColumnNo, dataType, length, name, precision, scale);
    BridgeTypeOf(dataType, Type);
    Length = length;
    AName = name;
    // Precision and scale keep their low byte alone, so 300 would become 44.
    APrecision = static_cast<std::uint16_t>(precision & 0xFF);
    AScale = static_cast<std::uint16_t>(scale & 0xFF);
}

std::uint8_t TQueryMemOnly::Execute() {
    // Nothing runs on the server: the rows are here already.
    Active = true;
    // Drops a count remembered from before, as the store may have changed since.
    RowCountCache = -1;
    RowNo = 0;
    // Loads the first row at once. An empty store answers fsEndOfData, yet the query is still
    // Active.
    const std::uint8_t status = Fetch();
    SetWorkStatus(wsReadOnly);
    NotifyStateChanged();
    return status;
}

std::uint8_t TQueryMemOnly::Fetch() {
    // Cleared before the row is looked up, so at the end of the data the columns don't go on
    // showing the previous row.
    ClearColumnBuffers();
    const int answer = FetchRaw();
    if (answer == 1)
        return fsEndOfData;
    // Must come before the notification: LongTextOfColumn looks up RowNo - 1, and a listener that
    // reads a long text would otherwise get the row before.
    ++RowNo;
    if (NotifyLinks)
        NotifyRowFetched();
    return fsRow;
}

int TQueryMemOnly::FetchRaw() {
    const int row = Store->VisibleRowOrNone(RowNo);
    if (row < 0)
        return 1;
    LoadRowIntoColumns(row);
    return 0;
}

std::uint8_t TQueryMemOnly::FetchRow(int Row) {
    // A row out of range leaves RowNo and the buffers untouched. In range, FetchRow(4) loads row 4
    // and leaves RowNo at 5.
    if (Row < 0 || Row >= RowCount())
        return fsEndOfData;
    RowNo = Row;
    return Fetch();
}

void TQueryMemOnly::Prepare() {
    // The order counts: the old records go first, the base then builds the new columns, and the
    // layout needs those columns finished.
    Store->Clear();
    TGuptaQuery::Prepare();
    Store->LayoutAndInitialize();
}

void TQueryMemOnly::LoadRowIntoColumns(int Row) {
    for (int i = 0; i < ColumnCount(); ++i) {
        TGuptaColumn& column = *Columns(i);
        if (column.DataType != dtLongVarChar) {
            CopyCellToColumn(Row, i, column);
            continue;
        }
        // Every kind reads long texts through the column, not only Firebird.
        TLongTextRef ref;
        // The text itself isn't copied here. A reference that isn't filled in keeps its default
        // length of 0.
        LongTextRef(Row, i, ref);
        column.DataLength = ref.Length;
        // The callback finds its row from RowNo when it is called, so it answers for the row
        // current then and not for the one loaded here.
        column.OnLongText = [this](TGuptaColumn* sender, std::string& text) { LongTextOfColumn(sender, text); };
    }
}

void TQueryMemOnly::CopyCellToColumn(int Row, int Column, TGuptaColumn& Target) {
    int size = 0;
    const char* cell = Store->ReadCell(Row, Column, size);
    if (size == 0)
        return;
    if (Target.BufferSize < size)
        Target.EnsureBufferSize(size);
    Target.ClearBuffer();
    const TDataType type = Target.DataType;
    // Still too small after the attempt to grow. Time and long-text values are cut to the buffer
    // below; for other types a cut value would be wrong data, so that is an error.
    if (Target.BufferSize < size && type != dtTime && type != dtLongVarChar && type != dtDateTime)
        throw EKel(20296);
    const int n = size < Target.BufferSize ? size : Target.BufferSize;
    std::memcpy(Target.Buffer(), cell, static_cast<std::size_t>(n));
    Target.Buffer()[n] = '\0';
    Target.FetchedLength = ValueLength(cell, n, type);
}

void TQueryMemOnly::LongTextOfColumn(TGuptaColumn* Column, std::string& Text) {
    Text.clear();
    const int column = IndexOfColumn(Column);
    const int row = RowNo - 1;
    // A column of another query or a position before the first fetch gives an empty text. The
    // upper bound is all records held, not just the visible ones.
    if (column < 0 || row < 0 || row >= Store->RecordsHeld())
        return;
    TLongTextRef ref;
    if (LongTextRef(row, column, ref))
        Text = Store->LongText(ref);
}

void TQueryMemOnly::PrepareSql(const std::string& ASql) {
    SetOpen(false);
    SetSQL(ASql);
    try {
        Prepare();
    } catch (const std::exception& e) {
        // Wraps failures of Prepare alone, adding the statement's text; errors from closing or
        // from SetSQL pass through as they are.
        throw EKel(20527, ASql, e);
    }
}

void TQueryMemOnly::DefineColumns(int Count) {
    SetOpen(false);
    TDescribeOnlyScope describing(DescribeOnly);
    Store->Clear();
    ClearBindVariables();
    FreeList(FColumns);
    if (Active)
        SetOpen(false);
    RowCountCache = -1;
    if (!OnGetColumnDescription && !GetColumnDescriptionProc)
        throw EKel(20465);
    // Column numbers run from 1 here and in the handler, while Columns(i) counts from 0.
    for (int i = 1; i <= Count; ++i)
        AddColumn(0, i, std::string(), FColumns);
    Store->LayoutAndInitialize();
    NotifyColumnsDescribed();
}

void TQueryMemOnly::CheckSourceColumns(TGuptaQueryZakl& Source) {
    if (!Source.Active)
        throw EKel(20298);
    if (Source.ColumnCount() != ColumnCount())
        throw EKel(20299);
    for (int i = 0; i < ColumnCount(); ++i) {
        const TDataType mine = Columns(i)->DataType;
        const TDataType theirs = Source.Columns(i)->DataType;
        bool matches = true;
        // Columns are compared by position and type, not by name. Strings and long texts need the
        // same type, any number type accepts any other, and a date needs a date; the remaining
        // types are not checked.
        if (mine == dtString || mine == dtLongVarChar)
            matches = theirs == mine;
        else if (IsNumber(mine))
            matches = IsNumber(theirs);
        else if (mine == dtDate)
            matches = theirs == dtDate;
        if (!matches)
            throw EKel(20300);
    }
}

void TQueryMemOnly::LoadRowsFrom(TGuptaQueryZakl& Source, TLoadMeter* Meter, int Bar) {
    CheckSourceColumns(Source);
    int count = 0;
    {
        // The inner block ends the hourglass as soon as the count is known, also when counting
        // throws.
        THourglass hourglass;
        count = Source.RowCount();
    }
    if (count == 0)
        return;
    const bool metered = Meter && Bar > 0;
    if (metered)
        Meter->SetBar(Bar, 0, count + 1, 0);
    // Gives about twenty steps: 200 rows make a step of 11, so 18 steps reach 198. Below 20 rows
    // the step is 1.
    const int step = count / 20 + 1;
    int sinceStep = 0;
    for (std::uint8_t s = Source.First(); s == fsRow || s == fsRowStatus2; s = Source.FetchNext()) {
        Store->AppendFromQueryRow(Source);
        if (++sinceStep < step)
            continue;
        sinceStep = 0;
        // Without a meter, pending messages are handled at each step so that the windows stay
        // responsive during a long load.
        if (!Meter) {
            if (ProcessMessagesHook)
                ProcessMessagesHook();
            continue;
        }
        Meter->StepBar(Bar, step);
        // Asked once per step, not per row. The rows copied up to then stay in the store.
        if (Meter->Stopped())
            break;
    }
    if (metered) {
        Meter->StepBar(Bar, 1);
        Meter->SetBar(Bar, 0, Source.RowCount(), 0);
    }
}

void TQueryMemOnly::LoadCurrentRowFrom(TGuptaQueryZakl& Source) {
    CheckSourceColumns(Source);
    Store->AppendFromQueryRow(Source);
}

void TQueryMemOnly::AppendRow(const std::vector<Variant>& Values) { Store->AppendValues(Values); }

void TQueryMemOnly::AppendEmptyRow() { Store->AppendEmptyRecord(); }

void TQueryMemOnly::SetCellText(int Column, const std::string& Text, int Row) {
    const TDataType type = Store->ColumnType(Column);
    // Relies on the order of the TDataType values: all that come after dtDecimal are refused.
    if (type > dtDecimal)
        throw EKel(20339);
    // The text ends at its first zero byte, even if the string goes on after it.
    const std::size_t length = strnlen(Text.c_str(), Text.size());
    Store->StoreField(Text.data(), static_cast<int>(length), Column, Row);
}

void TQueryMemOnly::ClearRows() { Store->Clear(); }

int TQueryMemOnly::Through2() {
    // RowNo is already one past the current row, and the notification takes the row itself.
    NotifyRowRefreshed(RowNo - 1);
    return 1;
}

// TPopMemQuery

namespace {

// Forgets the pair's objects when their owner frees them first.
class TPairWatch : public TComponent {
public:
    // Holds references to the owner's pointers and not copies, so clearing them here clears the
    // members of TPopMemQuery.
    TPairWatch(TQueryMemOnly*& query, TGuptaDataSource*& dataSource)
        : TComponent(nullptr), FQuery(query), FDataSource(dataSource) {}

protected:
    void Notification(TComponent* component, TOperation operation) override {
        TComponent::Notification(component, operation);
        if (operation != opRemove)
            return;
        if (component == FQuery)
            FQuery = nullptr;
        if (component == FDataSource)
            FDataSource = nullptr;
    }

private:
    TQueryMemOnly*& FQuery;
    TGuptaDataSource*& FDataSource;
};

}  // namespace

TPopMemQuery::TPopMemQuery(TComponent* AOwner) : Owner(AOwner), Query(nullptr), DataSource(nullptr) {
    // Bound to the two members before they are filled, so the watch can be registered with each
    // object as soon as it exists.
    FWatch = std::make_unique<TPairWatch>(Query, DataSource);
    Query = Create<TQueryMemOnly>(AOwner);
    Query->FreeNotification(FWatch.get());
    Query->SetDatabase(&AppStart().GetDatabase());
    DataSource = Create<TGuptaDataSource>(AOwner);
    DataSource->FreeNotification(FWatch.get());
    DataSource->SetQuery(Query);
}

TPopMemQuery::~TPopMemQuery() {
    // The data source goes first because it refers to the query. A pointer the watch has already
    // cleared is null and is skipped, which prevents a second free. FWatch is a member and
    // outlives this body, so it can still receive the notices of these two frees.
    FreeAndNil(DataSource);
    FreeAndNil(Query);
}
