/*
 * Builds one form in an internal or external variant and moves its controls to and from a single
 * long configuration text, through a TCardSearchParamsEx. FExternal picks the parameter, the text
 * format, the names and sizes, and whether the folder controls exist. FormCreate fetches the
 * column lengths that ValidateCount uses as upper limits, so it must run before counts are
 * validated. Handlers keep dependent controls in step while the user edits; Load sets off some of
 * them too, which is why its order of assignments and the FLoading flag matter.
 */
#include "fCfgPRE.h"

#include "CGuptaEd.h"
#include "Conversions.h"
#include "ExtCtrls.h"
#include "Graphics.h"
#include "KelLook.h"
#include "KelTexts.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "cConfig.h"
#include "uSqlBuild.h"
#include "uSqlClause.h"
#include "uTCiseln.h"

namespace {

struct TIdentifierRow {
    const char* Box;
    const char* Edit;
    const char* Caption;
    const char* Column;
    // A member pointer lets Load and Save reach six separately named counts by index, so one loop
    // serves them all.
    int TCardSearchParams::* Count;
};
// The order must follow TCardSearchColumn: the row index is cast to it, and the same index selects
// entries of DOHLVAL, chkIdent, edPZ and FMaxCounts.
constexpr TIdentifierRow kIdentifiers[cscCount] = {
    {"chkKdSk", "edPZ_KdSk", "Sklad", "KDSK", &TCardSearchParams::PZKDSK},
    {"chkTiKa0", "edPZ_TiKa0", "Označení (SKP)", "TIKA0", &TCardSearchParams::PZTIKA0},
    {"chkTika1", "edPZ_TiKa1", "Identifikátor karty", "TIKA1", &TCardSearchParams::PZTIKA1},
    {"chkNzKa", "edPZ_NzKa", "Název karty", "NZKA", &TCardSearchParams::PZNZKA},
    {"chkCk", "edPZ_Ck", "Čárový kód", "CK", &TCardSearchParams::PZCK},
    {"chkPnKa", "edPZ_PnKa", "Popis", "PNKA", &TCardSearchParams::PZPNKA}};

// Clears the loading flag however the load ends.
struct TLoadingScope {
    bool& Flag;
    explicit TLoadingScope(bool& AFlag) : Flag(AFlag) { Flag = true; }
    ~TLoadingScope() { Flag = false; }
};

}  // namespace

TfrmCfgPRE::TfrmCfgPRE(TComponent* AOwner, bool AExternal)
    : TFrmBase(AOwner, CfgPanelScreenNo), FExternal(AExternal) {
    SetName(FExternal ? "frmCfgPRE2" : "frmCfgPRE1");
    SetBorderStyle(bsSingle);
    SetClientWidth(FExternal ? 448 : 484);
    SetClientHeight(FExternal ? 501 : 442);
    BuildControls();
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
}

std::string TfrmCfgPRE::Suffixed(const char* Name) const { return std::string(Name) + (FExternal ? "_ext" : "_int"); }

PIDG TfrmCfgPRE::Descriptor() const { return FExternal ? &IDG532 : &IDG524; }

void TfrmCfgPRE::BuildControls() {
    pnlCfgPRE = PlaceControl<TPanel>(this, this, FExternal ? "pnlCfgPRE2" : "pnlCfgPRE1", 0, 0, 400,
                                     FExternal ? 430 : 385);
    pnlCfgPRE->SetCaption("");
    pnlCfgPRE->SetBevelOuter(bvNone);
    // The empty rectangle is enough, since alClient makes the notebook fill the panel.
    Notebook = PlaceControl<TNotebook>(this, pnlCfgPRE, "Notebook", TRect{});
    Notebook->SetAlign(alClient);
    TWinControl* page = Notebook->AddPage("page1");
    auto check = [&](const char* name, int left, int top, int width, const char* caption) {
        auto* box = PlaceControl<TCheckBox>(this, page, Suffixed(name).c_str(), left, top, width, 17);
        box->SetCaption(caption);
        return box;
    };
    auto label = [&](const std::string& name, int left, int top, const char* caption) {
        auto* l = PlaceControl<TLabel>(this, page, name.c_str(), left, top, 0, 13);
        l->SetAutoSize(true);
        l->SetCaption(caption);
        return l;
    };
    // The external caption is longer by "(platí pro PRP)" and takes the
    // room the panel has beyond the internal one's 385.
    chkDohlAuto = check("chkDohlAuto", 5, 5, FExternal ? 390 : 385,
                        FExternal ? "Dohledávat cílovou kartu automaticky po zápisu zdrojové karty (platí pro PRP)"
                                  : "Dohledávat cílovou kartu automaticky po zadání zdrojové karty");
    // Carries the suffix _int on the external panel too, so a search by name must not build this
    // one with Suffixed.
    lblKombIdent = label("lblKombIdent_int", 5, 27, "Kombinace identifikátorů, podle kterých se dohledává cílová karta:");
    for (int i = 0; i < cscCount; ++i) {
        const TIdentifierRow& row = kIdentifiers[i];
        // Rows are 20 apart: the sixth box stands at 46 + 20 * 5 = 146 and its edit, 2 higher, at
        // 144.
        const int top = 46 + 20 * i;
        chkIdent[i] = check(row.Box, 5, top, 110, row.Caption);
        chkIdent[i]->OnClick = [this](TObject* Sender) { chkKdSk_intClick(Sender); };
        edPZ[i] = PlaceControl<TGuptaEdit>(this, page, Suffixed(row.Edit).c_str(), 120, top - 2, 26, 19);
        edPZ[i]->SetActionCode(TActionCode::acINTEGER);
        edPZ[i]->SetWidth(26);
        // Captured by value, because the loop variable is gone by the time the edit is validated.
        const auto column = static_cast<TCardSearchColumn>(i);
        edPZ[i]->OnValidateOk = [this, column](const std::string&, bool) { ValidateCount(column); };
    }
    lblPocZnaku = label(Suffixed("lblPocZnaku"), 152, 48, "- počet rozhodných znaků zleva");
    lblPouzeRs = label(Suffixed("lblPouzeRs"), 5, 172, "Dohledávat cílové karty v řadě skladu");
    edPouzeRS = PlaceControl<TGuptaEdit>(this, page, Suffixed("edPouzeRS").c_str(), 195, 169, 41, 19);
    edPouzeRS->SetActionCode(TActionCode::acRS);
    edPouzeRS->SetWidth(41);
    edPouzeRS->OnChange = [this](TObject* Sender) { edPouzeRS_intChange(Sender); };
    lblPouzeKdSk = label(Suffixed("lblPouzeKdSk"), 5, 195, "Dohledávat cílové karty ve skladu");
    edPouzeKdSk = PlaceControl<TGuptaEdit>(this, page, Suffixed("edPouzeKdSk").c_str(), 195, 192, 81, 19);
    edPouzeKdSk->SetActionCode(TActionCode::acKDSK);
    edPouzeKdSk->SetWidth(81);
    edPouzeKdSk->OnSetBeforeCiselnik = [this](TObject* Sender, bool& Break, bool Validating) {
        edPouzeKdSk_intSetBeforeCiselnik(Sender, Break, Validating);
    };
    edPouzeKdSk->OnBeforeShowCiselnik = [this](TObject* Sender, std::string& Caption) {
        edPouzeKdSk_intBeforeShowCiselnik(Sender, Caption);
    };
    chkAutoNovaKar = check("chkAutoNovaKar", 5, 220, 385, "Pokud není karta nalezena, automaticky zakládat novou");
    chkAutoNovaKar->OnClick = [this](TObject* Sender) { chkAutoNovaKar_intClick(Sender); };
    chkPotvrNovaKar = check("chkPotvrNovaKar", 25, 240, 365, "Potvrzovat založení nové karty");
    chkPridatDoCn = check("chkPridatDoCn", 25, 260, 365, "Automaticky přidat novou kartu do ceníků (dle skupiny)");
    chkZobrVyberSKL = check("chkZobrVyberSKL", 5, 282, 385,
                            "Automaticky zobrazovat okno Výběr ze skladu pro cílovou kartu");
    lblInfo = PlaceControl<TLabel>(this, page, "lblInfo", 5, 306, 390, 26);
    lblInfo->SetWordWrap(true);
    lblInfo->Font()->SetColor(clMaroon);
    lblInfo->SetCaption("Dohledávání cílové karty v řadě skladu funguje, pokud je povolen převod mezi řadami skladu "
                        "(menu Speciální - Převody mezi různými řadami skladů). ");
    if (FExternal)
        BuildFolders(page);
}

void TfrmCfgPRE::FormCreate(TObject* Sender) {
    TFrmBase::FormCreate(Sender);
    Notebook->SetActivePage("page1");
    edPouzeRS->Required = false;
    lblInfo->SetCaption(::GetText(1503) + ::GetText(1504));
    // Until this loop has run the limits are all 0, and ValidateCount would lower any typed count
    // to 0.
    for (int i = 0; i < cscCount; ++i)
        FMaxCounts[i] = GetColumnLength("SKLKARS", -1, kIdentifiers[i].Column);
    if (FExternal) {
        lblDirExp->SetCaption(::GetText(1588));
        lblDirImp->SetCaption(::GetText(1589));
    }
}

// ---- load and save ----

void TfrmCfgPRE::Load() {
    // Checking the boxes one by one can pass through a state with none checked. The flag stops
    // chkKdSk_intClick from checking a box again in the middle of the load.
    const TLoadingScope loading(FLoading);
    FLoadFailed = false;
    TCardSearchParamsEx params;
    try {
        // Fetching and parsing both happen before a control is touched, so a failure leaves the
        // controls as they were. The exception still goes on to the caller after FLoadFailed is
        // set.
        const std::string text = Config()->Param(Descriptor(), 0, "PRE", -1, "", "").GetLongText(0);
        if (FExternal)
            TextToCardSearchParamsEx(text, params);
        else
            TextToCardSearchParams(text, params);
    } catch (...) {
        FLoadFailed = true;
        throw;
    }
    chkDohlAuto->SetChecked(params.DOHLKAR);
    for (int i = 0; i < cscCount; ++i) {
        chkIdent[i]->SetChecked(params.DOHLVAL[i]);
        edPZ[i]->SetText(IntToStr(params.*kIdentifiers[i].Count));
    }
    // The series must be set before the stock: a change of the series edit runs
    // edPouzeRS_intChange, which empties the stock edit and would wipe a value loaded earlier.
    edPouzeRS->SetText(params.POUZERS);
    edPouzeKdSk->SetText(params.POUZEKDSK);
    chkAutoNovaKar->SetChecked(params.NOVAKAR);
    chkPotvrNovaKar->SetChecked(params.POTVRNOVAKAR);
    chkPridatDoCn->SetChecked(params.PRIDCN);
    chkZobrVyberSKL->SetChecked(params.ZOBRCISKAR);
    if (FExternal) {
        edDirExp->SetText(params.DIREXP);
        edDirImp->SetText(params.DIRIMP);
    }
    // Both handlers are called directly, so that the dependent controls are right even where a box
    // already had its loaded state and no click followed.
    chkAutoNovaKar_intClick(chkAutoNovaKar);
    // With KDSK checked, this empties the stock edit just filled: a fixed stock and a match by
    // stock exclude each other, whatever the stored text held.
    chkKdSk_intClick(chkIdent[cscKDSK]);
}

// After a failed load the controls hold the design state, not the stored
// settings: writing them would lose the stored text.
void TfrmCfgPRE::Save() {
    if (FLoadFailed)
        return;
    TCardSearchParamsEx params;
    params.DOHLKAR = chkDohlAuto->Checked();
    for (int i = 0; i < cscCount; ++i) {
        params.DOHLVAL[i] = chkIdent[i]->Checked();
        // Text that is not a number, or an empty edit, is stored as 0.
        params.*kIdentifiers[i].Count = StrToIntDef(edPZ[i]->GetText(), 0);
    }
    params.POUZERS = edPouzeRS->GetText();
    params.POUZEKDSK = edPouzeKdSk->GetText();
    params.NOVAKAR = chkAutoNovaKar->Checked();
    params.POTVRNOVAKAR = chkPotvrNovaKar->Checked();
    params.PRIDCN = chkPridatDoCn->Checked();
    params.ZOBRCISKAR = chkZobrVyberSKL->Checked();
    std::string text;
    // The folder edits exist only on the external panel and are null on the internal one, so they
    // are read only in this branch.
    if (FExternal) {
        params.DIREXP = edDirExp->GetText();
        params.DIRIMP = edDirImp->GetText();
        text = CardSearchParamsExToText(params);
    } else {
        text = CardSearchParamsToText(params);
    }
    TConfigOvl& param = Config()->Param(Descriptor(), 0, "PRE", -1, "", "");
    if (param.GetLongText(0) != text)
        param.SetLongText(0, text);
}

// ---- the identifiers and the new card ----

void TfrmCfgPRE::chkKdSk_intClick(TObject* Sender) {
    auto* clicked = static_cast<TCheckBox*>(Sender);
    if (!FLoading) {
        bool any = false;
        for (TCheckBox* box : chkIdent)
            any = any || box->Checked();
        if (!any) {
            // If CK was the only checked box and is cleared, it is checked again here. That raises
            // a nested click which finds a checked box and updates the edits, so this outer call
            // can stop.
            clicked->SetChecked(true);
            return;  // the click of the check did the rest
        }
    }
    for (int i = 0; i < cscCount; ++i)
        SetEditReadOnlyLook(edPZ[i], !chkIdent[i]->Checked());
    if (clicked == chkIdent[cscKDSK] && clicked->Enabled()) {
        // When target cards are matched by KDSK, a single fixed stock makes no sense beside it, so
        // the edit is emptied and made read-only; clearing the box opens it again, still empty.
        if (clicked->Checked())
            edPouzeKdSk->SetText("");
        SetEditReadOnlyLook(edPouzeKdSk, clicked->Checked());
    }
}

void TfrmCfgPRE::chkAutoNovaKar_intClick(TObject*) {
    // The two options below apply only when a new card is created automatically. Disabling them
    // keeps their check marks, and Save stores those marks as they stand.
    const bool on = chkAutoNovaKar->Checked() && chkAutoNovaKar->Enabled();
    chkPotvrNovaKar->SetEnabled(on);
    chkPridatDoCn->SetEnabled(on);
}

void TfrmCfgPRE::ValidateCount(TCardSearchColumn Column) {
    TGuptaEdit* edit = edPZ[Column];
    // Text that is not a number counts as 0 and so ends as 1. With a limit of 30, a typed 45
    // becomes 30 and a typed 12 is left alone.
    const int typed = StrToIntDef(edit->GetText(), 0);
    int count = typed;
    if (count <= 0)
        count = 1;
    // The upper limit is applied last, so it wins over the minimum of 1 if the two conflict.
    if (count > FMaxCounts[Column])
        count = FMaxCounts[Column];
    if (count != typed)
        edit->SetText(IntToStr(count));
}

// ---- the stock restriction ----

void TfrmCfgPRE::edPouzeRS_intChange(TObject*) { edPouzeKdSk->SetText(""); }

std::string TfrmCfgPRE::GetEffectiveRS() {
    std::string series = edPouzeRS->GetText();
    if (series.empty())
        GetRS(series);
    return series;
}

void TfrmCfgPRE::edPouzeKdSk_intSetBeforeCiselnik(TObject*, bool&, bool) {
    // Set anew each time the list is about to be used, so the filter follows the current series
    // edit, or the form's own series when that edit is empty.
    edPouzeKdSk->Ciselnik().SetWhere("RS = " + SqlStringLiteral(GetEffectiveRS()));
}

void TfrmCfgPRE::edPouzeKdSk_intBeforeShowCiselnik(TObject*, std::string& Caption) {
    // Names the same series as the filter, so the user sees in the title which series the offered
    // stocks come from.
    Caption += " " + GetEffectiveRS();
}
