// TConfig: the singleton and the work context of the program.

#include "cConfig.h"

#include "ApplicationServices.h"
#include "Conversions.h"
#include "IniFile.h"
#include "Messages.h"
#include "Registry.h"
#include "SysStrings.h"
#include "cCtecka.h"
#include "cFPch.h"
#include "cKelDb.h"
#include "cQueryG.h"
#include "uCmdLine.h"
#include "uDbKind.h"
#include "uScrDf.h"
#include "uSqlClause.h"
#include "uSysDir.h"

namespace {

TConfig* Instance = nullptr;
// Stays true after the object is destroyed, so a late Config() raises 20351 instead of quietly
// making a second object. ForgetConfigCreation lifts this, but only once the instance is gone.
bool Created = false;

bool RowFetched(std::uint8_t status) { return status == fsRow || status == fsRowStatus2; }

int WorkstationNumber(TGuptaColumn& column) {
    try {
        return StrToInt(column.GetAsString());
    } catch (const std::exception& e) {
        throw EConfigError(20042, e);
    }
}

}  // namespace

TConfig::TConfig(TComponent* AOwner) : TConfigOvl(AOwner) {
    if (Created)
        throw EKel(20351);
    Created = true;
    Instance = this;
    Reader = std::make_unique<TCtecka>();
    Reader->OnGetScope = [this](int& IDM, std::string& DE, int& RR, std::string& RD, std::string& OP, std::string& RA,
                                std::string& RS, std::string& TPDK, std::string& UN) {
        DefaultReaderScope(IDM, DE, RR, RD, OP, RA, RS, TPDK, UN);
    };
}

// The queries go before the database object they are bound to.
TConfig::~TConfig() {
    // The reader goes first, as its callback holds this object's address.
    Reader.reset();
    FTimeConstantCache.clear();
    FTimeConstantTable.clear();
    FQuery.reset();
    FChangeFile.reset();
    FChangeQuery.reset();
    FLockQuery.reset();
    ReleaseQueries();
    FDatabase.reset();
    if (Instance == this)
        Instance = nullptr;
}

TConfig* Config() {
    // The result of Create is not needed, because the constructor sets Instance itself.
    if (!Instance)
        Create<TConfig>(ApplicationServices().Owner());
    return Instance;
}

TConfig* ConfigOrNull() { return Instance; }

void ForgetConfigCreation() {
    if (!Instance)
        Created = false;
}

// Each source is asked only if the one before gave an empty name: the DATABASE parameter, the
// registry, the ini file, then a fixed name. The database kind selects the registry key and the
// ini section.
void TConfig::GetDatabaseName(std::string& Name) {
    Name = GetParamValue("DATABASE");
    const bool firebird = GetDbKind() == dbkFirebird;
    if (Name.empty()) {
        TRegistry registry;
        registry.RootKey = HKEY_LOCAL_MACHINE;
        // Only a key that exists is read; nothing is ever created or written.
        if (registry.OpenKey(firebird ? "SOFTWARE\\BRYINTERB" : "SOFTWARE\\TORVAN", false)) {
            Name = registry.ReadString("DATABASE");
            registry.CloseKey();
        }
    }
    if (Name.empty()) {
        const TIniFile ini(ProgramDirectory() + "TORVAN.INI");
        Name = ini.ReadString(firebird ? "BRYINTERB" : "TORVAN", "DATABASE", "");
    }
    if (Name.empty())
        Name = "TORVAN";
}

std::string TConfig::GetWorkstationName() { return GetComputerNameText(); }

int TConfig::GetWorkstationId() {
    // -1 means not asked yet. The 0 that a blank name gives is kept too, so registration is not
    // tried again.
    if (FWorkstationId == -1)
        FWorkstationId = RegisterWorkstation(GetWorkstationName());
    return FWorkstationId;
}

int TConfig::RegisterWorkstation(const std::string& Name) {
    if (Trim(Name).empty())
        return 0;
    TGuptaQuery& query = ConfigQuery();
    const std::string select = "SELECT IDWS FROM SEWS WHERE JMWS = " + SqlStringLiteral(Name);
    query.SetSQL(select);
    // A known workstation is answered here without taking the lock.
    if (RowFetched(query.Execute()))
        return WorkstationNumber(*query.Columns(0));

    // The number is taken under the lock row: a workstation registering at
    // the same time waits, then finds the number taken.
    try {
        Lock();
        query.SetSQL(select);
        if (RowFetched(query.Execute())) {
            const int id = WorkstationNumber(*query.Columns(0));
            query.Commit();
            return id;
        }
        query.SetSQL("SELECT MAX(IDWS) as MaxId from SEWS");
        int id = 1;
        // MAX over an empty table still gives a row, but with an empty value, so the first
        // workstation gets 1; with a highest number of 41 the next gets 42.
        if (RowFetched(query.Execute()) && !query.Columns(0)->GetAsString().empty())
            id = WorkstationNumber(*query.Columns(0)) + 1;
        query.SetSQL("INSERT INTO SEWS (JMWS, IDWS) VALUES (" + SqlStringLiteral(Name) + ", " + std::to_string(id) +
                     ")");
        // An insert that worked answers fsNoResult. Anything else raises inside the try, so it is
        // rolled back as well.
        if (query.Execute() != fsNoResult)
            throw EConfigError(20086);
        query.Commit();
        return id;
    } catch (...) {
        try {
            query.Rollback();
        } catch (const std::exception&) {
            // The first failure is the one to report.
        }
        throw;
    }
}

int TConfig::GetCompanyId() {
    if (FCompanyId == 0)
        throw ESbNotSet(20085);
    return FCompanyId;
}

void TConfig::SetCompanyId(int Value) { FCompanyId = Value; }

int TConfig::GetCompanyVariant() {
    // The variant needs a company as well, and 0 is a valid variant because -1 marks a missing
    // one. SetCompanyId does not touch the variant, so a caller who changes the company has to set
    // both.
    if (FCompanyId == 0 || FCompanyVariant == -1)
        throw ESbNotSet(20342);
    return FCompanyVariant;
}

void TConfig::SetCompanyVariant(int Value) { FCompanyVariant = Value; }

void TConfig::GetUser(int& Id, std::string& Name) {
    if (FUserId == 0)
        throw EConfigError(20087);
    Id = FUserId;
    Name = FUserName;
}

void TConfig::SetUser(int Id, const std::string& Name) {
    FUserId = Id;
    FUserName = Name;
}

TDateTime TConfig::GetWorkDate() {
    // The first request takes today's date through SetWorkDate, so a mere read can send the change
    // notices.
    if (FWorkDate == 0)
        SetWorkDate(Date());
    return FWorkDate;
}

void TConfig::SetWorkDate(TDateTime Value) {
    if (Value == FWorkDate)
        return;
    // Stored before the notices, so that a listener asking for the work date gets the new one.
    // SendMessage returns only after the main window has handled the message.
    FWorkDate = Value;
    NotifyChange(pchSelDate);
    if (HWND mainForm = ApplicationServices().MainFormHandle())
        SendMessage(mainForm, WM_WORKDATECHANGED, 0, 0);
}

void TConfig::PhysicalTableName(const std::string& TableName, int Year, std::string& Result) {
    Result = PhysicalTableNameOf(TableName, GetCompanyId(), Year);
}

TDateTime TConfig::GetServerDateTime() {
    bool found = false;
    TDateTime now = 0;
    try {
        TGuptaQuery& query = ConfigQuery();
        query.SetSQL("SELECT CURRENT DATETIME FROM LUMOXSYS");
        found = RowFetched(query.Execute());
        if (found) {
            now = query.Columns(0)->AsDateTime();
            // The query is shared with the other methods, so it is closed once the value is read.
            query.SetOpen(false);
        }
    } catch (const std::exception& e) {
        throw EConfigError(20118, e);
    }
    // Checked outside the try, so a missing row is not wrapped in a second 20118.
    if (!found)
        throw EConfigError(20118);
    return now;
}

// Variant 1 has its own rows for two constants: 1 becomes 11 and 2 becomes 12, while other ids
// pass unchanged. Raises 20342 when the company or its variant is not set.
int TConfig::MapTimeConstantId(int Id) {
    const int variant = GetCompanyVariant();
    if (variant == 1 && Id == 1)
        return 11;
    if (variant == 1 && Id == 2)
        return 12;
    return Id;
}

double TConfig::GetTimeConstant(int Id, TDateTime Date) {
    // The cache is indexed by the id itself.
    if (Id > 32767 || Id < 0)
        throw EKel(20060);
    const int id = MapTimeConstantId(Id);
    if (FTimeConstantCache.size() <= static_cast<std::size_t>(id))
        FTimeConstantCache.resize(static_cast<std::size_t>(id) + 1);
    auto& pairs = FTimeConstantCache[id];
    const std::string missing = "IDTC: " + std::to_string(id) + ", Datum: " + DateToStr(Date);
    // An empty list means not loaded yet. An id without rows raises and stays empty, so it is
    // queried again next time; a loaded list is not refreshed.
    if (pairs.empty()) {
        TGuptaQuery& query = ConfigQuery();
        query.SetSQL("SELECT DMOD,HOTC FROM TIMECONS WHERE IDTC=:1 ORDER BY 1 DESC");
        query.Prepare();
        query.ParamByNumber(1).SetAsInteger(id);
        std::uint8_t status = query.Execute();
        if (!RowFetched(status))
            throw EConfigError(20061, missing);
        for (; RowFetched(status); status = query.FetchNext())
            pairs.push_back({query.Columns(0)->AsDate(), query.Columns(1)->AsFloat()});
    }
    // The rows come newest first, so the first one not after Date is the one in force. With rows
    // from days 300, 200 and 100, day 250 gets the value of day 200, and day 50 raises 20061.
    for (const TTimeConstant& pair : pairs)
        if (pair.ValidFrom <= Date)
            return pair.Value;
    throw EConfigError(20061, missing);
}

// Unlike GetTimeConstant, this also accepts values since replaced: with 40 from day 100 and 38
// from day 200, both answer true on day 250. The values are compared as integers.
bool TConfig::HasTimeConstantValue(int Id, int Value, TDateTime Date) {
    const int id = MapTimeConstantId(Id);
    if (FTimeConstantTable.empty()) {
        TGuptaQuery& query = ConfigQuery();
        query.SetSQL("SELECT IDTC,DMOD,HOTC FROM TIMECONS ORDER BY 1 DESC");
        for (std::uint8_t status = query.Execute(); RowFetched(status); status = query.FetchNext())
            FTimeConstantTable.push_back(
                {query.Columns(0)->AsInteger(), query.Columns(1)->AsDate(), query.Columns(2)->AsInteger()});
    }
    for (const TTimeConstantRow& row : FTimeConstantTable)
        if (row.Id == id && row.ValidFrom <= Date && row.Value == Value)
            return true;
    return false;
}

TKelDatabase& TConfig::ConfigDatabase() {
    if (!FDatabase) {
        auto database = std::make_unique<TKelDatabase>(nullptr);
        database->SetName("DB_uConfig");
        // Handed over only after it has its name, so a failure leaves the field empty and the next
        // call starts anew.
        FDatabase = std::move(database);
    }
    return *FDatabase;
}

// One query serves this class's lookups, and a new SetSQL replaces the statement before it. Read
// the columns you need before calling another method that uses it.
TGuptaQuery& TConfig::ConfigQuery() {
    if (FQuery)
        return *FQuery;
    TKelDatabase* database = nullptr;
    try {
        database = &ConfigDatabase();
    } catch (const std::exception& e) {
        throw EConfigError(20040, e);
    }
    auto query = std::make_unique<TGuptaQuery>(nullptr);
    query->SetDatabase(database);
    query->SetName("Query_uConfig");
    // Without automatic commits, RegisterWorkstation can keep its lock, lookup and insert in one
    // transaction and end it itself.
    query->AutoCommit = false;
    FQuery = std::move(query);
    return *FQuery;
}

void TConfig::NextComponentName(std::string& Name) {
    Name = "C" + std::to_string(FNameCounter);
    ++FNameCounter;
    // C99999 is the last name that fits; C100000 has seven characters and raises 20237.
    if (Name.size() > 6)
        throw EKel(20237);
}
