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
#include <optional>
#include <string>
#include <vector>

class TGuptaQuery;
class TqrWrk;

// Where the accessor under way reads and writes.
enum TCfgTableMode : std::uint8_t { cfgModeCFDX = 0, cfgModeCFDXGRID = 1, cfgModeCFLONGDX = 2 };

// One cached value of a parameter, found again by key, number and column.
struct TCfgCacheEntry {
    std::string Key;                     // RP the entry is found under
    std::optional<std::string> Value;    // the value's text; none: nothing stored
    std::unique_ptr<TCfgColumnRec> Record;  // the value of a grid column, handed out by reference
    std::string Column;                  // JMCO, at most 32 characters
    int Number = 0;                      // CSCF: layout or long-text number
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

    // Typed reading; each checks the descriptor's data type first (20034).
    bool GetAsBoolean();
    double GetAsFloat();
    TDateTime GetAsDate();
    int GetAsInteger();
    std::string GetAsString();
    std::string GetLongText(int N);
    // The record belongs to the cache; the caller reads it in place.
    TCfgColumnRec& GetColumnRecord(const std::string& Name, int N);

    // Typed writing under the lock row of CFLOCK; the cache takes the value
    // only once the database has accepted it.
    void SetAsBoolean(bool V);
    void SetAsFloat(double V);
    void SetAsDate(TDateTime V);
    void SetAsInteger(int V);
    void SetAsString(const std::string& S);
    void SetLongText(int N, const std::string& S);
    void SetColumnRecord(const std::string& Name, int N, TCfgColumnRec& Rec);

    // The compiled default of a grid column for the module selected last.
    virtual TCfgColumnRec& GetDefaultColumn(PIDG Descriptor, const std::string& ColumnName) {
        return SelectDefaultColumn(Descriptor, FSelection.IDM, ColumnName);
    }

protected:
    void Select(PIDG Desc, int IDM, int WS, int UZ, int SB, const std::string& DE, int RR, const std::string& RD,
                const std::string& OP, const std::string& RA, const std::string& RS, const std::string& TPDK,
                const std::string& UN, bool DefaultRow);
    void CheckQualifiers();
    std::string GetScopePattern();
    // The value of the selection in the mode set, or nullptr.
    const std::string* FindValue();
    TGuptaQuery& ConfigOvlQuery();

private:
    TCfgSelection FSelection;
    TCfgTableMode FTableMode = cfgModeCFDX;
    int FNumber = 0;
    std::string FColumnName;
    bool FDF = false;

    // Per IDG, the cached values of the parameter.
    std::vector<std::vector<std::unique_ptr<TCfgCacheEntry>>> FValueCache;
    // Per TP, the scope pattern once read; never refreshed.
    std::vector<std::optional<std::string>> FPatternCache;

    std::unique_ptr<TGuptaQuery> FQueryConfigOvl;  // "QueryConfigOvl", on first use
    std::unique_ptr<TqrWrk> FWork;                 // its query in result-set mode
};
