/*
 * Gives callers one front for browsing a code list and for the list services behind it. A browsing
 * goes through CreateBrowser, then settings such as SetCallerEdit, then Execute, which waits in a
 * modal loop and reads the result, and finally CloseBrowser. Created and Shown record how far this
 * has come, and the browser is tested for null before each use because the form can be freed on
 * its own. Most other methods hand their call to the shared environment; when there is none, some
 * throw a numbered EKel and others do nothing or return an empty answer.
 */
#include "uNewCis.h"

#include "Forms.h"
#include "KelErrors.h"
#include "KelFiles.h"
#include "SysStrings.h"
#include "SysUtils.h"
#include "Conversions.h"
#include "cConfig.h"
#include "fCisInv.h"
#include "fCisZobr.h"
#include "uCisEnv.h"
#include "uTCiseln.h"

TCallModifyCiselnikHook CallModifyCiselnikHook;

// The hook fills the pointer and the caller owns what it gets. The result is null when no hook is
// set or the hook supplies nothing, so callers must test it.
std::unique_ptr<TCallModifyCiselnik> CreateModifyCiselnik(TCiselnik* Descriptor) {
    std::unique_ptr<TCallModifyCiselnik> modifier;
    if (CallModifyCiselnikHook)
        CallModifyCiselnikHook(modifier, Descriptor);
    return modifier;
}

namespace {

std::unique_ptr<TKelNewCiselnik> PrimaryFront;
std::unique_ptr<TKelNewCiselnik> SecondaryFront;

// For calls that cannot go on without an environment; the caller chooses the error number.
TCiselnikEnvironment& EnvironmentOr(int Error) {
    TCiselnikEnvironment* environment = CiselnikEnvironment();
    if (!environment)
        throw EKel(Error);
    return *environment;
}

// The comparison is exact, so the code must already be in upper case.
bool IsAddressList(const std::string& UpperCode) { return UpperCode == "AD" || UpperCode == "AD_COMPRESS_ONLY"; }

}  // namespace

// Made on first use and owned by this file. The pointer is dead after FreeKelNewCiselnikFronts,
// and a later call makes a new front, so callers should not store it beyond that.
TKelNewCiselnik* GetKelNewCiselnik() {
    if (!PrimaryFront)
        PrimaryFront = std::make_unique<TKelNewCiselnik>();
    return PrimaryFront.get();
}

// A front with its own browser and flags, so it can browse while the primary one is still shown.
TKelNewCiselnik* GetKelNewCiselnikSecondary() {
    if (!SecondaryFront)
        SecondaryFront = std::make_unique<TKelNewCiselnik>();
    return SecondaryFront.get();
}

void FreeKelNewCiselnikFronts() {
    PrimaryFront.reset();
    SecondaryFront.reset();
}

TKelNewCiselnik::~TKelNewCiselnik() {
    Shown = 0;
    Created = 0;
}

bool TKelNewCiselnik::CreateBrowser(TCiselnik* ADescriptor) {
    // A browser that already exists is kept along with its descriptor, and ADescriptor is ignored;
    // to browse another list, call CloseBrowser first.
    if (Created)
        return true;
    Descriptor = ADescriptor;
    try {
        // The active form becomes the owner and frees the browser with itself, which is one way
        // Browser() turns null while Created is still 1.
        FBrowser = Create<TfZobrazeniCiselnikuA>(Screen->ActiveForm(), ADescriptor);
    } catch (const std::exception& e) {
        throw EKel(21011, e);
    }
    // Set only after the form exists, so a failed creation can simply be tried again.
    Created = 1;
    return true;
}

void TKelNewCiselnik::SizeBrowser(HWND CallerHandle) {
    TfZobrazeniCiselnikuA* browser = Browser();
    if (!Created || !browser)
        return;
    int width = 0;
    int height = 0;
    int extraHeight = 0;
    // A saved size is used unscaled but cut to the screen: a saved width of 3000 on a 1920 pixel
    // screen gives 1920. A saved 0 falls back to 492 by 224. Sizes from the descriptor are scaled
    // instead.
    if (browser->LoadSavedSize(width, height)) {
        width = std::min(width, Screen->Width());
        height = std::min(height, Screen->Height());
        browser->SetClientWidth(width == 0 ? 492 : width);
        browser->SetClientHeight(height == 0 ? 224 : height);
    } else {
        browser->SetClientWidth(ScalePixels(Descriptor->DialogWidth() == 0 ? 492 : Descriptor->DialogWidth()));
        browser->SetClientHeight(ScalePixels(Descriptor->DialogHeight() == 0 ? 224 : Descriptor->DialogHeight()));
        // The extra height goes only into the placement below; the form itself does not grow.
        if (IsAddressList(UpperCase(Descriptor->TableCode())))
            extraHeight = ScalePixels(112);
    }
    PlaceDropDown(browser, browser->Height() + extraHeight, CallerHandle);
}

void TKelNewCiselnik::Execute(HWND CallerHandle, Byte& NotFound, Byte& ResultKind, std::string& Code) {
    // A nested call during the modal loop returns here and leaves the caller's variables
    // untouched.
    if (Shown)
        return;
    if (!Created)
        throw EKel(21131);
    SizeBrowser(CallerHandle);
    // Cleared early, so the code is empty if the browser disappears; NotFound and ResultKind then
    // keep the caller's values.
    Code.clear();
    TfZobrazeniCiselnikuA* browser = Browser();
    if (!browser)
        return;
    browser->SetCallerHandle(CallerHandle);
    Shown = 1;
    // The modal loop runs other code that may free the form. The handle then reads null, and no
    // result is fetched from a dead object.
    TComponentRef<TfZobrazeniCiselnikuA> alive(browser);
    browser->ShowModal();
    if (TfZobrazeniCiselnikuA* still = alive.Get())
        still->GetResult(NotFound, ResultKind, Code);
}

bool TKelNewCiselnik::CloseBrowser() {
    if (!Created) {
        Shown = 0;
        Created = 0;
        return false;
    }
    // Mend: without an environment nobody keeps the browser.
    const TCiselnikEnvironment* environment = CiselnikEnvironment();
    // False means that nothing was freed, here because the environment keeps the browser for later
    // use.
    if (environment && environment->KeepBrowser)
        return false;
    if (TfZobrazeniCiselnikuA* browser = Browser())
        browser->Free();
    FBrowser = nullptr;
    Shown = 0;
    Created = 0;
    return true;
}

void TKelNewCiselnik::SetCaption(const std::string& Text) {
    if (TfZobrazeniCiselnikuA* browser = Browser(); Created && browser)
        browser->SetBrowserCaption(Text);
}

bool TKelNewCiselnik::LocateCode(const std::string& Value, bool Prefix, TCiselnik* ADescriptor, bool UseKeyColumn) {
    // Mend: a numbered error instead of reaching a missing environment.
    TCiselnikEnvironment& environment = EnvironmentOr(21140);
    const int row = environment.LocateCode(ADescriptor, Value, Prefix, UseKeyColumn);
    environment.LastFoundRow = row;
    // An exact search that misses an archived code switches the archived entries on, but this call
    // still returns false. A prefix search leaves the setting alone.
    if (row == -1 && !Prefix && IsArchivedCode(Value))
        ADescriptor->SetShowArchived(1);
    if (row == -1)
        return false;
    // The row is returned as found even when no browser is shown; only the move of the grid is
    // left out.
    if (TfZobrazeniCiselnikuA* browser = Browser(); Created && Shown && browser) {
        browser->SetTargetRecord(row);
        browser->GoToTargetRecord();
    }
    return true;
}

bool TKelNewCiselnik::ModifyEntry(const std::string& Key, int Mode, TCiselnik* ADescriptor, int Year,
                                  Byte ConfirmDelete) {
    Descriptor = ADescriptor;
    // Emptied before the modifier is made, so that a call without one does not leave the previous
    // entry's results behind.
    ResultValues.clear();
    ResultColumns.clear();
    std::unique_ptr<TCallModifyCiselnik> modifier = CreateModifyCiselnik(ADescriptor);
    if (!modifier)
        return false;
    const bool saved = modifier->Modify(Key, Mode, Year, ConfirmDelete != 0);
    // Fetched whether or not the entry was saved, and before the modifier is destroyed on return.
    modifier->GetResultValues(ResultValues);
    modifier->GetResultColumns(ResultColumns);
    return saved;
}

void TKelNewCiselnik::LookupValue(TCiselnik* ADescriptor, const std::string& Value, const std::string& Column,
                                  bool FirstRowWhenMissing, std::string& Result) {
    Descriptor = ADescriptor;
    // Mend: without an environment the lookup fails with its own number.
    TCiselnikEnvironment* environment = CiselnikEnvironment();
    // The missing environment is wrapped in 21021 like any failed lookup, so callers meet one
    // outer number and find the cause inside.
    if (!environment)
        throw EKel(21021, EKel(21140));
    try {
        environment->LookupValue(ADescriptor, Value, Column, FirstRowWhenMissing, Result);
    } catch (const std::exception& e) {
        throw EKel(21021, e);
    }
}

void TKelNewCiselnik::GetSelectedAtmd(std::string& Atmd) {
    Atmd.clear();
    if (TfZobrazeniCiselnikuA* browser = Browser())
        browser->GetSelectedAtmd(Atmd);
}

int TKelNewCiselnik::GetSelectedCardId() {
    TfZobrazeniCiselnikuA* browser = Browser();
    return browser ? browser->GetSelectedCardId() : 0;
}

// The code is always remembered in the front, but reaches the browser only while it is shown.
void TKelNewCiselnik::SetCurrentCode(const std::string& Code) {
    CurrentCode = Code;
    if (TfZobrazeniCiselnikuA* browser = Browser(); Created && Shown && browser)
        browser->SetPresetCode(Code);
}

// Nothing is stored without a browser, so call this after CreateBrowser and before Execute. The
// same holds for SetLocateText.
void TKelNewCiselnik::SetCallerEdit(TWinControl* Edit) {
    if (TfZobrazeniCiselnikuA* browser = Browser())
        browser->SetCallerEdit(Edit);
}

void TKelNewCiselnik::SetLocateText(const std::string& Text) {
    if (TfZobrazeniCiselnikuA* browser = Browser())
        browser->SetLocateText(Text);
}

void TKelNewCiselnik::SetYear(int Year) { EnvironmentOr(21140).SetYear(Year); }
void TKelNewCiselnik::SetCompany(int Company) { EnvironmentOr(21140).SetCompany(Company); }
// Each series has its own error number, so the message tells which setting failed. The matching
// getters do not throw and answer an empty text instead.
void TKelNewCiselnik::SetAddressSeries(const std::string& RA) { EnvironmentOr(21206).AddressSeries = RA; }
void TKelNewCiselnik::SetStockSeries(const std::string& RS) { EnvironmentOr(21207).StockSeries = RS; }
int TKelNewCiselnik::GetYear() { return EnvironmentOr(21140).GetYear(); }

void TKelNewCiselnik::GetAddressSeries(std::string& RA) {
    const TCiselnikEnvironment* environment = CiselnikEnvironment();
    RA = environment ? environment->AddressSeries : std::string();
}

void TKelNewCiselnik::GetStockSeries(std::string& RS) {
    const TCiselnikEnvironment* environment = CiselnikEnvironment();
    RS = environment ? environment->StockSeries : std::string();
}

void TKelNewCiselnik::InvalidateList(TCiselnik* ADescriptor) {
    if (TCiselnikEnvironment* environment = CiselnikEnvironment())
        environment->InvalidateList(ADescriptor);
}

void TKelNewCiselnik::CloseAllLists() {
    if (TCiselnikEnvironment* environment = CiselnikEnvironment())
        environment->CloseAllLists();
}

void TKelNewCiselnik::OpenList(TCiselnik* ADescriptor) {
    if (TCiselnikEnvironment* environment = CiselnikEnvironment())
        environment->OpenList(ADescriptor);
}

int TKelNewCiselnik::GetRecordCount(TCiselnik* ADescriptor) {
    TCiselnikEnvironment* environment = CiselnikEnvironment();
    // The -1 keeps a missing environment apart from an empty list, whose count is 0.
    return environment ? environment->GetRecordCount(ADescriptor) : -1;
}

void TKelNewCiselnik::GetCardSearchExpression(TCiselnik* ADescriptor, std::string& Text) {
    Text.clear();
    if (TCiselnikEnvironment* environment = CiselnikEnvironment())
        environment->CardSearchExpressionOf(ADescriptor, Text);
}

void TKelNewCiselnik::SetConfigContext(PIDG CfgParam, int Module, const std::string& DE, int RR,
                                       const std::string& RD, const std::string& OP) {
    if (TCiselnikEnvironment* environment = CiselnikEnvironment())
        environment->SetConfigContext(CfgParam, Module, DE, RR, RD, OP);
}

bool TKelNewCiselnik::IsArchivedCode(const std::string& Value) {
    TCiselnikEnvironment* environment = CiselnikEnvironment();
    return environment && environment->IsArchivedCode(Value);
}

void TKelNewCiselnik::ApplyConfiguredOptions(PIDG CfgParam, int Module, const std::string& DE, int RR,
                                             const std::string& RD, const std::string& OP, TCiselnik* ADescriptor) {
    // Without an environment or a parameter the descriptor keeps the options it has.
    if (!CiselnikEnvironment() || !CfgParam)
        return;
    std::string value;
    try {
        value = Config()->Param(CfgParam, Module, DE, RR, RD, OP).GetAsString();
    } catch (const std::exception& e) {
        throw EKel(21283, e);
    }
    // The first character rules opening by itself, the second opening on Enter, and only a capital
    // A switches on. "AN" gives 1 and 0, "NA" gives 0 and 1, and an empty value turns both off.
    ADescriptor->SetAutoOpen(!value.empty() && value[0] == 'A' ? 1 : 0);
    ADescriptor->SetOpenOnEnter(value.size() > 1 && value[1] == 'A' ? 1 : 0);
}
