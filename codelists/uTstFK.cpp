// The value-check cache.

#include "uTstFK.h"

#include "KelErrors.h"
#include "SysStrings.h"
#include "cKelDb.h"
#include "cMOQuery.h"
#include "cQueryG.h"
#include "uScrDf.h"
#include "uSqlClause.h"

namespace {

// Freed by its owner's call; one left at the program's end is left to the
// system, since the bridge it would call is gone by then.
std::unique_ptr<TTstFK>& Instance() {
    static auto* instance = new std::unique_ptr<TTstFK>();
    return *instance;
}

// Code is what callers ask for; the table and column can differ from it, as KDSS reads its codes
// from column SS and SADK comes from table KDSADK.
struct TListSource {
    const char* Code;
    const char* Table;
    const char* Column;
};

// Every list a check reads: its code, its table and its code column.
constexpr TListSource kSources[] = {
    {"AD", "AD", "AD"},       {"KDMJ", "KDMJ", "KDMJ"}, {"KDSS", "KDSS", "SS"}, {"AR", "AR", "AR"},
    {"SADK", "KDSADK", "SADK"}, {"RA", "RA", "RA"},     {"KDME", "KDME", "KDME"},
};

// RA lists are kept per company and AD lists per RA value and company, so RA for company 3 gets
// "RA3". Other codes are kept under the code alone, whatever company is passed.
std::string KeyOf(const std::string& code, const std::string& ra, int company) {
    if (code == "RA")
        return code + std::to_string(company);
    if (code == "AD")
        return code + ra + std::to_string(company);
    return code;
}

}  // namespace

TTstFK::TTstFK() : FDatabase(std::make_unique<TKelDatabase>(nullptr)), FQuery(std::make_unique<TGuptaQuery>(nullptr)) {
    FQuery->SetResultSetMode(true);
    FQuery->SetDatabase(FDatabase.get());
}

TTstFK::~TTstFK() {
    FLists.clear();
    FQuery.reset();
    FDatabase.reset();
}

// Makes one list current for Contains, which searches whatever was selected last, so the two calls
// belong together. The current key returns at once; otherwise a cached list that is still active
// is taken, and Load runs only when there is none.
void TTstFK::Select(const std::string& Code, const std::string& RA, int Company) {
    const std::string key = KeyOf(Code, RA, Company);
    if (key == FCurrentKey && FCurrentList)
        return;
    // Stored keys are upper case, as Forget needs them, while FCurrentKey keeps the key as it was
    // built.
    const std::string upper = UpperCase(key);
    for (auto entry = FLists.begin(); entry != FLists.end(); ++entry) {
        if (entry->Key != upper)
            continue;
        if (entry->List->Active) {
            FCurrentList = entry->List.get();
            FCurrentKey = key;
            // Load selects a single column, so column 0 holds the codes.
            FKeyColumn = FCurrentList->Columns(0);
            return;
        }
        // A list closed meanwhile is read again.
        FCurrentKey.clear();
        // Cleared before the erase frees the list it may point to. The loop must stop after that,
        // as the erase ends the iterator's validity.
        FCurrentList = nullptr;
        FLists.erase(entry);
        break;
    }
    Load(Code, key, Company, RA);
    FKeyColumn = FCurrentList->Columns(0);
}

// Runs the SELECT through the shared FQuery and copies the rows into a memory-only query, which
// serves later checks until Forget drops it or Select finds it closed. An unknown code raises
// 21484 before any read.
void TTstFK::Load(const std::string& Code, const std::string& Key, int Company, const std::string& RA) {
    const TListSource* source = nullptr;
    for (const TListSource& s : kSources)
        if (Code == s.Code)
            source = &s;
    if (!source)
        throw EKel(21484);
    auto list = std::make_unique<TQueryMemOnly>(nullptr);
    list->SetDatabase(FDatabase.get());
    list->SetResultSetMode(true);
    FLastList = list.get();
    const std::string table = PhysicalTableNameOf(source->Table, Company, 99);
    const std::string select = std::string("SELECT ") + source->Column + " FROM " + table;
    // AD is read for one RA value only, put in as an SQL literal; the other lists are read whole.
    const std::string order = Code == "AD" ? " where RA = " + SqlStringLiteral(RA) + " ORDER BY RA, AD ASC"
                                           : std::string(" ORDER BY ") + source->Column + " ASC";
    FQuery->SetOpen(false);
    FQuery->SetSQL(select);
    list->PrepareSql(select);
    FQuery->SetSQL(select + order);
    FQuery->Execute();
    list->LoadRowsFrom(*FQuery);
    FQuery->SetOpen(false);
    list->Execute();
    ++FReadCount;
    // Set only after the read succeeded, and before list is moved away. The query object itself
    // stays where it is when FLists grows, so the pointer remains good.
    FCurrentList = list.get();
    FCurrentKey = Key;
    FLists.push_back({UpperCase(Key), std::move(list)});
}

// With no list selected, as after Forget dropped the current one, the answer is false just as for
// a value not found.
bool TTstFK::Contains(const std::string& Value) {
    if (!FCurrentList || !FKeyColumn)
        return false;
    return FCurrentList->FindValue(*FKeyColumn, Value, false, false, false, true) >= 0;
}

// Matches Code anywhere in the key: "RA" drops "RA1" and "RA2" alike, and an empty Code drops
// every list. The next Select reads a dropped list again.
void TTstFK::Forget(const std::string& Code) {
    const std::string code = UpperCase(Code);
    // From the end, so that an erase does not shift the entries still to be visited.
    for (std::size_t i = FLists.size(); i-- > 0;) {
        if (FLists[i].Key.find(code) == std::string::npos)
            continue;
        if (FCurrentList == FLists[i].List.get()) {
            FCurrentList = nullptr;
            FKeyColumn = nullptr;
        }
        if (FLastList == FLists[i].List.get())
            FLastList = nullptr;
        // Cleared even when another list is current; the next Select then finds that one by its
        // key.
        FCurrentKey.clear();
        FLists.erase(FLists.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

TTstFK& TstFKCache() {
    if (!Instance())
        Instance() = std::make_unique<TTstFK>();
    return *Instance();
}

// Unlike TstFKCache, this creates nothing and gives null while no cache exists.
TTstFK* TstFKCacheOrNull() { return Instance().get(); }

void FreeTstFKCache() { Instance().reset(); }

bool CheckATBO(const std::string& Value) { return Value.empty() || Value == "A" || Value == "N"; }

// An empty value passes without a read; whether a field must be filled is not tested here.
bool CheckRAExists(int Company, const std::string& Value) {
    if (Value.empty())
        return true;
    TstFKCache().Select("RA", "", Company);
    return TstFKCache().Contains(Value);
}

bool CheckKDMJExists(const std::string& Value) {
    if (Value.empty())
        return true;
    // The key holds no company, so -1 reaches only the table name.
    TstFKCache().Select("KDMJ", "", -1);
    return TstFKCache().Contains(Value);
}

bool CheckADExists(int Company, const std::string& RA, const std::string& Value) {
    if (Value.empty())
        return true;
    TstFKCache().Select("AD", RA, Company);
    return TstFKCache().Contains(Value);
}

const std::vector<std::string_view> SeriesDeleteTables = {
    "ADDO", "KGOBV", "SKLKACN", "SKLSPKA", "SKLKARS", "CNSKCN", "CNSK", "KDSK",
    "SKLCN", "DRZB", "VRZB", "SKLMESL", "SKLLISL", "SKKU", "RS"};

const std::vector<std::string_view> SeriesDocumentTables = {"SKLPRSL", "RDOD", "RVFA", "ROBD", "ROBV", "RPKL",
                                                            "HKAS",    "RPRE", "RPRI", "RVYD", "RPDU"};

// The tables of SeriesDeleteTables without RS, in another order: CNSK comes before CNSKCN here and
// after it there.
const std::vector<std::string_view> SeriesCopyTables = {"CNSK",  "CNSKCN",  "KDSK",    "SKKU",  "DRZB",
                                                        "VRZB",  "SKLKARS", "SKLCN",   "SKLKACN", "SKLMESL",
                                                        "SKLLISL", "KGOBV", "ADDO",    "SKLSPKA"};

// A table has an entry for each listed column, so HVFA stands here three times.
const std::vector<TCodeReference> AddressReferences = {
    {"ADDO", "ADDO", "RA"}, {"DOINAD", "AD", "RA"},  {"HDOD", "ADDO", "RA"},   {"HDOD", "ADOD", "RA"},
    {"HDOD", "ADPR", "RA"}, {"HEPU", "ADPK", "RA"},  {"HOBD", "ADOD", "RA"},   {"HOBD", "ADPR", "RA"},
    {"HOBV", "ADDO", "RA"}, {"HOBV", "ADOD", "RA"},  {"HOBV", "ADPR", "RA"},   {"HOPO", "ADOD", "RA"},
    {"HOVLAD", "AD", "RA"}, {"HOZA", "ADDO", "RA"},  {"HPFA", "ADDO", "RA"},   {"HPKL", "AD", "RA"},
    {"HPRI", "ADDO", "RA"}, {"HVFA", "ADDO", "RA"},  {"HVFA", "ADPR", "RA"},   {"HVFA", "ADOD", "RA"},
    {"HVYD", "ADOD", "RA"}, {"HKAS", "AD", "RA"},    {"KGOBV", "ADDO", "RA"},  {"RBVY", "ADPL", "RA"},
    {"REPU", "ADPL", "RA"}, {"RPDU", "AD", "RA"},    {"RPKL", "ADPL", "RA"},   {"SKLPRSL", "AD", "RA"},
    {"UD", "AD", "RA"},     {"ZAM", "ADZM", "RA"},   {"ZAM", "ADDC", "RA"}};

const std::vector<TCodeReference> AddressSeriesReferences = {
    // Walked from the end: ADDO's rows are copied under a new series after
    // AD's, whose key they refer to.
    {"ADDO", "RA"}, {"AD", "RA"},   {"HDOD", "RA"}, {"HEPU", "RA"}, {"HOBD", "RA"}, {"HOBV", "RA"}, {"HOPO", "RA"},
    {"HOZA", "RA"}, {"HPFA", "RA"}, {"HPKL", "RA"}, {"HPRI", "RA"}, {"HVFA", "RA"}, {"HVYD", "RA"}, {"HKAS", "RA"},
    {"RBVY", "RA"}, {"REPU", "RA"}, {"RPDU", "RA"}, {"RPKL", "RA"}, {"UD", "RA"},   {"VLAD", "RA"}};

const std::vector<TCodeReference> UnitReferences = {
    {"RDOD", "KDMJ"}, {"ROBD", "KDMJ"}, {"ROBV", "KDMJ"}, {"ROPO", "KDMJ"}, {"ROZA", "KDMJ"},
    {"RPDU", "KDMJ"}, {"RPFA", "KDMJ"}, {"RPKL", "KDMJ"}, {"RPRE", "KDMJ"}, {"RPRI", "KDMJ"},
    {"RVFA", "KDMJ"}, {"RVYD", "KDMJ"}, {"RKAS", "KDMJ"}, {"SKLKARS", "KDMJ"}};

// HKAS stands twice, for KDME1 and KDME2.
const std::vector<TCodeReference> CurrencyReferences = {
    {"HBVY", "KDME"},  {"HDOD", "KDME"},  {"HEPU", "KDME"}, {"HOBD", "KDME"}, {"HOBV", "KDME"},  {"HOPO", "KDME"},
    {"HOZA", "KDME"},  {"HPFA", "KDME"},  {"HPKL", "KDME"}, {"HPRI", "KDME"}, {"HVFA", "KDME"},  {"HKAS", "KDME1"},
    {"HKAS", "KDME2"}, {"KUIS", "KDME"},  {"KURR", "KDME"}, {"RBVY", "KDME"}, {"RDBVY", "KDME"}, {"RDOD", "KDME"},
    {"RDPKL", "KDME"}, {"REPU", "KDME"},  {"RJDU", "KDME"}, {"ROBD", "KDME"}, {"ROBV", "KDME"},  {"ROPO", "KDME"},
    {"ROZA", "KDME"},  {"RPDU", "KDME"},  {"RPFA", "KDME"}, {"RPKL", "KDME"}, {"RPRI", "KDME"}, {"RKAS", "KDME"},
    {"RVFA", "KDME"}};

const std::vector<TCodeReference> StockAccountReferences = {{"SKLKARS", "UC"}};

const std::vector<TCodeReference> MailAccountReferences = {{"EMAKM", "UCKM"}, {"EMAKM", "UCKMZA"}};
