// The row store of the in-memory query: record layout, appending rows and
// the set-aside rows of the local filter.

#include "cMOQuery.h"

#include "Conversions.h"
#include "DateTime.h"
#include "FormatSettings.h"
#include "KelErrors.h"
#include "SqlLiterals.h"
#include "uBridge.h"
#include "uDbKind.h"

#include <cstring>
#include <new>

namespace {

bool OnFirebird() { return GetDbKind() == dbkFirebird; }

// Puts a zero before a single digit: 7 gives "07", 12 stays "12".
std::string TwoDigits(int n) {
    const std::string text = IntToStr(n);
    return text.size() < 2 ? "0" + text : text;
}

// A date as the engine delivers it into a date cell.
std::string EngineDateText(TDateTime date) {
    int year = 0, month = 0, day = 0;
    DecodeDate(date, year, month, day);
    std::string y = IntToStr(year);
    while (y.size() < 4)
        y = "0" + y;
    // 5 March 2024 becomes "05.03.2024" on Firebird when the date separator is a dot, and
    // "2024-03-05" on the other kinds.
    if (OnFirebird()) {
        const std::string sep(1, FormatSettings.DateSeparator);
        return TwoDigits(day) + sep + TwoDigits(month) + sep + y;
    }
    return y + "-" + TwoDigits(month) + "-" + TwoDigits(day);
}

// A time or date-time as the bridge keeps it in a cell: the bridge's internal
// value on the SQLBase kinds; on Firebird the text that its fetch delivers,
// which the columns read as text.
std::string EngineTimeValue(TDateTime value, bool withDate) {
    if (OnFirebird())
        return FormatDateTime(withDate ? "dd.mm.yyyy hh:nn:ss" : "hh:nn:ss", value);
    const std::string text = FormatDateTime(withDate ? "dd.mm.yyyy-hh:nn:ss" : "hh:nn:ss", value);
    // Must describe the text above position by position; minutes are "nn" to FormatDateTime but
    // "mi" in the picture.
    const std::string picture = withDate ? "dd.mm.yyyy-hh:mi:ss" : "hh:mi:ss";
    char internal[64] = {};
    std::int32_t length = 0;
    const int answer = gfsqlxpd(internal, length, text.c_str(), picture, static_cast<std::uint16_t>(picture.size()));
    if (answer != 0)
        throw EConvertError("'" + text + "' is not a valid time");
    // Taken by the length the bridge reports and not up to a zero byte, since the internal value
    // is binary.
    return std::string(internal, static_cast<std::size_t>(length < 0 ? 0 : length));
}

}  // namespace

// Removes the row being appended unless the append went through.
class TAppendGuard {
public:
    // Notes how many long texts there were, so that those stored for a row that fails can be cut
    // off again.
    TAppendGuard(TMemResultSet& store) : FStore(store), FLongTexts(store.LongTexts.size()) {}
    ~TAppendGuard() {
        if (FDone || !FAdded)
            return;
        // Takes back the last visible row and the last record, so just one row may be added under
        // a guard and nothing else appended during its life.
        FStore.VisibleRows.SetCount(FStore.VisibleRows.Count() - 1);
        FStore.Page.DropLastRecord();
        FStore.LongTexts.resize(FLongTexts);
    }
    TAppendGuard(const TAppendGuard&) = delete;
    TAppendGuard& operator=(const TAppendGuard&) = delete;
    // Returns the position in VisibleRows, not the record number, because the store's cell methods
    // expect a position.
    int Add() {
        int record = 0;
        FStore.AddRecord(record);
        FAdded = true;
        return FStore.VisibleRows.Count() - 1;
    }
    void Done() { FDone = true; }

private:
    TMemResultSet& FStore;
    std::size_t FLongTexts;
    bool FAdded = false;
    bool FDone = false;
};

TMemResultSet::TMemResultSet(TQueryMemOnly* AQuery) : Query(AQuery) {}

TMemResultSet::~TMemResultSet() {
    try {
        Clear();
    } catch (...) {
        // The page file goes with the page object anyway.
    }
}

// Places the fields one after another without gaps and returns the record size: sizes 10, 4 and 8
// give the offsets 0, 10, 14 and a total of 22.
int TMemResultSet::LayoutColumns() {
    const int count = Query->ColumnCount();
    // At least 255 entries, those past the last column being zero.
    const std::size_t entries = count > 255 ? static_cast<std::size_t>(count) : 255;
    Page.FieldOffsets.assign(entries, 0);
    Page.FieldSizes.assign(entries, 0);
    FTypes.clear();
    int total = 0;
    for (int i = 0; i < count; ++i) {
        const TGuptaColumn& column = *Query->Columns(i);
        int size = 0;
        switch (column.DataType) {
        case dtString:
        case dtSmallint:
        case dtInteger:
        case dtFloat:
        case dtDecimal:
        case dtDate:
        case dtTime:
        case dtDateTime: size = column.BufferSize; break;
        // The record carries just a reference of fixed size; the text itself is kept in LongTexts.
        case dtLongVarChar: size = static_cast<int>(sizeof(TLongTextRef)); break;
        default: throw EKel(20504);
        }
        Page.FieldSizes[static_cast<std::size_t>(i)] = size;
        Page.FieldOffsets[static_cast<std::size_t>(i)] = total;
        // The size of FTypes is from here on the column count that the cell checks and the append
        // loops go by.
        FTypes.push_back(column.DataType);
        total += size;
    }
    return total;
}

void TMemResultSet::LayoutAndInitialize() { Page.Initialize(LayoutColumns()); }

void TMemResultSet::Clear() {
    // Also empties FilteredRows, so no set-aside record number outlives the pages it refers to.
    Unfilter();
    VisibleRows.Clear();
    Page.Clear();
    LongTexts.clear();
}

char* TMemResultSet::AddRecord(int& RecordNo) {
    RecordNo = RecordsHeld();
    char* p = Page.NewRecord();
    if (!p)
        throw EKel(20508);
    // The entry is the record's number, which can differ from its position: with three records
    // held and one filtered out, the new record 3 stands at visible position 2.
    VisibleRows.Add() = Page.RecordCount - 1;
    return p;
}

// Row is a visible position. The address may lie in the page's swap buffer, so use it before
// touching a row on another page.
char* TMemResultSet::CellAddress(int Row, int Column, int& Size) {
    if (Row < 0 || Row >= RecordsHeld())
        throw EKel(20507);
    if (Column < 0 || static_cast<std::size_t>(Column) >= FTypes.size())
        throw EListError("List index out of bounds (" + IntToStr(Column) + ")");
    char* record = Page.RecordAddress(Row);
    if (!record)
        throw EKel(20508, "RecIndex error " + IntToStr(Row));
    Size = Page.FieldSizes[static_cast<std::size_t>(Column)];
    return record + Page.FieldOffsets[static_cast<std::size_t>(Column)];
}

// While the page is read-only the cell may be a copy in a shared buffer: it holds until the next
// read, and writing to it would not reach the record.
char* TMemResultSet::ReadCell(int Row, int Column, int& Size) {
    if (!Page.ReadOnly)
        return CellAddress(Row, Column, Size);
    if (Row < 0 || Row >= RecordsHeld())
        throw EKel(20507);
    if (Column < 0 || static_cast<std::size_t>(Column) >= FTypes.size())
        throw EListError("List index out of bounds (" + IntToStr(Column) + ")");
    return Page.FieldAddress(Column, Row, Size);
}

void TMemResultSet::CheckFieldLength(int Length, int Size, int Column) {
    if (Size >= Length)
        return;
    throw EKel(20510, "Field: " + Query->Columns(Column)->Name + ",\n\rDélka bufferu: " + IntToStr(Size) +
                          "\n\rDélka dat: " + IntToStr(Length) + "\n\r" + Query->Sql);
}

void TMemResultSet::StoreField(const char* Data, int Length, int Column, int Row) {
    int size = 0;
    char* cell = CellAddress(Row, Column, size);
    // A long text cell gets a reference of just its own size, so the length check is for the other
    // types.
    if (ColumnType(Column) != dtLongVarChar)
        CheckFieldLength(Length, size, Column);
    // The whole cell is cleared, or the tail of a longer earlier value would be read as part of a
    // shorter new one.
    std::memset(cell, 0, static_cast<std::size_t>(size));
    if (Length > 0)
        std::memcpy(cell, Data, static_cast<std::size_t>(Length < size ? Length : size));
}

// Appends the text to LongTexts and stores its index and length in the cell; the third text gets
// index 2. An empty text takes no entry and is known by its length of 0.
void TMemResultSet::StoreLongText(const char* Data, int Length, int Column, int Row) {
    TLongTextRef ref;
    ref.Length = Length;
    if (Length >= 1) {
        try {
            LongTexts.emplace_back(Data, static_cast<std::size_t>(Length));
        } catch (const std::bad_alloc&) {
            throw EKel(20592);
        }
        ref.Index = static_cast<std::int32_t>(LongTexts.size()) - 1;
    }
    StoreField(reinterpret_cast<const char*>(&ref), static_cast<int>(sizeof ref), Column, Row);
}

// An empty reference or an index outside the list gives an empty string, not an error.
std::string TMemResultSet::LongText(const TLongTextRef& Ref) const {
    if (Ref.Length == 0 || Ref.Index < 0 || static_cast<std::size_t>(Ref.Index) >= LongTexts.size())
        return std::string();
    return LongTexts[static_cast<std::size_t>(Ref.Index)];
}

// Adds a row of neutral values: empty texts, "0" in the number columns and day zero in the date
// columns. If a cell fails, the guard removes the row again.
void TMemResultSet::AppendEmptyRecord() {
    TAppendGuard guard(*this);
    const int row = guard.Add();
    for (int i = 0; i < static_cast<int>(FTypes.size()); ++i) {
        switch (ColumnType(i)) {
        case dtString: StoreField("", 0, i, row); break;
        case dtSmallint:
        case dtInteger:
        case dtFloat:
        case dtDecimal: StoreField("0", 1, i, row); break;
        case dtDate: {
            // Written in the engine's own form, so the cell reads like a fetched date.
            const std::string zero = EngineDateText(0);
            StoreField(zero.data(), static_cast<int>(zero.size()), i, row);
            break;
        }
        case dtLongVarChar: StoreLongText(nullptr, 0, i, row); break;
        default: StoreField("", 0, i, row); break;  // times: zero bytes
        }
    }
    guard.Done();
}

void TMemResultSet::AppendFromQueryRow(TGuptaQueryZakl& Source) {
    TAppendGuard guard(*this);
    const int row = guard.Add();
    // Columns are matched by position, so Source must have them in the same order and number as
    // the layout.
    for (int i = 0; i < static_cast<int>(FTypes.size()); ++i) {
        TGuptaColumn& column = *Source.Columns(i);
        const TDataType type = ColumnType(i);
        if (type == dtLongVarChar) {
            StoreLongText(column.DataLength >= 1 ? column.LongData() : nullptr,
                          column.DataLength >= 1 ? column.DataLength : 0, i, row);
            continue;
        }
        if (type == dtString && Query->OnBeforeStoreStrData) {
            // The handler may change the text, even its length, so the new length is checked
            // before the source column's buffer is touched.
            std::string text = column.BufferText();
            Query->OnBeforeStoreStrData(Query, column.Name, text);
            CheckFieldLength(static_cast<int>(text.size()), Page.FieldSizes[static_cast<std::size_t>(i)], i);
            char* buffer = column.EnsureBufferSize(static_cast<int>(text.size()));
            // The changed text also goes back into the source column, so that column and stored
            // cell agree. The byte past BufferSize is cleared too and ends a text that fills the
            // buffer.
            std::memset(buffer, 0, static_cast<std::size_t>(column.BufferSize) + 1);
            std::memcpy(buffer, text.data(), text.size());
            column.FetchedLength = static_cast<std::int32_t>(text.size());
            StoreField(text.data(), static_cast<int>(text.size()), i, row);
            continue;
        }
        StoreField(column.Buffer(), column.DataLength, i, row);
    }
    guard.Done();
}

void TMemResultSet::AppendValues(const std::vector<Variant>& Values) {
    const int count = static_cast<int>(FTypes.size());
    // Checked before the guard adds a row. Surplus values are ignored.
    if (static_cast<int>(Values.size()) < count)
        throw EKel(20509);
    TAppendGuard guard(*this);
    const int row = guard.Add();
    for (int i = 0; i < count; ++i) {
        const Variant& value = Values[static_cast<std::size_t>(i)];
        const TDataType type = ColumnType(i);
        int size = 0;
        CellAddress(row, i, size);
        std::string text;
        switch (type) {
        case dtString:
            // Booleans are stored as the letters "A" and "N".
            text = value.VarType() == Variant::varBoolean ? (value.AsBoolean() ? "A" : "N") : value.AsString();
            // A fixed upper limit; StoreField then checks the text against the column's own size.
            CheckFieldLength(static_cast<int>(text.size()), 256, i);
            break;
        case dtSmallint:
        case dtInteger:
            try {
                text = IntToStr(value.AsInteger());
            } catch (const std::exception& e) {
                throw EKel(20285, "Field -integer: " + Query->Columns(i)->Name + ",\n\rChyba konverze dat.", e);
            }
            break;
        case dtFloat:
        case dtDecimal:
        case dtDate:
        case dtTime:
        case dtDateTime:
            try {
                if (type == dtFloat || type == dtDecimal) {
                    text = FloatToSqlText(value.AsDouble());
                } else {
                    const TDateTime d = value.AsDate();
                    // A zero date leaves the text empty and so the cell all zeros, unlike
                    // AppendEmptyRecord, which writes day zero out as a text.
                    if (d != 0)
                        text = type == dtDate ? EngineDateText(d) : EngineTimeValue(d, type == dtDateTime);
                }
            } catch (const EKel&) {
                // An EKel passes unchanged; other exceptions are wrapped below under the
                // conversion error's number.
                throw;
            } catch (const std::exception& e) {
                throw EKel(20285, e);
            }
            break;
        case dtLongVarChar:
            StoreLongText(nullptr, 0, i, row);
            continue;
        default: break;
        }
        StoreField(text.data(), static_cast<int>(text.size()), i, row);
    }
    guard.Done();
}

// Moves the record number from the visible rows to the set-aside ones; the record stays in its
// page. Later rows move up by one, so a loop that filters must not step on after a removal, or
// must run from the end. A wrong position raises before anything has changed.
void TMemResultSet::FilterOutRow(int VisiblePosition) {
    const std::int32_t record = VisibleRows.Items(VisiblePosition);
    FilteredRows.Add() = record;
    VisibleRows.Delete(VisiblePosition);
}

// The rows come back at the end, not at their former places: visible 0, 2, 3 with 1 set aside
// becomes 0, 2, 3, 1.
void TMemResultSet::Unfilter() {
    const int n = FilteredRows.Count();
    if (n == 0)
        return;
    const int visible = VisibleRows.Count();
    // Must come before Data() is taken, as growing may move the block, and before SetCount, which
    // would cut the count to the old capacity.
    VisibleRows.Reserve(visible + n);
    std::memcpy(VisibleRows.Data() + visible, FilteredRows.Data(), static_cast<std::size_t>(n) * sizeof(std::int32_t));
    VisibleRows.SetCount(visible + n);
    FilteredRows.Clear();
}
