/*
 * Loads the country table into memory and translates a country code of any accepted form into its
 * two-letter code. A lookup runs from CountryCode2C through EnsureCountryList to GetKDZE2C, where
 * CodeKind picks the column and FindRow scans it. All callers share the one CountryList object,
 * which stays until FreeCountryList.
 */
#include "uFKDZETR.h"

#include "Forms.h"
#include "KelErrors.h"
#include "SysStrings.h"
#include "cKelDb.h"
#include "cMOQuery.h"
#include "cQueryG.h"

TGetKDZETR* CountryList = nullptr;

namespace {

const char* const kSelect = "SELECT KDZE2C, KDZE3C, KDZENU, ATCLEU, ATIBAN, DMCLEUOD, KDZEDIC FROM KDZETR";

bool Letter(char c) { return c >= 'A' && c <= 'Z'; }
bool Digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

TGetKDZETR::TGetKDZETR(TComponent*)
    : Database(std::make_unique<TKelDatabase>(nullptr)),
      Query(std::make_unique<TGuptaQuery>(nullptr)),
      MemQuery(std::make_unique<TQueryMemOnly>(nullptr)) {
    Query->SetDatabase(Database.get());
    MemQuery->SetDatabase(Database.get());
    Query->SetResultSetMode(true);
    Query->SetSQL(kSelect);
    MemQuery->PrepareSql(kSelect);
    FirstRowFetched = Query->Execute() == fsRow;
    // MemQuery takes the rows while Query is still open, so the close has to follow the load.
    MemQuery->LoadRowsFrom(*Query);
    Query->SetOpen(false);
    MemQuery->Execute();
}

TGetKDZETR::~TGetKDZETR() {
    // Both queries were given a raw pointer to the database, so they go before it.
    MemQuery.reset();
    Query.reset();
    Database.reset();
}

int TGetKDZETR::CodeKind(const std::string& Code) {
    if (Code.empty())
        return 0;
    if (Code.size() >= 4)
        throw EKel(21447);
    if (Code.size() == 1)
        throw EKel(21448);
    // "CZ" gives 0; "C1" gives 3, which FindRow refuses with EKel 21451.
    if (Code.size() == 2)
        return Letter(Code[0]) && Letter(Code[1]) ? 0 : 3;
    if (Letter(Code[0]) && Letter(Code[1]) && Letter(Code[2]))
        return 1;
    if (Digit(Code[0]) && Digit(Code[1]) && Digit(Code[2]))
        return 2;
    throw EKel(21450);
}

int TGetKDZETR::FindRow(const std::string& Code, int Kind) {
    static const char* const columns[] = {"KDZE2C", "KDZE3C", "KDZENU"};
    if (Kind < 0 || Kind > 2)
        throw EKel(21451);
    const int rows = MemQuery->RowCount();
    for (int row = 0; row < rows; ++row)
        // A fixed-length column comes back filled with blanks on Firebird.
        if (TrimRight(MemQuery->GetCellTextByName(row, columns[Kind])) == Code)
            return row;
    return -1;
}

std::string TGetKDZETR::GetKDZE2C(const std::string& Code) {
    // "203" is kind 2 and is sought in KDZENU.
    const int row = FindRow(Code, CodeKind(Code));
    return row < 0 ? std::string() : TrimRight(MemQuery->GetCellTextByName(row, "KDZE2C"));
}

void EnsureCountryList() {
    if (!CountryList)
        CountryList = new TGetKDZETR(Application);
}

std::string CountryCode2C(const std::string& Code) {
    EnsureCountryList();
    // Letter accepts only A to Z, so a code typed as "cze" must be raised first.
    return CountryList->GetKDZE2C(UpperCase(Code));
}

void FreeCountryList() {
    delete CountryList;
    CountryList = nullptr;
}
