#pragma once
// TConfig, the one configuration object of the process: the value store plus
// the work context (database name, workstation, company, user, work date,
// accounting year, series, time constants), reached through Config().
//
// The global functions below fetch the object with Config() and forward;
// InitConfigHooks fills the procedure variables of uCfgHooks with them, so
// that code beneath the store reaches it without depending on it.

#include "DateTime.h"
#include "cConfigScreen.h"
#include "uCfgDef.h"
#include "uCfgOvl.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TCtecka;
class TFPch;
class TGuptaQuery;
class TKelDatabase;

// Window message sent to the main form when the work date changed.
inline constexpr unsigned WM_WORKDATECHANGED = 1200;  // WM_USER + 176

class TConfig : public TConfigOvl {
public:
    // EKel 20351 when a configuration object was created before in this
    // process, also after it was freed.
    explicit TConfig(TComponent* AOwner);
    ~TConfig() override;

    // Work context.
    void GetDatabaseName(std::string& Name);
    std::string GetWorkstationName();
    // IDWS of this workstation; registered in SEWS under the lock row on
    // first use, so two workstations never share a number.
    int GetWorkstationId();
    int GetCompanyId();  // ESbNotSet 20085 while none is chosen
    void SetCompanyId(int Value);
    int GetCompanyVariant();  // ESbNotSet 20342 unless company and variant are set
    void GetUser(int& Id, std::string& Name);  // EConfigError 20087 while nobody is signed in
    // The user number the selections key by; 0 while nobody is signed in.
    int UserNumber() const { return FUserId; }
    TDateTime GetWorkDate();
    void SetWorkDate(TDateTime Value);
    void PhysicalTableName(const std::string& TableName, int Year, std::string& Result);
    TDateTime GetServerDateTime();
    double GetTimeConstant(int Id, TDateTime Date);
    bool HasTimeConstantValue(int Id, int Value, TDateTime Date);
    TGuptaQuery& ConfigQuery();
    TKelDatabase& ConfigDatabase();

    // Nothing in this system signs a user in or sets the company variant;
    // a host program (and the tests) may.
    void SetUser(int Id, const std::string& Name);
    void SetCompanyVariant(int Value);

    // Change notices: the open module windows first, then the record for
    // the other programs: the change file when it is active, else table
    // PCH; the kind's payload record is reset afterwards.
    void NotifyChange(TParamChanged Kind);
    // The change file's register, made on first use.
    TFPch& GetChangeFile();
    // Records a notice in table PCH, only while RecordChangesInTable is on
    // and no transaction is open; EKel 24314 for an unknown kind.
    void RecordChangeInTable(TParamChanged Kind);
    // Toggles the lock row of a company table; the caller's transaction
    // holds it until it ends.
    void ToggleTableLock(const std::string& TableName, int Year);
    // The system records notices in the change file only; nothing in it
    // switches the table on (a host program may).
    bool RecordChangesInTable = false;

    // The screen registry: runs the configuration screen of the group IDM
    // with the qualifiers and the opener's change callback, through
    // ShowConfigScreenProc; nothing while that is empty.
    void ShowConfigScreen(int IDM, const std::string& DE, int RR, const std::string& RD, const std::string& OP,
                          const std::string& RA, const std::string& RS, const std::string& TPDK,
                          const std::string& UN, const TConfigScreenChanged& OnValueStored);

    // The bar-code reader: its codes go to the active window through the
    // module windows' hook.
    void DispatchBarcode(const std::string& Text);
    // The reader's scope provider: supplies none of the qualifiers.
    void DefaultReaderScope(int& IDM, std::string& DE, int& RR, std::string& RD, std::string& OP, std::string& RA,
                            std::string& RS, std::string& TPDK, std::string& UN);
    std::unique_ptr<TCtecka> Reader;

    // Accounting year, installation code, series and payroll dates.
    int GetAccountingYear();
    void GetInstallationCode(std::string& Code);
    void GetAddressSeries(std::string& Code);
    void GetStockSeries(std::string& Code);
    // The companion names of the current series, read by module windows.
    const std::string& AddressSeriesName() const { return FAddressSeriesName; }
    const std::string& PayrollAddressSeriesName() const { return FPayrollAddressSeriesName; }
    const std::string& StockSeriesName() const { return FStockSeriesName; }
    TDateTime GetPayrollMonth();
    TDateTime GetDMMZZA();
    TDateTime GetDMMZUZ();
    TDateTime GetDMMZPO();
    void NextComponentName(std::string& Name);

protected:
    int RegisterWorkstation(const std::string& Name);
    void ResolveSeries(const std::string& Table, PIDG Desc, std::string& Code, std::string& Name,
                       int DefaultNameText);

private:
    struct TTimeConstant {
        TDateTime ValidFrom;
        double Value;
    };
    struct TTimeConstantRow {
        int Id;
        TDateTime ValidFrom;
        int Value;
    };

    int MapTimeConstantId(int Id);
    TDateTime CompanyDate(const char* Column);
    bool ReadSeriesTable(const std::string& Table, const std::string& Physical, std::string& Code,
                         std::string& Name);
    void InsertDefaultSeries(const std::string& Table, const std::string& Physical, const std::string& Code,
                             const std::string& Name, bool& Inserted);

    TDateTime FWorkDate = 0;  // 0: not set yet
    int FWorkstationId = -1;  // -1: not looked up yet
    std::unique_ptr<TGuptaQuery> FQuery;  // "Query_uConfig", on first use
    TDateTime FPayrollMonth = 0;
    std::string FAddressSeriesName, FPayrollAddressSeriesName, FStockSeriesName;
    std::unique_ptr<TKelDatabase> FDatabase;  // "DB_uConfig", on first use
    std::string FAddressSeries, FPayrollAddressSeries;
    int FAccountingYear = -1;
    std::string FStockSeries;
    int FCompanyId = 0;        // 0: none chosen
    int FCompanyVariant = -1;  // set by nothing in this system
    std::string FUserName;
    std::vector<std::vector<TTimeConstant>> FTimeConstantCache;  // per id, newest first
    std::vector<TTimeConstantRow> FTimeConstantTable;
    int FNameCounter = 0;
    std::unique_ptr<TFPch> FChangeFile;
    std::unique_ptr<TGuptaQuery> FChangeQuery;
    std::unique_ptr<TGuptaQuery> FLockQuery;
    int FUserId = 0;                     // 0: nobody signed in
};

// The configuration object, created on first use with the application as
// owner; EKel 20351 once it has been freed.
TConfig* Config();
// The configuration object when one exists, else nullptr; creates nothing.
TConfig* ConfigOrNull();

// For test programs: forgets that a configuration object was made, so that
// the next Config() makes a new one. Nothing in the system calls it.
void ForgetConfigCreation();

// Fills the procedure variables of uCfgHooks and the database-name source of
// the start context.
void InitConfigHooks();
// The store's part of the program's start, before the first window:
// InitConfigHooks. Called by the program's start, never by a static initializer.
void InitializeConfig();
// Frees the configuration object at the end of the program; the procedure
// variables stay as they are.
void FinalizeConfig();

// Filled by the module windows' unit at the program's start: tells every
// open module window of a change notice (the screen's forms in order, their
// count taken once). Empty while the program has no module windows.
using TConfigChangedProc = void (*)(TParamChanged Kind);
extern TConfigChangedProc ConfigChangedHook;

// Further listeners of this process's change notices, told after the module
// windows (the rights check forgets its grants on them); added by the
// program's start, never twice.
void AddChangeListener(TConfigChangedProc Listener);
void RemoveChangeListener(TConfigChangedProc Listener);

// Filled by the module windows' unit at the program's start: hands a code
// of the bar-code reader to the screen's active form when that is a module
// window or the hidden code-list form. Empty while the program has none.
using TBarcodeReadProc = void (*)(const std::string& Text);
extern TBarcodeReadProc BarcodeReadHook;

// Watches the notices: the kind and its payload record as it was recorded,
// before the reset. For tests; nothing in the programs sets it.
using TChangeNoticeWatch = std::function<void(TParamChanged Kind, const std::string& Payload)>;
extern TChangeNoticeWatch ChangeNoticeWatch;

// Forwarding functions.
void PhysicalTableName(const std::string& TableName, int Year, std::string& Result);
TDateTime WorkDate();
int AccountingYear();
TDateTime PayrollMonth();
void StockSeries(std::string& Code);
TDateTime SbDateDMMZZA();
TDateTime SbDateDMMZUZ();
TDateTime SbDateDMMZPO();
int CompanyId();
int WorkstationId();
int UserId();
void CurrentUser(int& Id);
void NextComponentName(std::string& Name);
void NotifyChange(TParamChanged Kind);
void NotifyChangeProc(TParamChanged Kind);
bool HasTimeConstantValue(int Id, int Value, TDateTime Date);
double TimeConstant(int Id, TDateTime Date);
void ToggleTableLock(const std::string& TableName, int Year);
void InstallationCode(std::string& Code);

// Typed access: a selection with Param (or ParamFor), then one accessor.
int CfgGetInteger(PIDG Desc, int IDM, const std::string& DE, int RR, const std::string& RD, const std::string& OP);
bool CfgGetBoolean(PIDG Desc, int IDM, const std::string& DE, int RR, const std::string& RD, const std::string& OP);
std::string CfgGetString(PIDG Desc, int IDM, const std::string& DE, int RR, const std::string& RD,
                         const std::string& OP);
std::string CfgGetLongText(PIDG Desc, int IDM, const std::string& DE, int RR, const std::string& RD,
                           const std::string& OP, int N);
TDateTime CfgGetDate(PIDG Desc, int IDM, const std::string& DE, int RR, const std::string& RD,
                     const std::string& OP);
void CfgSetInteger(PIDG Desc, int IDM, const std::string& DE, int RR, const std::string& RD, const std::string& OP,
                   int Value);
void CfgSetBoolean(PIDG Desc, int IDM, const std::string& DE, int RR, const std::string& RD, const std::string& OP,
                   bool Value);
void CfgSetString(PIDG Desc, int IDM, const std::string& DE, int RR, const std::string& RD, const std::string& OP,
                  const std::string& Value);
void CfgSetLongText(PIDG Desc, int IDM, const std::string& DE, int RR, const std::string& RD, const std::string& OP,
                    int N, const std::string& Text);
void CfgSetDate(PIDG Desc, int IDM, const std::string& DE, int RR, const std::string& RD, const std::string& OP,
                TDateTime Value);

int CfgGetIntegerFor(PIDG Desc, int WS, int UZ, int SB, int IDM, const std::string& DE, int RR,
                     const std::string& RD, const std::string& OP, const std::string& RA, const std::string& RS,
                     const std::string& TPDK, const std::string& UN);
bool CfgGetBooleanFor(PIDG Desc, int WS, int UZ, int SB, int IDM, const std::string& DE, int RR,
                      const std::string& RD, const std::string& OP, const std::string& RA, const std::string& RS,
                      const std::string& TPDK, const std::string& UN);
std::string CfgGetStringFor(PIDG Desc, int WS, int UZ, int SB, int IDM, const std::string& DE, int RR,
                            const std::string& RD, const std::string& OP, const std::string& RA,
                            const std::string& RS, const std::string& TPDK, const std::string& UN);
std::string CfgGetLongTextFor(PIDG Desc, int WS, int UZ, int SB, int IDM, const std::string& DE, int RR,
                              const std::string& RD, const std::string& OP, const std::string& RA,
                              const std::string& RS, const std::string& TPDK, const std::string& UN, int N);
void CfgSetIntegerFor(PIDG Desc, int WS, int UZ, int SB, int IDM, const std::string& DE, int RR,
                      const std::string& RD, const std::string& OP, const std::string& RA, const std::string& RS,
                      const std::string& TPDK, const std::string& UN, int Value);
void CfgSetBooleanFor(PIDG Desc, int WS, int UZ, int SB, int IDM, const std::string& DE, int RR,
                      const std::string& RD, const std::string& OP, const std::string& RA, const std::string& RS,
                      const std::string& TPDK, const std::string& UN, bool Value);
void CfgSetStringFor(PIDG Desc, int WS, int UZ, int SB, int IDM, const std::string& DE, int RR,
                     const std::string& RD, const std::string& OP, const std::string& RA, const std::string& RS,
                     const std::string& TPDK, const std::string& UN, const std::string& Value);
void CfgSetLongTextFor(PIDG Desc, int WS, int UZ, int SB, int IDM, const std::string& DE, int RR,
                       const std::string& RD, const std::string& OP, const std::string& RA, const std::string& RS,
                       const std::string& TPDK, const std::string& UN, int N, const std::string& Text);
