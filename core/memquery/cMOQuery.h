#pragma once
// The in-memory query: a query whose whole result lives in memory, with its
// own local filter and local sort, and the storage beneath it.
//
// Records are fixed-size byte rows in pages of 100 records, addressed by
// arithmetic; the row order is an index of 32-bit record numbers, so that
// filtering and sorting move index entries and never copy records. Values
// stay in the form in which the bridge delivers them (mostly text).

#include "CQueryZ.h"
#include "Variant.h"
#include "WinFile.h"
#include "cQueryG.h"
#include "uDialogScope.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TGuptaDataSource;

// A growable array of 32-bit integers; it grows by 100 items at a time.
class TIntDymArray {
public:
    TIntDymArray() = default;
    ~TIntDymArray();
    TIntDymArray(const TIntDymArray&) = delete;
    TIntDymArray& operator=(const TIntDymArray&) = delete;

    // Appends an item set to 0 and returns it.
    std::int32_t& Add();
    // EKel 20517 for an index outside 0 to Count - 1.
    std::int32_t& Items(int i);
    void Delete(int i);
    int Count() const { return FCount; }
    int Capacity() const { return FCapacity; }
    void Clear();

    // Unchecked access for the scans of filter and sort.
    std::int32_t* Data() const { return FData; }
    std::int32_t operator[](int i) const { return FData[i]; }
    // Room for n items, still in steps of 100.
    void Reserve(int n);
    // Count within the capacity, for code that fills Data itself.
    void SetCount(int n);

private:
    std::int32_t* FData = nullptr;
    int FCount = 0;
    int FCapacity = 0;
};

// The process-wide table of page-file slots: the first free slot (lowest
// number) is taken and marked used.
int FindFreeTmpSlot();
void ReleaseTmpSlot(int Slot);

// A temporary page file in the TEMP directory, named after its slot
// (A000000.TMP for slot 0). While UseFile is off, which it is unless an
// owner turns it on, no file operation touches the disk.
//
// The file is created exclusively and only ever deleted by the object that
// created it: a name that another process (or a crashed one) holds is left
// alone and a further name is taken (A001000.TMP, A002000.TMP ... for slot 0).
class TmpFile {
public:
    TmpFile();
    virtual ~TmpFile();
    TmpFile(const TmpFile&) = delete;
    TmpFile& operator=(const TmpFile&) = delete;

    void OpenFile();  // EKel 20513 when the file cannot be made or opened
    void CloseFile();
    void DeleteTmpFile();
    // Closed, deleted and made again: the file starts empty.
    void ReopenFile();
    void SeekTo(std::int64_t Offset);             // EKel 20513
    void WriteBlock(const void* Buffer, int N);   // EKel 20513, 20515
    void ReadBlock(void* Buffer, int N);          // EKel 20513, 20514
    bool IsOpen() const { return FOpen; }

    int SlotNo = 0;
    std::string FileName;
    HANDLE Handle = 0;  // -1: the last open failed
    bool UseFile = false;

private:
    void CheckHandle() const;

    bool FOpen = false;
    bool FOwnsFile = false;  // this object made the file that FileName names
};

// The temporary-file name of a slot: the TEMP directory, "A", the instance
// number and the slot number (three digits each) and ".TMP".
std::string MakeTmpFileName(int Slot, int Instance = 0);

// Fixed-size records in pages of 100, held in memory; beyond 100 memory
// pages, and only while UseFile is on, further pages live in the page file.
class TMemoryPage : public TmpFile {
public:
    // RowIndex maps row numbers to record numbers (not owned).
    explicit TMemoryPage(TIntDymArray* ARowIndex);
    ~TMemoryPage() override;

    // Discards every record; EKel 20512 for a record size of 0.
    void Initialize(int ARecordSize);
    void Clear();
    void Done();
    // A new record at the end, all zero bytes; EKel 20501 before Initialize.
    char* NewRecord();
    // Undoes the last NewRecord: its bytes become zero again.
    void DropLastRecord();
    // The record of a row, or nullptr when it lies beyond every page.
    char* RecordAddress(int Row);
    // One field of a row and its size, read in place or from the page file
    // without loading a page (read-only mode only).
    char* FieldAddress(int Column, int Row, int& Size);
    void SetReadOnly(bool Value);
    int MapRow(int Row) const {
        return Row >= 0 && Row < RowIndex->Count() ? (*RowIndex)[Row] : Row;
    }
    int MemoryPageCount() const { return static_cast<int>(Pages.size()); }

    int RecordCount = 0;
    int MaxMemoryPages = 100;
    int RecordsPerPage = 100;
    int PageSize = 0;
    int RecordSize = 0;
    int CurrentFilePage = -1;  // -1: none
    int FilePageCount = 0;
    bool Initialized = false;
    bool ReadOnly = false;
    TIntDymArray* RowIndex;
    // Offsets and sizes of the fields within a record, filled by the owner
    // before Initialize; at least 255 entries.
    std::vector<std::int32_t> FieldOffsets = std::vector<std::int32_t>(255);
    std::vector<std::int32_t> FieldSizes = std::vector<std::int32_t>(255);

private:
    char* RecordOf(int Record);
    void AddPage();
    void AddMemoryPage();
    void AppendFilePage();
    void EnsureFilePage(int Page);
    void WriteBackPage();
    void LoadFilePage(int Page);

    std::vector<std::unique_ptr<char[]>> Pages;
    std::unique_ptr<char[]> SwapBuffer;
    std::unique_ptr<char[]> BlankPage;
    std::array<char, 256> FieldBuffer{};
};

// Read-only mode of a page for the length of a scan; the previous mode
// comes back also when the scan fails.
class TReadOnlyScope {
public:
    explicit TReadOnlyScope(TMemoryPage& APage) : FPage(APage), FWas(APage.ReadOnly) { FPage.SetReadOnly(true); }
    ~TReadOnlyScope() { FPage.SetReadOnly(FWas); }
    TReadOnlyScope(const TReadOnlyScope&) = delete;
    TReadOnlyScope& operator=(const TReadOnlyScope&) = delete;

private:
    TMemoryPage& FPage;
    bool FWas;
};

class TQueryMemOnly;

// A long-text cell: the entry of the row store's long texts, or -1.
struct TLongTextRef {
    std::int32_t Index = -1;
    std::int32_t Length = 0;
};
static_assert(sizeof(TLongTextRef) == 8);

// The row store of the in-memory query: the query's columns as the fields
// of one record, the records in a TMemoryPage, long texts aside, and two
// row indexes, the visible rows in display order and the rows the local
// filter set aside. Every record is in exactly one of the two.
class TMemResultSet {
public:
    explicit TMemResultSet(TQueryMemOnly* AQuery);
    ~TMemResultSet();
    TMemResultSet(const TMemResultSet&) = delete;
    TMemResultSet& operator=(const TMemResultSet&) = delete;

    // Lays the query's columns out as fields; EKel 20504 for a Boolean or
    // binary column.
    void LayoutAndInitialize();
    void Clear();
    // A new record as the last visible row; EKel 20508.
    char* AddRecord(int& RecordNo);
    // EKel 20510 when the data is longer than the field.
    void StoreField(const char* Data, int Length, int Column, int Row);
    // EKel 20507 for a row outside the records held, 20508 without a record.
    char* CellAddress(int Row, int Column, int& Size);

    // One row each; a row whose append fails leaves the store as it was.
    void AppendEmptyRecord();
    void AppendFromQueryRow(TGuptaQueryZakl& Source);
    void AppendValues(const std::vector<Variant>& Values);

    void FilterOutRow(int VisiblePosition);
    // Every set-aside row to the end of the visible rows, in its order.
    void Unfilter();
    bool HasFilteredRows() const { return FilteredRows.Count() > 0; }
    int VisibleRowOrNone(int Row) const { return Row >= 0 && Row < VisibleRows.Count() ? Row : -1; }
    int RecordsHeld() const { return VisibleRows.Count() + FilteredRows.Count(); }

    // The long text that a reference names; empty for none.
    std::string LongText(const TLongTextRef& Ref) const;
    // The cell in place: through FieldAddress while the page is read-only,
    // else through CellAddress.
    char* ReadCell(int Row, int Column, int& Size);
    TDataType ColumnType(int Column) const { return FTypes[static_cast<std::size_t>(Column)]; }

    TQueryMemOnly* Query;
    TIntDymArray VisibleRows;
    TIntDymArray FilteredRows;
    TMemoryPage Page{&VisibleRows};
    std::vector<std::string> LongTexts;

private:
    friend class TAppendGuard;
    int LayoutColumns();
    void CheckFieldLength(int Length, int Size, int Column);
    void StoreLongText(const char* Data, int Length, int Column, int Row);

    std::vector<TDataType> FTypes;  // the column types of the layout
};

using TFiltrOmezProc = std::function<void(int RNo, bool& Vyhovuje)>;
using TGetColumnDescription = std::function<void(int ColumnNo, TDataType& ColDataType, int& ColDataLen,
                                                 std::string& ColName, int& ColNumberPrec, int& ColumnNumberScale)>;
using TGetColumnDescriptionProc = void (*)(int ColumnNo, TDataType& ColDataType, int& ColDataLen,
                                           std::string& ColName, int& ColNumberPrec, int& ColumnNumberScale);

// What LoadRowsFrom reports to: the program's progress meter.
class TLoadMeter {
public:
    virtual ~TLoadMeter() = default;
    virtual void SetBar(int Bar, int Minimum, int Maximum, int Position) = 0;
    // False once the user stopped the work.
    virtual bool StepBar(int Bar, int Delta) = 0;
    virtual bool Stopped() const = 0;
};

// Shows or hides the hourglass while a source query counts its rows; the
// window side of the program fills it at start.
using THourglassProc = void (*)(bool On);
extern THourglassProc MemQueryHourglassHook;

// Resizes the active module window again after the modal filter dialog;
// filled by the application shell at start.
using TAfterFilterDialogProc = void (*)();
extern TAfterFilterDialogProc AfterFilterDialogHook;

class TQueryMemOnly : public TGuptaQuery {
public:
    explicit TQueryMemOnly(TComponent* AOwner);
    ~TQueryMemOnly() override;

    bool IsCompiled() override;
    int FetchRaw() override;
    void ReadLongColumns() override;
    void StopResultSet() override;
    void GetColumnDescription(TQueryCursor ACursor, int ColumnNo, std::uint8_t& Type, std::int32_t& Length,
                              std::string& AName, std::uint16_t& APrecision, std::uint16_t& AScale) override;
    std::uint8_t Execute() override;
    std::uint8_t Fetch() override;
    int RowCount() override;
    bool HasRow(int Row) override;
    void GetSql(std::string& Text) override;
    void SetRowPosition(int Row) override;
    void Prepare() override;
    std::uint8_t FetchRow(int Row) override;
    bool ExecFilterDialog() override;
    bool ExecSortDialog() override;

    // Columns from a statement that is prepared and described, never run;
    // EKel 20527 chained to the failure, with the text.
    void PrepareSql(const std::string& ASql);
    // Count columns from the description handler; EKel 20465 without one.
    void DefineColumns(int Count);
    // Every row of an open source query in result-set mode, with the
    // meter's bar stepped every count / 20 + 1 rows.
    void LoadRowsFrom(TGuptaQueryZakl& Source, TLoadMeter* Meter = nullptr, int Bar = 0);
    void LoadCurrentRowFrom(TGuptaQueryZakl& Source);
    void AppendRow(const std::vector<Variant>& Values);
    void AppendEmptyRow();
    // Text columns to decimal ones only (EKel 20339 for others).
    void SetCellText(int Column, const std::string& Text, int Row);
    void ClearRows();
    // The first visible row whose cell equals the value, -1 when none.
    int FindRow(const Variant& Value, int Column);

    // Cells of visible rows (a row at or beyond the visible count is taken
    // as a record number); columns from 0.
    std::string GetCellText(int Row, int Column);
    double GetCellFloat(int Row, int Column);        // EKel 20526
    int GetCellInteger(int Row, int Column);         // EKel 20528
    TDateTime GetCellDate(int Row, int Column);      // EKel 20528
    TDateTime GetCellDateTime(int Row, int Column);  // EKel 20528, 20531
    std::string GetCellTextByName(int Row, const std::string& ColumnName);
    // The long-text reference of a long-text cell; false for other columns.
    bool LongTextRef(int Row, int Column, TLongTextRef& Ref);

    // Filters the visible rows by sWhere; the query is not Active afterwards.
    void ApplyLocalFilter();
    // Sorts the visible rows by sOrderBy; false when it is empty.
    bool SortByKeyList();
    // Keys are column numbers; "A" ascending, any other letter descending.
    void SortRows(const std::vector<int>& Keys, const std::string& Directions);

    // The current row was refreshed; answers 1.
    int Through2();
    // Rows are set aside by the local filter.
    bool Omezeno() const { return Store->HasFilteredRows(); }
    TMemResultSet& GetStore() { return *Store; }

    TBeforeStoreStrData OnBeforeStoreStrData;
    TFiltrOmezProc OnFiltrOmezProc;
    TGetColumnDescription OnGetColumnDescription;
    TGetColumnDescriptionProc GetColumnDescriptionProc = nullptr;
    bool TestDateNullVal = false;

protected:
    void FilterDialogClosed() override;
    bool StepsBackByRowNumber() const override { return true; }

private:
    friend class TLocalFilter;
    void CheckSourceColumns(TGuptaQueryZakl& Source);
    void LoadRowIntoColumns(int Row);
    void CopyCellToColumn(int Row, int Column, TGuptaColumn& Target);
    void LongTextOfColumn(TGuptaColumn* Column, std::string& Text);
    std::string CellTextOf(const char* Cell, int Size, TDataType Type);
    int KeyOfColumn(const std::string& Name);

    std::unique_ptr<TMemResultSet> Store;
};

// An in-memory query on the program's database object with a data source
// attached; both are owned by Owner and freed with this object.
class TPopMemQuery {
public:
    explicit TPopMemQuery(TComponent* AOwner);
    ~TPopMemQuery();
    TPopMemQuery(const TPopMemQuery&) = delete;
    TPopMemQuery& operator=(const TPopMemQuery&) = delete;

    TComponent* Owner;
    TQueryMemOnly* Query;
    TGuptaDataSource* DataSource;

private:
    std::unique_ptr<TComponent> FWatch;  // forgets the two when Owner frees them first
};
