/*
 * Puts a row store between the query's fetches and the server. FetchRaw restores the row at RowNo
 * from Table if a copy is there, and otherwise fetches it from the server and stores it;
 * ReadLongColumns then completes the stored copy with the long values. FRestored and FStoredRow
 * carry the outcome of FetchRaw to ReadLongColumns, so that order matters. LastFetchedRow tells
 * whether the server cursor already stands before the wanted row, and -2 means that this is not
 * known.
 */
#include "cMQuery.h"

#include "CzText.h"
#include "KelErrors.h"
#include "uMemory.h"

#include <cstring>

// TMemField

TMemField::TMemField(const char* AData, std::int32_t AFetchedLength, std::int32_t ALength)
    : Length(ALength < 0 ? 0 : ALength), FetchedLength(AFetchedLength) {
    // The extra zeroed byte keeps the data terminated, and gives even a field of length 0 or less
    // a valid one-byte buffer.
    Data = AllocZeroed(static_cast<std::size_t>(Length) + 1, 20572, 20572);
    if (AData && Length > 0)
        std::memcpy(Data.get(), AData, static_cast<std::size_t>(Length));
}

// TMemRecord

void TMemRecord::AddField(const char* AData, std::int32_t Size, const TGuptaColumn& Column) {
    const std::int32_t length = Column.DataType == dtString ? Column.FetchedLength : Size;
    Fields.push_back(std::make_unique<TMemField>(AData, Column.FetchedLength, length));
}

// TMemTable

int TMemTable::IndexOf(int Row) const {
    // A row counts as stored only when its slot exists and is filled; -1 covers both other cases.
    if (Row < 0 || Row >= static_cast<int>(Records.size()) || !Records[static_cast<std::size_t>(Row)])
        return -1;
    return Row;
}

TMemRecord* TMemTable::Record(int Row) const {
    return IndexOf(Row) < 0 ? nullptr : Records[static_cast<std::size_t>(Row)].get();
}

// Empties the slot without erasing it, so the other copies keep their row numbers.
void TMemTable::Delete(int Row) {
    if (IndexOf(Row) >= 0)
        Records[static_cast<std::size_t>(Row)].reset();
}

// TMemQuery

TMemQuery::TMemQuery(TComponent* AOwner) : TGuptaQuery(AOwner) {}

// The clearing comes before the comparison, so passing false empties the table even when storing
// is already off.
void TMemQuery::SetRecordsMemStored(bool Value) {
    if (!Value)
        Table.Clear();
    if (Value == RecordsMemStored)
        return;
    // Set before the re-read, which thereby runs under the new mode.
    RecordsMemStored = Value;
    if (ResultSetMode && Active && RowCount() > 0)
        RefetchCurrentRow();
}

void TMemQuery::RestoreRow(TMemRecord& Record) {
    const int count = ColumnCount() < Record.Count() ? ColumnCount() : Record.Count();
    for (int i = 0; i < count; ++i) {
        TGuptaColumn& column = *Columns(i);
        TMemField& field = Record.Field(i);
        if (column.DataType == dtLongVarChar) {
            column.AllocateBuffer(field.Length, 20572, 20572);
            column.DataLength = field.Length;
        } else {
            column.EnsureBufferSize(field.Length);
        }
        if (field.Length > 0)
            std::memcpy(column.Buffer(), field.Data.get(), static_cast<std::size_t>(field.Length));
        if (column.Buffer())
            column.Buffer()[field.Length] = '\0';
        column.FetchedLength = field.FetchedLength;
    }
}

void TMemQuery::StoreRow(int Row) {
    if (Row < 0)
        throw EKel(20236);
    auto record = std::make_unique<TMemRecord>();
    for (int i = 0; i < ColumnCount(); ++i) {
        TGuptaColumn& column = *Columns(i);
        if (column.DataType == dtString && OnBeforeStoreStrData) {
            std::string text = column.BufferText();
            // The handler may change the text. The result goes back into the column buffer with
            // its new length, so the current row and the stored copy agree, and AddField below
            // copies exactly that length.
            OnBeforeStoreStrData(this, column.Name, text);
            char* buffer = column.EnsureBufferSize(static_cast<int>(text.size()));
            StrToBuffer(buffer, text);
            column.FetchedLength = static_cast<std::int32_t>(text.size());
        }
        record->AddField(column.Buffer(), column.BufferSize, column);
    }
    Table.Records[static_cast<std::size_t>(Row)] = std::move(record);
}

int TMemQuery::FetchRaw() {
    FRestored = false;
    FStoredRow = -1;
    if (!MemoryPath())
        return TGuptaQuery::FetchRaw();
    const int r = RowNo;
    const int count = RowCount();
    if (r >= count)
        return 1;
    // The table grows to the full row count at once: for row 3 of 50 an empty table gets 50 empty
    // slots. StoreRow relies on the slot being there.
    if (static_cast<int>(Table.Records.size()) < r + 1)
        Table.Records.resize(static_cast<std::size_t>(count));
    int idx = Table.IndexOf(r);
    // FetchThrough forces a server fetch, which then stores a fresh copy.
    if (FetchThrough && idx >= 0) {
        Table.Delete(r);
        idx = -1;
    }
    if (idx >= 0) {
        RestoreRow(*Table.Record(r));
        // A restore does not move the server cursor, so the next server fetch has to position
        // explicitly.
        LastFetchedRow = -2;
        FRestored = true;
        return 0;
    }
    // Positioning is skipped only for a sequential fetch from row 2 on: after row 4, row 5 needs
    // none, while row 7 does. With LastFetchedRow at -2 the test cannot hold, as -1 is never 2 or
    // more.
    if (!(r >= 2 && r == LastFetchedRow + 1))
        TGuptaQuery::SetRowPosition(r);
    LastFetchedRow = r;
    const int answer = TGuptaQuery::FetchRaw();
    if (answer == 0 || answer == 2) {
        StoreRow(r);
        FStoredRow = r;
    }
    return answer;
}

void TMemQuery::ReadLongColumns() {
    // A row from memory brought its long values along.
    if (FRestored)
        return;
    TGuptaQuery::ReadLongColumns();
    TMemRecord* record = FStoredRow >= 0 ? Table.Record(FStoredRow) : nullptr;
    if (!record)
        return;
    // StoreRow ran before the long values were read, so these fields are replaced with the
    // DataLength bytes now in the buffer.
    for (int i = 0; i < ColumnCount() && i < record->Count(); ++i) {
        TGuptaColumn& column = *Columns(i);
        if (column.DataType == dtLongVarChar)
            record->Fields[static_cast<std::size_t>(i)] =
                std::make_unique<TMemField>(column.Buffer(), column.FetchedLength, column.DataLength);
    }
}

// The current row is taken to be the one before RowNo: RowNo 5 drops row 4, and RowNo 0 is clamped
// to row 0.
void TMemQuery::DropStoredCurrentRow() { Table.Delete(RowNo - 1 < 0 ? 0 : RowNo - 1); }

bool TMemQuery::PostUpdate() {
    if (MemoryPath()) {
        DropStoredCurrentRow();
        // Storing is switched off so that the re-read comes from the server; this also empties the
        // whole table, not just the current row.
        SetRecordsMemStored(false);
        RefetchCurrentRow();
        SetRecordsMemStored(true);
    }
    return TGuptaQuery::PostUpdate();
}

void TMemQuery::DeleteCurrentRow() {
    if (MemoryPath())
        DropStoredCurrentRow();
    TGuptaQuery::DeleteCurrentRow();
}

std::uint8_t TMemQuery::Execute() {
    if (RecordsMemStored)
        Table.Clear();
    LastFetchedRow = -2;
    return TGuptaQuery::Execute();
}

// With the store in use only the number is noted; FetchRaw moves the server cursor later, if the
// row is not in memory.
void TMemQuery::SetRowPosition(int Row) {
    if (MemoryPath()) {
        RowNo = Row;
        return;
    }
    TGuptaQuery::SetRowPosition(Row);
}

bool TMemQuery::PostRow(TWorkStatus Status) {
    LastFetchedRow = -2;
    return TGuptaQuery::PostRow(Status);
}

void TMemQuery::Prepare() {
    TGuptaQuery::Prepare();
    if (RecordsMemStored)
        Table.Clear();
    LastFetchedRow = -2;
}

std::uint8_t TMemQuery::FetchRow(int Row) {
    if (!MemoryPath())
        return TGuptaQuery::FetchRow(Row);
    // The end is checked before RowNo changes: with 10 rows, row 10 gives fsEndOfData and leaves
    // the position alone.
    if (Row >= RowCount())
        return fsEndOfData;
    RowNo = Row;
    return Fetch();
}
