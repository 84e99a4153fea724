#pragma once
// TMemQuery keeps a copy of every row it has fetched in result-set mode, so
// that returning to a row already seen needs no server round trip. Changes
// drop the copies they make stale.

#include "cQueryG.h"

#include <cstdint>
#include <memory>
#include <vector>

// One stored value: the column buffer's bytes and its fetched length.
class TMemField {
public:
    // EKel 20572 when the memory is not obtained.
    TMemField(const char* AData, std::int32_t AFetchedLength, std::int32_t ALength);

    std::unique_ptr<char[]> Data;
    std::int32_t Length = 0;
    std::int32_t FetchedLength = 0;
};

class TMemRecord {
public:
    int Count() const { return static_cast<int>(Fields.size()); }
    TMemField& Field(int i) { return *Fields[static_cast<std::size_t>(i)]; }
    // Text columns keep their fetched length, others Size bytes.
    void AddField(const char* AData, std::int32_t Size, const TGuptaColumn& Column);
    void Clear() { Fields.clear(); }

    std::vector<std::unique_ptr<TMemField>> Fields;
};

class TMemTable {
public:
    int IndexOf(int Row) const;
    TMemRecord* Record(int Row) const;
    void Delete(int Row);
    void Clear() { Records.clear(); }

    std::vector<std::unique_ptr<TMemRecord>> Records;
};

class TMemQuery : public TGuptaQuery {
public:
    explicit TMemQuery(TComponent* AOwner);

    int FetchRaw() override;
    bool PostUpdate() override;
    void DeleteCurrentRow() override;
    std::uint8_t Execute() override;
    void SetRowPosition(int Row) override;
    bool PostRow(TWorkStatus Status) override;
    void Prepare() override;
    std::uint8_t FetchRow(int Row) override;
    void ReadLongColumns() override;

    // False empties the store; switching it on re-reads the current row.
    void SetRecordsMemStored(bool Value);
    bool MemoryPath() const { return ResultSetMode && RecordsMemStored; }

    TMemTable Table;
    bool RecordsMemStored = false;
    std::int32_t LastFetchedRow = -2;
    TBeforeStoreStrData OnBeforeStoreStrData;

private:
    void DropStoredCurrentRow();
    void StoreRow(int Row);
    void RestoreRow(TMemRecord& Record);

    bool FRestored = false;   // the last FetchRaw came from memory
    int FStoredRow = -1;      // the row stored by the last server fetch
};
