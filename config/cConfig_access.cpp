// The global functions that forward to the configuration object, and the
// procedure variables through which the layers beneath reach them.

#include "cConfig.h"

#include "uAppStart.h"
#include "uCfgHooks.h"

// Lets code use the one configuration object through plain functions. A call fetches the object
// with Config(), which makes it on first use, and forwards its arguments; no pointer or result is
// kept here, so caching and errors are those of the TConfig methods. The typed accessors select a
// value with Param or ParamFor and then read or write it through that selection. InitConfigHooks
// puts the functions' addresses into procedure variables and has to run before lower layers call
// through them; FinalizeConfig ends the object's life but leaves those variables filled.
void PhysicalTableName(const std::string& TableName, int Year, std::string& Result) {
    Config()->PhysicalTableName(TableName, Year, Result);
}

TDateTime WorkDate() {
    return Config()->GetWorkDate();
}

// Only the first successful call does the work and may query the year table; later calls get the
// number TConfig has kept.
int AccountingYear() {
    return Config()->GetAccountingYear();
}

TDateTime PayrollMonth() {
    return Config()->GetPayrollMonth();
}

// More than a read on first use: when no series is found, the call can insert a default one,
// commit it and store its code in the configuration.
void StockSeries(std::string& Code) {
    Config()->GetStockSeries(Code);
}

// Queries the company's row on each call, as the next two functions do, so a loop is better off
// fetching the date once. A company must have been chosen before.
TDateTime SbDateDMMZZA() {
    return Config()->GetDMMZZA();
}

TDateTime SbDateDMMZUZ() {
    return Config()->GetDMMZUZ();
}

TDateTime SbDateDMMZPO() {
    return Config()->GetDMMZPO();
}

int CompanyId() {
    return Config()->GetCompanyId();
}

int WorkstationId() {
    return Config()->GetWorkstationId();
}

// Raises instead of returning 0 while nobody is signed in, because GetUser does;
// TConfig::UserNumber is the one that gives 0. The name is fetched only because GetUser delivers
// both.
int UserId() {
    int id = 0;
    std::string name;
    Config()->GetUser(id, name);
    return id;
}

void CurrentUser(int& Id) {
    std::string name;
    Config()->GetUser(Id, name);
}

void NextComponentName(std::string& Name) {
    Config()->NextComponentName(Name);
}

void NotifyChange(TParamChanged Kind) {
    Config()->NotifyChange(Kind);
}

// Does the same as NotifyChange; this is the function whose address goes into NotifyChangeHook.
void NotifyChangeProc(TParamChanged Kind) {
    Config()->NotifyChange(Kind);
}

bool HasTimeConstantValue(int Id, int Value, TDateTime Date) {
    return Config()->HasTimeConstantValue(Id, Value, Date);
}

double TimeConstant(int Id, TDateTime Date) {
    return Config()->GetTimeConstant(Id, Date);
}

void ToggleTableLock(const std::string& TableName, int Year) {
    Config()->ToggleTableLock(TableName, Year);
}

void InstallationCode(std::string& Code) {
    Config()->GetInstallationCode(Code);
}

// Selection and access stand in one expression, so a caller passes the full set of qualifiers each
// time. A value without qualifiers is addressed with empty strings and RR -1, as GetAccountingYear
// does for its own setting.
int CfgGetInteger(PIDG Desc, int IDM, const std::string& DE, int RR, const std::string& RD, const std::string& OP) {
    return Config()->Param(Desc, IDM, DE, RR, RD, OP).GetAsInteger();
}

bool CfgGetBoolean(PIDG Desc, int IDM, const std::string& DE, int RR, const std::string& RD, const std::string& OP) {
    return Config()->Param(Desc, IDM, DE, RR, RD, OP).GetAsBoolean();
}

std::string CfgGetString(PIDG Desc, int IDM, const std::string& DE, int RR, const std::string& RD, const std::string& OP) {
    return Config()->Param(Desc, IDM, DE, RR, RD, OP).GetAsString();
}

// N is no part of the selection; it goes to the accessor, so one set of qualifiers serves
// different values of N.
std::string CfgGetLongText(PIDG Desc, int IDM, const std::string& DE, int RR, const std::string& RD, const std::string& OP, int N) {
    return Config()->Param(Desc, IDM, DE, RR, RD, OP).GetLongText(N);
}

TDateTime CfgGetDate(PIDG Desc, int IDM, const std::string& DE, int RR, const std::string& RD, const std::string& OP) {
    return Config()->Param(Desc, IDM, DE, RR, RD, OP).GetAsDate();
}

// A setter selects exactly as its getter does: a value is read back by passing the same descriptor
// and qualifiers to CfgGetInteger.
void CfgSetInteger(PIDG Desc, int IDM, const std::string& DE, int RR, const std::string& RD, const std::string& OP, int Value) {
    Config()->Param(Desc, IDM, DE, RR, RD, OP).SetAsInteger(Value);
}

void CfgSetBoolean(PIDG Desc, int IDM, const std::string& DE, int RR, const std::string& RD, const std::string& OP, bool Value) {
    Config()->Param(Desc, IDM, DE, RR, RD, OP).SetAsBoolean(Value);
}

void CfgSetString(PIDG Desc, int IDM, const std::string& DE, int RR, const std::string& RD, const std::string& OP, const std::string& Value) {
    Config()->Param(Desc, IDM, DE, RR, RD, OP).SetAsString(Value);
}

void CfgSetLongText(PIDG Desc, int IDM, const std::string& DE, int RR, const std::string& RD, const std::string& OP, int N, const std::string& Text) {
    Config()->Param(Desc, IDM, DE, RR, RD, OP).SetLongText(N, Text);
}

// Dates have accessors of this shorter form only; there is no pair that goes through ParamFor.
void CfgSetDate(PIDG Desc, int IDM, const std::string& DE, int RR, const std::string& RD, const std::string& OP, TDateTime Value) {
    Config()->Param(Desc, IDM, DE, RR, RD, OP).SetAsDate(Value);
}

// Here the caller also names WS, UZ, SB, RA, RS, TPDK and UN, which the shorter form leaves to
// Param. Four int arguments stand side by side (WS, UZ, SB, IDM) and most of the others are
// strings, so the compiler does not notice two swapped ones; the order must stay that of ParamFor.
int CfgGetIntegerFor(PIDG Desc, int WS, int UZ, int SB, int IDM, const std::string& DE, int RR, const std::string& RD, const std::string& OP, const std::string& RA, const std::string& RS, const std::string& TPDK, const std::string& UN) {
    return Config()->ParamFor(Desc, WS, UZ, SB, IDM, DE, RR, RD, OP, RA, RS, TPDK, UN).GetAsInteger();
}

bool CfgGetBooleanFor(PIDG Desc, int WS, int UZ, int SB, int IDM, const std::string& DE, int RR, const std::string& RD, const std::string& OP, const std::string& RA, const std::string& RS, const std::string& TPDK, const std::string& UN) {
    return Config()->ParamFor(Desc, WS, UZ, SB, IDM, DE, RR, RD, OP, RA, RS, TPDK, UN).GetAsBoolean();
}

std::string CfgGetStringFor(PIDG Desc, int WS, int UZ, int SB, int IDM, const std::string& DE, int RR, const std::string& RD, const std::string& OP, const std::string& RA, const std::string& RS, const std::string& TPDK, const std::string& UN) {
    return Config()->ParamFor(Desc, WS, UZ, SB, IDM, DE, RR, RD, OP, RA, RS, TPDK, UN).GetAsString();
}

std::string CfgGetLongTextFor(PIDG Desc, int WS, int UZ, int SB, int IDM, const std::string& DE, int RR, const std::string& RD, const std::string& OP, const std::string& RA, const std::string& RS, const std::string& TPDK, const std::string& UN, int N) {
    return Config()->ParamFor(Desc, WS, UZ, SB, IDM, DE, RR, RD, OP, RA, RS, TPDK, UN).GetLongText(N);
}

void CfgSetIntegerFor(PIDG Desc, int WS, int UZ, int SB, int IDM, const std::string& DE, int RR, const std::string& RD, const std::string& OP, const std::string& RA, const std::string& RS, const std::string& TPDK, const std::string& UN, int Value) {
    Config()->ParamFor(Desc, WS, UZ, SB, IDM, DE, RR, RD, OP, RA, RS, TPDK, UN).SetAsInteger(Value);
}

void CfgSetBooleanFor(PIDG Desc, int WS, int UZ, int SB, int IDM, const std::string& DE, int RR, const std::string& RD, const std::string& OP, const std::string& RA, const std::string& RS, const std::string& TPDK, const std::string& UN, bool Value) {
    Config()->ParamFor(Desc, WS, UZ, SB, IDM, DE, RR, RD, OP, RA, RS, TPDK, UN).SetAsBoolean(Value);
}

void CfgSetStringFor(PIDG Desc, int WS, int UZ, int SB, int IDM, const std::string& DE, int RR, const std::string& RD, const std::string& OP, const std::string& RA, const std::string& RS, const std::string& TPDK, const std::string& UN, const std::string& Value) {
    Config()->ParamFor(Desc, WS, UZ, SB, IDM, DE, RR, RD, OP, RA, RS, TPDK, UN).SetAsString(Value);
}

void CfgSetLongTextFor(PIDG Desc, int WS, int UZ, int SB, int IDM, const std::string& DE, int RR, const std::string& RD, const std::string& OP, const std::string& RA, const std::string& RS, const std::string& TPDK, const std::string& UN, int N, const std::string& Text) {
    Config()->ParamFor(Desc, WS, UZ, SB, IDM, DE, RR, RD, OP, RA, RS, TPDK, UN).SetLongText(N, Text);
}

namespace {

// Gives the method the shape of a plain function, so that its address can be stored below. It
// stays local because nothing but that one assignment uses it.
void DatabaseName(std::string& Name) { Config()->GetDatabaseName(Name); }

}  // namespace

// Only stores addresses: the configuration object is not created here but by the first call that
// needs it, and running this twice changes nothing. A function whose parameters change must still
// fit its variable, and a new forwarding function is out of reach for the lower layers until it
// gets a line here.
void InitConfigHooks() {
    PhysicalTableNameHook = &PhysicalTableName;
    CompanyIdHook = &CompanyId;
    CfgGetIntegerHook = &CfgGetInteger;
    CfgGetBooleanHook = &CfgGetBoolean;
    CfgGetStringHook = &CfgGetString;
    CfgGetLongTextHook = &CfgGetLongText;
    CfgGetDateHook = &CfgGetDate;
    CfgSetIntegerHook = &CfgSetInteger;
    CfgSetBooleanHook = &CfgSetBoolean;
    CfgSetStringHook = &CfgSetString;
    CfgSetLongTextHook = &CfgSetLongText;
    CfgSetDateHook = &CfgSetDate;
    CfgGetIntegerForHook = &CfgGetIntegerFor;
    CfgGetBooleanForHook = &CfgGetBooleanFor;
    CfgGetStringForHook = &CfgGetStringFor;
    CfgGetLongTextForHook = &CfgGetLongTextFor;
    CfgSetIntegerForHook = &CfgSetIntegerFor;
    CfgSetBooleanForHook = &CfgSetBooleanFor;
    CfgSetStringForHook = &CfgSetStringFor;
    CfgSetLongTextForHook = &CfgSetLongTextFor;
    WorkDateHook = &WorkDate;
    AccountingYearHook = &AccountingYear;
    HasTimeConstantValueHook = &HasTimeConstantValue;
    NotifyChangeHook = &NotifyChangeProc;
    TimeConstantHook = &TimeConstant;
    ToggleTableLockHook = &ToggleTableLock;
    CurrentUserHook = &CurrentUser;
    InstallationCodeHook = &InstallationCode;
    SbDateDMMZPOHook = &SbDateDMMZPO;
    SbDateDMMZUZHook = &SbDateDMMZUZ;
    SbDateDMMZZAHook = &SbDateDMMZZA;
    WorkstationIdHook = &WorkstationId;
    UserIdHook = &UserId;
    // Serves the start context, which gets the database name from the configuration object through
    // this variable.
    AppStartDatabaseNameHook = &DatabaseName;
}

void InitializeConfig() { InitConfigHooks(); }

// A call through one of the procedure variables after this still arrives at Config(), which then
// raises EKel 20351 instead of making a second object.
void FinalizeConfig() {
    // ConfigOrNull, not Config(): a program that never used the configuration would otherwise
    // create the object here just to free it, and a repeated call would raise.
    if (TConfig* config = ConfigOrNull())
        config->Free();
}
