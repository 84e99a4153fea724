// The environment object: its queries, its year and company, the physical
// names of the lists and the process-wide instance.

#include "uCisEnv.h"

#include "KelDates.h"
#include "KelErrors.h"
#include "SysStrings.h"
#include "cConfig.h"
#include "cKelDb.h"
#include "cMQuery.h"
#include "cMOQuery.h"
#include "cQueryG.h"
#include "uScrDf.h"
#include "uSqlBuild.h"
#include "uTCiseln.h"

namespace {

constexpr int kDataVersion = 600;

// Freed by its owner's call; one left at the program's end is left to the
// system, since the bridge it would call is gone by then.
std::unique_ptr<TCiselnikEnvironment>& Instance() {
    static auto* instance = new std::unique_ptr<TCiselnikEnvironment>();
    return *instance;
}

void ForgetFreedDescriptor(TCiselnik* /*Descriptor*/) {
    // Whichever descriptor is current: the environment never keeps a freed one.
    if (TCiselnikEnvironment* environment = CiselnikEnvironment())
        environment->SetCurrentCiselnik(nullptr);
}

// Compares whole codes in upper case; GetTableName passes its code through UpperCase first.
bool IsAddressList(const std::string& code) {
    return code == "AD" || code == "AD_LOCAL" || code == "AD_COMPRESS_ONLY";
}

// Company and year carried by a physical name; 0 for what it does not carry.
void SplitFromTable(const std::string& fromTable, int& company, int& year) {
    std::string name = fromTable;
    int kind = 0;
    company = 0;
    year = 0;
    // A name of no known form gives 0 for both, whatever the failed call left in them.
    if (!SplitPhysicalTableName(kDataVersion, name, company, kind, year)) {
        company = 0;
        year = 0;
    }
}

}  // namespace

bool BrowserOpen = false;

TCiselnikZaklad::TCiselnikZaklad()
    : ListDatabase(std::make_unique<TKelDatabase>(nullptr)),
      OwnQuery(std::make_unique<TMemQuery>(nullptr)),
      MemOnlyQuery(std::make_unique<TQueryMemOnly>(nullptr)) {
    OwnQuery->SetResultSetMode(true);
    OwnQuery->CursorPreservation = true;
    MemOnlyQuery->SetDatabase(ListDatabase.get());
    // Query owns nothing. It starts at OwnQuery and may later point to another query, so it must
    // not be freed through this pointer.
    Query = OwnQuery.get();
}

TCiselnikZaklad::~TCiselnikZaklad() {
    // The queries go before the database they are bound to.
    OwnQuery.reset();
    MemOnlyQuery.reset();
    ListDatabase.reset();
}

TCiselnikEnvironment::TCiselnikEnvironment(TComponent* AOwner)
    : TComponent(AOwner),
      Database(std::make_unique<TKelDatabase>(nullptr)),
      WorkQuery(std::make_unique<TGuptaQuery>(nullptr)),
      CatalogQuery(std::make_unique<TGuptaQuery>(nullptr)),
      UsageQuery(std::make_unique<TGuptaQuery>(nullptr)) {
    // The three queries share one database but hold separate statements, so reading the catalogue
    // does not replace the statement in WorkQuery.
    for (TGuptaQuery* query : {WorkQuery.get(), CatalogQuery.get(), UsageQuery.get()}) {
        query->SetResultSetMode(false);
        query->SetDatabase(Database.get());
    }
}

// Frees the cached lists first and the queries before the database they were bound to in the
// constructor.
TCiselnikEnvironment::~TCiselnikEnvironment() {
    OpenLists.clear();
    WorkQuery.reset();
    CatalogQuery.reset();
    UsageQuery.reset();
    Database.reset();
}

// A FromTable decides alone: when its name carries no year the answer is 0, and neither the
// override nor the environment's own year is tried.
int TCiselnikEnvironment::GetYear() {
    if (Current) {
        if (!Current->FromTable().empty()) {
            int company = 0, year = 0;
            SplitFromTable(Current->FromTable(), company, year);
            return year;
        }
        if (Current->YearOverride > 0)
            return YearToTwoDigits(Current->YearOverride);
    }
    return YearToTwoDigits(Year);
}

// 2024 is kept as 24 and 2000 as 0, while 24 stays 24.
void TCiselnikEnvironment::SetYear(int AYear) { Year = AYear >= 100 ? AYear % 100 : AYear; }

// Looks in the same order as GetYear, so a FromTable without a company gives 0 here as well.
int TCiselnikEnvironment::GetCompany() {
    if (Current) {
        if (!Current->FromTable().empty()) {
            int company = 0, year = 0;
            SplitFromTable(Current->FromTable(), company, year);
            return company;
        }
        if (Current->CompanyOverride > 0)
            return Current->CompanyOverride;
    }
    return Company;
}

bool TCiselnikEnvironment::CurrentListShowsArchived() const { return CurrentList && CurrentList->ShowArchived != 0; }

bool TCiselnikEnvironment::KeepRowsInMemory() const { return Current && Current->KeepRowsInMemory() != 0; }

void TCiselnikEnvironment::GetTableName(const std::string& Name, TCiselnik* Descriptor, std::string& Result) {
    int configured = 0;
    try {
        configured = Config()->GetCompanyId();
    } catch (const std::exception& e) {
        throw EKel(21288, e);
    }
    // Every call overwrites the environment's company with the configured one, so a value set
    // earlier through SetCompany does not outlast it.
    SetCompany(configured);
    if (OnGetCompany) {
        try {
            // The callback works on a copy. If it changes the number and then throws, the changed
            // number is dropped.
            int asked = configured;
            OnGetCompany(asked);
            SetCompany(asked);
        } catch (...) {
            // The caller's answer is a preference only: the configured
            // company stands when asking fails.
            SetCompany(configured);
        }
    }
    // GetCompany and GetYear are used instead of the fields, so the current descriptor's FromTable
    // or overrides win over the company just set. The descriptor passed in has no part in this.
    Result = TryPhysicalTableNameOf(Name, GetCompany(), GetYear());
    if (Result.empty())
        Result = Name;
    // Without a descriptor the result is the plain table name. The suffixes below tell apart lists
    // of one table read under different contexts.
    if (!Descriptor)
        return;
    const std::string code = UpperCase(Descriptor->TableCode());
    // The parts are joined without a separator: series 01, module 2 and CfgDE PPD, with the rest
    // empty, append 012PPD. Address codes must match whole, whereas SKLKARS and SPKA may stand
    // anywhere in the code.
    if (IsAddressList(code))
        Result += AddressSeries + std::to_string(CfgModule) + CfgDE + CfgRD + CfgOP;
    else if (code.find("SKLKARS") != std::string::npos)
        Result += StockSeries + std::to_string(CfgModule) + CfgDE;
    else if (code.find("SPKA") != std::string::npos)
        Result += StockSeries + std::to_string(CfgModule) + CfgDE + CfgRD + CfgOP;
}

// Copies the template and remembers where the latest run of letters and digits began. In "FROM
// KDME#" the run KDME starts at 5; at the # the output is cut back to 5 and the physical name is
// added, so the # disappears too. A run that ends in any other character, an underscore included,
// stays as it was.
void TCiselnikEnvironment::ExpandNames(const std::string& Template, int ACompany, std::string& Result, int AYear) {
    std::string output;
    std::string name;
    std::size_t nameStart = 0;
    for (char c : Template) {
        output += c;
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (letter) {
            if (name.empty())
                nameStart = output.size() - 1;
            name += c;
        } else if (c == '#') {
            // A # with no name before it: the cut then removes just the # itself.
            if (name.empty())
                nameStart = output.size() - 1;
            output.resize(nameStart);
            const std::string trimmed = Trim(name);
            std::string physical = TryPhysicalTableNameOf(trimmed, ACompany, AYear);
            output += physical.empty() ? trimmed : physical;
            name.clear();
        } else {
            name.clear();
        }
    }
    // The text is built apart and assigned last, so Template and Result may be the same string.
    Result = output;
}

std::string TCiselnikEnvironment::CacheKeyOf(TCiselnik* Descriptor) {
    std::string key;
    try {
        std::string name;
        GetTableName(Descriptor->TableCode(), Descriptor, name);
        key = UpperCase(name);
    } catch (const std::exception&) {
        // A list whose name cannot be built is still cached, by its code.
        key = UpperCase(Descriptor->TableCode());
    }
    // FromTable replaces the built name and is taken as it stands, without upper-casing, so a
    // lookup must use the same letter case. GetTableName has run by then and has set the company
    // all the same.
    if (!Descriptor->FromTable().empty())
        key = Descriptor->FromTable();
    return key;
}

TCiselnikEnvironment* CiselnikEnvironment() { return Instance().get(); }

TCiselnikEnvironment& RequireCiselnikEnvironment() {
    if (!Instance())
        throw EKel(21140);
    return *Instance();
}

// The hook is taken off before the old environment is freed, so a descriptor freed meanwhile does
// not call back. It returns only when there is a new environment. References to the old one are
// invalid after this call.
void SetCiselnikEnvironment(std::unique_ptr<TCiselnikEnvironment> Environment) {
    DescriptorFreedHook = nullptr;
    Instance() = std::move(Environment);
    if (Instance())
        DescriptorFreedHook = &ForgetFreedDescriptor;
}
