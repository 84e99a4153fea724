#pragma once
// The value-check cache: each code list a value check needs is read once
// into an in-memory query and searched there. And the fixed tables of the
// tables and columns that refer to the codes the engine renames, merges or
// deletes.

#include "Classes.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TGuptaQuery;
class TKelDatabase;
class TQueryMemOnly;
class TGuptaColumn;

class TTstFK : public TObject {
public:
    TTstFK();
    ~TTstFK() override;
    TTstFK(const TTstFK&) = delete;
    TTstFK& operator=(const TTstFK&) = delete;

    // Makes the list of a code current, reading it when needed; EKel 21484
    // for a code the cache cannot read.
    void Select(const std::string& Code, const std::string& RA, int Company);
    bool Contains(const std::string& Value);
    // Drops every cached list whose key contains the code.
    void Forget(const std::string& Code);
    // How many lists were read from the database so far.
    int ReadCount() const { return FReadCount; }
    int CachedCount() const { return static_cast<int>(FLists.size()); }

private:
    struct TCached {
        std::string Key;
        std::unique_ptr<TQueryMemOnly> List;
    };
    void Load(const std::string& Code, const std::string& Key, int Company, const std::string& RA);

    std::unique_ptr<TKelDatabase> FDatabase;
    std::unique_ptr<TGuptaQuery> FQuery;
    TQueryMemOnly* FLastList = nullptr;
    TGuptaColumn* FKeyColumn = nullptr;
    std::vector<TCached> FLists;
    TQueryMemOnly* FCurrentList = nullptr;
    std::string FCurrentKey;
    int FReadCount = 0;
};

// The process-wide cache, created on first use by a check.
TTstFK& TstFKCache();
// The cache when it exists, else nullptr.
TTstFK* TstFKCacheOrNull();
// Frees the cache; the program's end does it.
void FreeTstFKCache();

// The checks; an empty value passes each without reading anything.
bool CheckATBO(const std::string& Value);
bool CheckRAExists(int Company, const std::string& Value);
bool CheckKDMJExists(const std::string& Value);
bool CheckADExists(int Company, const std::string& RA, const std::string& Value);

// A referring table and column; for addresses also the series column.
struct TCodeReference {
    std::string_view Table;
    std::string_view Column;
    std::string_view SeriesColumn{};
};

extern const std::vector<std::string_view> SeriesDeleteTables;
extern const std::vector<std::string_view> SeriesDocumentTables;
extern const std::vector<std::string_view> SeriesCopyTables;
extern const std::vector<TCodeReference> AddressReferences;
extern const std::vector<TCodeReference> AddressSeriesReferences;
extern const std::vector<TCodeReference> UnitReferences;
extern const std::vector<TCodeReference> CurrencyReferences;
extern const std::vector<TCodeReference> StockAccountReferences;
extern const std::vector<TCodeReference> MailAccountReferences;
