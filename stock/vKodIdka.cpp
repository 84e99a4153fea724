/*
 * Reads, shows and stores the settings that say which fields make a stock card of one series
 * unique. Each setting is a separate configuration parameter found through KeyParam, and
 * ReadCardKeySettings gathers the nine into one struct for callers and for the frame. The frame
 * copies the struct into its controls in ReadCfg, SetViewMode opens or locks them, and OK writes
 * them back in SaveCfg. Loops pair kParams, FChecks and FLengths by index, so the three must keep
 * the same field order.
 */
#include "vKodIdka.h"

#include "BtnActionCode.h"
#include "CGuptaEd.h"
#include "KelLook.h"
#include "KelMessages.h"
#include "KelSpeedButton.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "cConfig.h"
#include "uCfgDef_params.h"

#include <variant>

namespace {

// The nine parameters in the order of the settings: the switch, the four
// key fields, their four lengths.
const PIDG kParams[] = {&IDG935, &IDG936, &IDG937, &IDG938, &IDG939, &IDG940, &IDG941, &IDG942, &IDG943};

// Reads and writes both come through here, so they meet on the same parameter: current company,
// "SKL" and the series. A change to one of these arguments would make stored settings unreachable
// under the new key.
TConfigOvl& KeyParam(PIDG Desc, const std::string& RS) {
    return Config()->ParamFor(Desc, -1, -1, Config()->GetCompanyId(), 0, "SKL", -1, "", "", "", RS, "", "");
}

// The value, or with ShownDefaults the descriptor's default where the stored
// text does not read as the type (20031 for a yes/no, 20029 for a number).
template <class T>
T ReadValue(PIDG Desc, const std::string& RS, bool ShownDefaults, T (TConfigOvl::*Read)(), int Unreadable) {
    // The lookup stands inside the try as well, so an EConfigError from KeyParam is judged by the
    // same rule as one from the read.
    try {
        return (KeyParam(Desc, RS).*Read)();
    } catch (const EConfigError& e) {
        // The default replaces just the one error code that means unreadable text for this type.
        // Other errors go on to the caller unchanged, even with ShownDefaults.
        if (!ShownDefaults || e.Code != Unreadable)
            throw;
        // T has to be the type the descriptor's default holds; std::get throws on another one.
        return std::get<T>(Desc->DefaultValue);
    }
}

}  // namespace

bool ReadCardKeySettings(const std::string& RS, TCardKeySettings& Settings, bool ShownDefaults) {
    // Settings stays as the caller passed it.
    if (RS.empty())
        return false;
    // These pointers follow the order of kParams: flags take entries 0 to 4, lengths entries 5 to
    // 8. LenNZKA, for example, is lengths[2] and comes from kParams[7], IDG942.
    bool* flags[] = {&Settings.Enabled, &Settings.UseTIKA0, &Settings.UseTIKA1, &Settings.UseNZKA, &Settings.UseCK};
    int* lengths[] = {&Settings.LenTIKA0, &Settings.LenTIKA1, &Settings.LenNZKA, &Settings.LenCK};
    for (int i = 0; i < 5; ++i)
        *flags[i] = ReadValue<bool>(kParams[i], RS, ShownDefaults, &TConfigOvl::GetAsBoolean, 20031);
    for (int i = 0; i < 4; ++i)
        *lengths[i] = ReadValue<int>(kParams[5 + i], RS, ShownDefaults, &TConfigOvl::GetAsInteger, 20029);
    return true;
}

// The empty series is ruled out before the parameter is looked up. No default is put in here, so
// an error of the read reaches the caller.
bool IsCardKeyCheckOn(const std::string& RS) { return !RS.empty() && KeyParam(&IDG935, RS).GetAsBoolean(); }

TfrmKodIDKA::TfrmKodIDKA(TComponent* AOwner) : TPanel(AOwner) {
    SetName("frmKodIDKA");
    SetCaption("");
    SetBevelOuter(bvNone);
    SetBounds(0, 0, 403, 224);
    gbKontrola = PlaceControl<TGroupBox>(this, this, "gbKontrola", 4, 2, 395, 186);
    gbKontrola->SetCaption("Kontrola jednoznačnosti skladové karty");
    chkPoJdIdKa = PlaceControl<TCheckBox>(this, gbKontrola, "chkPoJdIdKa", 10, 18, 260, 17);
    chkPoJdIdKa->SetCaption("Kontrolovat jednoznačnost skladové karty");
    auto* lbRS = PlaceControl<TLabel>(this, gbKontrola, "lbRS", 280, 20, 60, 14);
    lbRS->SetCaption("Nastavení pro RS");
    edRS = PlaceControl<TGuptaEdit>(this, gbKontrola, "edRS", 350, 16, 30, 21);
    edRS->SetActionCode(TActionCode::acRS);
    edRS->SetBounds(350, 16, 30, 21);
    auto* lbLen = PlaceControl<TLabel>(this, gbKontrola, "lbLen", 200, 46, 180, 14);
    lbLen->SetCaption("Počet rozhodných znaků zleva");
    auto* lbLen0 = PlaceControl<TLabel>(this, gbKontrola, "lbLen0", 200, 60, 180, 14);
    lbLen0->SetCaption("(0 = celý kód)");
    struct TRow {
        const char* Check;
        const char* Caption;
        const char* Length;
    };
    static constexpr TRow kRows[] = {
        {"chkTiKa0", "Označení (SKP)", "edTiKa0Len"},
        {"chkTika1", "Identifikátor karty", "edTiKa1Len"},
        {"chkNzKa", "Název karty", "edNzKaLen"},
        {"chkCk", "Čárový kód", "edCkLen"},
    };
    // The rows stand 25 pixels apart, with tops at 80, 105, 130 and 155. The last edit ends at
    // 176, within the group box's height of 186. Each check box sits 2 pixels lower to line up
    // with its edit.
    for (int i = 0; i < 4; ++i) {
        const int top = 80 + 25 * i;
        FChecks[i] = PlaceControl<TCheckBox>(this, gbKontrola, kRows[i].Check, 28, top + 2, 160, 17);
        FChecks[i]->SetCaption(kRows[i].Caption);
        FLengths[i] = PlaceControl<TGuptaEdit>(this, gbKontrola, kRows[i].Length, 200, top, 50, 21);
        FLengths[i]->SetActionCode(TActionCode::acINTEGER);
        FLengths[i]->SetBounds(200, top, 50, 21);
    }
    // The named members and the arrays point to the same controls: loops use the arrays, single
    // tests the names.
    chkTiKa0 = FChecks[0], chkTika1 = FChecks[1], chkNzKa = FChecks[2], chkCk = FChecks[3];
    edTiKa0Len = FLengths[0], edTiKa1Len = FLengths[1], edNzKaLen = FLengths[2], edCkLen = FLengths[3];
    btnOprava = PlaceControl<TKelSpeedButton>(this, this, "btnOprava", 324, 194, 75, 25);
    btnOprava->SetActionCode(TBtnActionCode::bacOprava);
    btnOK = PlaceControl<TKelSpeedButton>(this, this, "btnOK", 244, 194, 75, 25);
    btnOK->SetActionCode(TBtnActionCode::bacOK);
    btnOK->SetHint("<Ctrl>+<Enter>");
    // It takes the same place as btnOprava; SetViewMode shows one of the two at a time.
    btnStorno = PlaceControl<TKelSpeedButton>(this, this, "btnStorno", 324, 194, 75, 25);
    btnStorno->SetActionCode(TBtnActionCode::bacStorno);
    btnStorno->SetHint("<Esc>");
    btnOprava->OnClick = [this](TObject* Sender) { btnOpravaClick(Sender); };
    btnOK->OnClick = [this](TObject* Sender) { btnOKClick(Sender); };
    btnStorno->OnClick = [this](TObject* Sender) { btnStornoClick(Sender); };
    chkPoJdIdKa->OnClick = [this](TObject* Sender) { chkPoJdIdKaClick(Sender); };
    SetViewMode(true);
}

void TfrmKodIDKA::SetSeries(const std::string& ARS) {
    // During an edit the series is kept, since SaveCfg stores under RS and would otherwise write
    // the edited values to another series.
    if (Editing)
        return;
    RS = ARS;
    edRS->SetText(ARS);
    if (ARS.empty())
        ClearSettings();
    else
        ReadCfg();
}

void TfrmKodIDKA::Activate() {
    edRS->SetReadOnly(true);
    edRS->SetColor(Color());
    edRS->SetCtl3D(false);
    // The stored values replace what the controls show, so an edit under way is dropped without
    // saving. With an empty RS the controls stay as they are.
    ReadCfg();
    SetViewMode(true);
}

// A stored value that does not read shows its default; OK then stores what
// the frame shows.
void TfrmKodIDKA::ReadCfg() {
    TCardKeySettings settings;
    if (!ReadCardKeySettings(RS, settings, true))
        return;
    chkPoJdIdKa->SetChecked(settings.Enabled);
    const bool uses[] = {settings.UseTIKA0, settings.UseTIKA1, settings.UseNZKA, settings.UseCK};
    const int lengths[] = {settings.LenTIKA0, settings.LenTIKA1, settings.LenNZKA, settings.LenCK};
    for (int i = 0; i < 4; ++i) {
        FChecks[i]->SetChecked(uses[i]);
        FLengths[i]->SetText(IntToStr(lengths[i]));
    }
}

void TfrmKodIDKA::SetViewMode(bool ViewOnly) {
    // Editing needs a series to store under; without one the frame stays in the mode it was in.
    if (!ViewOnly && edRS->GetText().empty())
        return;
    // The key fields open when the frame is being edited and the main switch is on; the switch
    // itself depends on the mode alone.
    const bool locked = ViewOnly || !chkPoJdIdKa->Checked();
    for (int i = 0; i < 4; ++i) {
        SetEditReadOnly(FLengths[i], locked);
        FChecks[i]->SetEnabled(!locked);
    }
    chkPoJdIdKa->SetEnabled(!ViewOnly);
    btnOprava->SetVisible(ViewOnly);
    btnOK->SetVisible(!ViewOnly);
    btnStorno->SetVisible(!ViewOnly);
    Editing = !ViewOnly;
}

void TfrmKodIDKA::btnOpravaClick(TObject*) { SetViewMode(false); }

void TfrmKodIDKA::chkPoJdIdKaClick(TObject*) {
    // Entering edit mode again recomputes the locks after the switch has changed. Without the
    // test, a click event raised outside editing would start an edit.
    if (Editing)
        SetViewMode(false);
}

void TfrmKodIDKA::btnOKClick(TObject*) {
    // A check that is on needs at least one key field, otherwise nothing would be compared. The
    // frame stays in edit mode for a correction. With the check off, no field is required.
    if (chkPoJdIdKa->Checked() && !chkTiKa0->Checked() && !chkTika1->Checked() && !chkNzKa->Checked() &&
        !chkCk->Checked()) {
        ShowErrorMessage("Není vybrána položka klíče!", "");
        return;
    }
    SaveCfg();
    // The mode changes after the save, so an error raised by SaveCfg leaves the frame in editing.
    // It also changes before the callback, so a host calling SetSeries from there is not turned
    // away.
    SetViewMode(true);
    if (OnSettingsSaved)
        OnSettingsSaved();
}

void TfrmKodIDKA::btnStornoClick(TObject*) {
    SetViewMode(true);
    if (OnSettingsCancelled)
        OnSettingsCancelled();
}

void TfrmKodIDKA::SaveCfg() {
    if (RS.empty())
        return;
    KeyParam(kParams[0], RS).SetAsBoolean(chkPoJdIdKa->Checked());
    // Row i goes to kParams[1 + i] and kParams[5 + i]: the CK row, i = 3, is stored in IDG939 and
    // IDG943.
    for (int i = 0; i < 4; ++i) {
        KeyParam(kParams[1 + i], RS).SetAsBoolean(FChecks[i]->Checked());
        KeyParam(kParams[5 + i], RS).SetAsInteger(FLengths[i]->AsInteger());
    }
}

void TfrmKodIDKA::ClearSettings() {
    // With RS empty, ReadCfg and SaveCfg do nothing until a series is set again.
    RS.clear();
    for (int i = 0; i < 4; ++i)
        FLengths[i]->SetText("");
    chkPoJdIdKa->SetEnabled(false);
    for (int i = 0; i < 4; ++i)
        FChecks[i]->SetEnabled(false);
}
