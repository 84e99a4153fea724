/*
 * Connects the code-list edits with the engine that shows and searches the lists. A component
 * holds a plain pointer to one of two shared fronts and passes its calls on, so a year, company or
 * series set through one component also holds for the others on the same front. Without a front
 * the calls do nothing or answer false, 0, -1 or an empty text. InstallCodeListLookups gives the
 * common library a maker for these components and the value checks; RemoveCodeListLookups takes
 * them back and then frees the fronts.
 */
#include "cKELCis.h"

#include "Controls.h"
#include "KelDates.h"
#include "uNewCis.h"
#include "uTstFK.h"
#include "uValueCheck.h"

TKelNewCiselnikMain::TKelNewCiselnikMain(TComponent* AOwner) : TKelNewCiselnikMain(AOwner, GetKelNewCiselnik()) {}

// The front is neither owned nor checked here and may be null, which is why the methods below test
// Engine before using it.
TKelNewCiselnikMain::TKelNewCiselnikMain(TComponent* AOwner, TKelNewCiselnik* Front)
    : TCodeListLookup(AOwner), Engine(Front) {}

TKelNewCiselnikMain* TKelNewCiselnikMain::CreateSecondary(TComponent* AOwner) {
    return Create<TKelNewCiselnikMain>(AOwner, GetKelNewCiselnikSecondary());
}

// The lambda captures nothing, so it may be kept and called at any time; the front is fetched only
// when a lookup is made.
TCodeListLookupMaker KelNewCiselnikMaker() {
    return [](TComponent* Owner, bool Secondary) -> TCodeListLookup* {
        return Secondary ? TKelNewCiselnikMain::CreateSecondary(Owner) : Create<TKelNewCiselnikMain>(Owner);
    };
}

void InstallCodeListLookups() {
    SetCodeListLookupMaker(KelNewCiselnikMaker());
    CheckKDMJExistsHook = &CheckKDMJExists;
    CheckATBOHook = &CheckATBO;
    CheckRAExistsHook = &CheckRAExists;
    CheckADExistsHook = &CheckADExists;
}

// The fronts are freed last, when neither the maker nor a hook can lead to them any more.
// Components still alive keep their raw Engine pointer, so they must not be used after this call.
void RemoveCodeListLookups() {
    SetCodeListLookupMaker({});
    CheckKDMJExistsHook = nullptr;
    CheckATBOHook = nullptr;
    CheckRAExistsHook = nullptr;
    CheckADExistsHook = nullptr;
    FreeKelNewCiselnikFronts();
}

bool TKelNewCiselnikMain::CreateBrowser(TCiselnik* Descriptor) { return Engine && Engine->CreateBrowser(Descriptor); }

void TKelNewCiselnikMain::SetCaption(const std::string& Caption) {
    if (Engine)
        Engine->SetCaption(Caption);
}

void TKelNewCiselnikMain::SetInitialValue(const std::string& Value) {
    if (Engine)
        Engine->SetLocateText(Value);
}

// Code is emptied before anything else, so the caller never mistakes an old code for a new choice.
// Without a front, NotFound and Result stay as they were passed in.
void TKelNewCiselnikMain::Execute(TWinControl* Edit, Byte& NotFound, TCiselnikResult& Result, std::string& Code) {
    Code.clear();
    if (!Engine)
        return;
    Engine->SetCallerEdit(Edit);
    // The kind goes both ways: the engine takes it as a Byte by reference, so the enum is copied
    // into a local and the engine's answer is converted back afterwards.
    Byte kind = static_cast<Byte>(Result);
    Engine->Execute(Edit ? Edit->Handle() : nullptr, NotFound, kind, Code);
    Result = static_cast<TCiselnikResult>(kind);
}

std::string TKelNewCiselnikMain::GetSelectedKey() {
    std::string atmd;
    if (Engine)
        Engine->GetSelectedAtmd(atmd);
    return atmd;
}

int TKelNewCiselnikMain::GetSelectedCardId() { return Engine ? Engine->GetSelectedCardId() : 0; }

bool TKelNewCiselnikMain::CloseBrowser() { return Engine && Engine->CloseBrowser(); }

bool TKelNewCiselnikMain::IsBrowserShown() { return Engine && Engine->IsBrowserShown(); }

void TKelNewCiselnikMain::SetCurrentCode(const std::string& Code) {
    if (Engine)
        Engine->SetCurrentCode(Code);
}

// The unnamed third parameter is required by the base class's signature but has no effect here.
bool TKelNewCiselnikMain::LocateCode(const std::string& Value, bool Prefix, bool, TCiselnik* Descriptor,
                                     bool AltColumn) {
    return Engine && Engine->LocateCode(Value, Prefix, Descriptor, AltColumn);
}

// The year is shortened to two digits on the way down, whereas SetYear passes its value on
// unchanged.
bool TKelNewCiselnikMain::ModifyEntry(const std::string& Key, int Mode, TCiselnik* Descriptor, int Year, Byte Flag) {
    return Engine && Engine->ModifyEntry(Key, Mode, Descriptor, YearToTwoDigits(Year), Flag);
}

// The engine answers through an out parameter; the local turns that into a return value, which
// stays empty without a front.
std::string TKelNewCiselnikMain::LookupValue(TCiselnik* Descriptor, const std::string& Key, const std::string& Column,
                                             bool Flag) {
    std::string result;
    if (Engine)
        Engine->LookupValue(Descriptor, Key, Column, Flag, result);
    return result;
}

void TKelNewCiselnikMain::SetYear(int Year) {
    if (Engine)
        Engine->SetYear(Year);
}

void TKelNewCiselnikMain::SetCompany(int Company) {
    if (Engine)
        Engine->SetCompany(Company);
}

void TKelNewCiselnikMain::SetAddressSeries(const std::string& Series) {
    if (Engine)
        Engine->SetAddressSeries(Series);
}

void TKelNewCiselnikMain::SetStockSeries(const std::string& Series) {
    if (Engine)
        Engine->SetStockSeries(Series);
}

// Here -1 marks the missing front, whereas 0 could also be read as the two-digit form of 2000.
int TKelNewCiselnikMain::GetYear() { return Engine ? Engine->GetYear() : -1; }

std::string TKelNewCiselnikMain::GetAddressSeries() {
    std::string series;
    if (Engine)
        Engine->GetAddressSeries(series);
    return series;
}

std::string TKelNewCiselnikMain::GetStockSeries() {
    std::string series;
    if (Engine)
        Engine->GetStockSeries(series);
    return series;
}

void TKelNewCiselnikMain::InvalidateList(TCiselnik* Descriptor) {
    if (Engine)
        Engine->InvalidateList(Descriptor);
}

void TKelNewCiselnikMain::OpenList(TCiselnik* Descriptor) {
    if (Engine)
        Engine->OpenList(Descriptor);
}

// A missing front gives -1, which keeps it apart from an empty list with its count of 0.
int TKelNewCiselnikMain::GetRecordCount(TCiselnik* Descriptor) {
    return Engine ? Engine->GetRecordCount(Descriptor) : -1;
}

std::string TKelNewCiselnikMain::GetListCondition(TCiselnik* Descriptor) {
    std::string condition;
    if (Engine)
        Engine->GetCardSearchExpression(Descriptor, condition);
    return condition;
}

// The engine takes these arguments in another order: DRE, ROK, RADA, KOP and the descriptor last.
// DRE, RADA and KOP are all strings, so mixing them up would still compile; SetConfigContext below
// has the same reversal.
void TKelNewCiselnikMain::ApplyConfiguredOptions(PIDG IDG, int IDM, TCiselnik* Descriptor, const std::string& KOP,
                                                 const std::string& RADA, int ROK, const std::string& DRE) {
    if (Engine)
        Engine->ApplyConfiguredOptions(IDG, IDM, DRE, ROK, RADA, KOP, Descriptor);
}

void TKelNewCiselnikMain::SetConfigContext(PIDG IDG, int IDM, const std::string& KOP, const std::string& RADA,
                                           int ROK, const std::string& DRE) {
    if (Engine)
        Engine->SetConfigContext(IDG, IDM, DRE, ROK, RADA, KOP);
}

// Acts on the shared front, so it also affects the lists of other components on that front.
void TKelNewCiselnikMain::CloseAllLists() {
    if (Engine)
        Engine->CloseAllLists();
}
