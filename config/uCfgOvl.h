#pragma once
// TConfigOvl, the configuration value store and base of the configuration
// object TConfig.
//
// Every access is one selection (Param, ParamEx or ParamFor), which returns
// the object, followed by exactly one typed accessor on that selection:
//   Config()->Param(&IDG197, 0, "", -1, "", "").GetAsString()
// Values live in CFDX, CFDXGRID and CFLONGDX under IDG, the 40-character scope
// key RP and DF; what is read once stays cached for the object's life.
//
// Values of descriptors marked Secret (login names and passwords) are stored
// in the form other workstations read, and never logged or shown: errors name
// the parameter number only.

#include "Classes.h"  // TComponent
#include "DateTime.h"
#include "uCfgCol.h"
#include "uCfgDef.h"
#include "uCfgOvl_select.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TConfig;
class TGuptaQuery;
class TqrWrk;

// Where the accessor under way reads and writes.
enum TCfgTableMode : std::uint8_t { cfgModeCFDX = 0, cfgModeCFDXGRID = 1, cfgModeCFLONGDX = 2 };

// One cached value of a parameter, found again by key, number and column.
struct TCfgCacheEntry {
    std::string Key;     // RP the entry is found under
    std::string Owned;   // the value's bytes, when the entry holds its own
    std::string_view Default;  // a compiled default text, referred to, not copied
    bool HasOwned = false;
    std::unique_ptr<TCfgColumnRec> Record;  // the value of a grid column, handed out by reference
    std::string Column;  // JMCO, at most 32 characters
    int Number = 0;      // CSCF: layout or long-text number
    // The descriptor whose compiled default the entry holds; such an entry
    // serves that descriptor alone, since one parameter may have two
    // descriptors with defaults of their own. None for a stored row.
    PIDG DefaultOf = nullptr;

    // The value as text: up to its first zero byte, as a zero-terminated buffer reads.
    std::string Text() const;
    void SetOwned(std::string Bytes);
};

class TConfigOvl : public TComponent {
public:
    explicit TConfigOvl(TComponent* AOwner);
    ~TConfigOvl() override;

    // Selections. RA, RS, TPDK and UN are empty in Param; ParamFor takes the
    // workstation, user and company (-1, -1 and 0 ask for the current ones).
    TConfigOvl& Param(PIDG Desc, int IDM, const std::string& DE, int RR, const std::string& RD,
                      const std::string& OP);
    TConfigOvl& ParamEx(PIDG Desc, int IDM, const std::string& DE, int RR, const std::string& RD,
                        const std::string& OP, const std::string& RA, const std::string& RS, const std::string& TPDK,
                        const std::string& UN);
    TConfigOvl& ParamFor(PIDG Desc, int WS, int UZ, int SB, int IDM, const std::string& DE, int RR,
                         const std::string& RD, const std::string& OP, const std::string& RA, const std::string& RS,
                         const std::string& TPDK, const std::string& UN);
    // Selects as ParamEx does and gives the key a following accessor would use.
    void KeyFor(PIDG Desc, int IDM, const std::string& DE, int RR, const std::string& RD, const std::string& OP,
                const std::string& RA, const std::string& RS, const std::string& TPDK, const std::string& UN,
                std::string& Key);
    // The key of the current selection, built again from it.
    void BuildScopeKey(std::string& Key);
    const TCfgSelection& Selection() const { return FSelection; }

    // Typed reading; each checks the descriptor's data type first (20034).
    bool GetAsBoolean();
    double GetAsFloat();
    TDateTime GetAsDate();
    int GetAsInteger();
    std::string GetAsString();
    std::string GetLongText(int N);
    // The record belongs to the cache; the caller reads it in place.
    TCfgColumnRec& GetColumnRecord(const std::string& Name, int N);

    // Typed writing under the lock row of CFLOCK. The cache takes the value
    // only once the database has accepted it; a failed write is rolled back,
    // which also releases the lock row. A value equal to the one the
    // selection reads (a stored row, the default row or the descriptor's
    // compiled default) writes no row; a stored text that does not read as
    // the writer's type is written over.
    void SetAsBoolean(bool V);
    void SetAsFloat(double V);
    void SetAsDate(TDateTime V);
    void SetAsInteger(int V);
    void SetAsString(const std::string& S);
    void SetLongText(int N, const std::string& S);
    void SetColumnRecord(const std::string& Name, int N, TCfgColumnRec& Rec);

    // The batch of a grid layout save: Lock, the column writes, then Commit,
    // or Rollback on a failure.
    void Lock();
    void Commit();
    void Rollback();

    // The compiled default of a grid column for the module selected last.
    virtual TCfgColumnRec& GetDefaultColumn(PIDG Descriptor, const std::string& ColumnName);

protected:
    void Select(PIDG Desc, int IDM, int WS, int UZ, int SB, const std::string& DE, int RR, const std::string& RD,
                const std::string& OP, const std::string& RA, const std::string& RS, const std::string& TPDK,
                const std::string& UN, bool DefaultRow);
    void CheckQualifiers();
    std::string GetScopePattern();
    // The value of the selection in the mode set, or nullptr.
    TCfgCacheEntry* FindValue();
    TGuptaQuery& ConfigOvlQuery();
    void WriteValue(const std::string& Text);
    // Frees the configuration query ahead of the database object it is bound to.
    void ReleaseQueries();
    void StoreValue(const void* Data, int Length);

private:
    // The work context: this object when it is the configuration object.
    TConfig& Context();
    void CheckDataType(std::uint8_t DataType);
    // Makes sure the configuration query's cursor is open (20028).
    TGuptaQuery& ConnectedQuery();
    std::vector<std::unique_ptr<TCfgCacheEntry>>& CacheOf(std::uint32_t IDG);
    TCfgCacheEntry* FindCacheEntry();
    TCfgCacheEntry* Lookup(bool DF);
    bool LoadValue(TCfgCacheEntry& Entry);
    void LoadDefault(TCfgCacheEntry& Entry);
    TCfgCacheEntry* LoadGridLayout();
    TCfgCacheEntry* AddGridDefault(const std::string& Column);
    void UpdateCache(const void* Data, int Length);
    // The value the selection reads as text; empty when it reads none.
    std::string ReadText();
    void RunStore(const void* Data, int Length);
    void BindValues(TGuptaQuery& Query, const void* Data, int Length);

    TCfgSelection FSelection;
    TCfgTableMode FTableMode = cfgModeCFDX;
    int FNumber = 0;
    std::string FColumnName;
    bool FDF = false;

    // Per IDG, the cached values of the parameter.
    std::vector<std::vector<std::unique_ptr<TCfgCacheEntry>>> FValueCache;
    // Grid entries dropped from the cache after a write; a caller may still
    // hold the record it was handed, so they live as long as the object.
    std::vector<std::unique_ptr<TCfgCacheEntry>> FRetired;
    // Per TP, the scope pattern once read (empty: not read); never refreshed.
    std::vector<std::string> FPatternCache;

    std::unique_ptr<TGuptaQuery> FQueryConfigOvl;  // "QueryConfigOvl", on first use
    std::unique_ptr<TqrWrk> FWork;                 // its query in result-set mode
};
