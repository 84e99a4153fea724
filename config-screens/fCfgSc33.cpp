/*
 * Edits the serial-port settings of the bar-code reader and offers a field for test reads. The six
 * combo boxes stand for the six numbers of TReaderSettings, each number being the index of the
 * chosen item. FormShow has the reader load its stored settings and falls back to the compiled
 * defaults when they cannot be shown, while OkAction turns the boxes back into numbers and gives
 * them to the reader to save. The reader object is the one shared through Config(), so changes act
 * on the program's reader and not on a copy.
 */
#include "fCfgSc33.h"

#include "CGuptaEd.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "KelErrors.h"
#include "KelLook.h"
#include "KelSpeedButton.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "SysExceptions.h"
#include "Timers.h"
#include "cConfig.h"
#include "cCtecka.h"
#include "uCfgDef_params.h"

#include <initializer_list>
#include <string_view>
#include <variant>

namespace {

// The interval of Timer1, whose tick empties the test field: 5 seconds.
constexpr Cardinal kCodeShown = 5000;  // ms

// The drop-down-list style allows no free text, so the item index is the whole value. That index
// is what gets stored: inserting or reordering items would change the meaning of settings already
// saved.
TComboBox* PlaceCombo(TComponent* Owner, TWinControl* Parent, const char* Name, int Left, int Top, int Width,
                      std::initializer_list<const char*> Items) {
    auto* box = PlaceControl<TComboBox>(Owner, Parent, Name, Left, Top, Width, 21);
    box->SetStyle(csDropDownList);
    for (const char* item : Items)
        box->Items()->Add(item);
    return box;
}

TLabel* PlaceLabel(TComponent* Owner, TWinControl* Parent, const char* Name, int Left, int Top, const char* Caption) {
    auto* label = PlaceControl<TLabel>(Owner, Parent, Name, Left, Top, 80, 13);
    label->SetCaption(Caption);
    return label;
}

// Dereferences the shared pointer held by Config(), so a reader object must exist before this
// screen is shown.
TCtecka& Reader() { return *Config()->Reader; }

// The settings of the compiled default text of parameter 330.
TReaderSettings DefaultSettings() {
    // The default goes through the same parser as stored text. std::get throws if the default of
    // IDG330 is not held as a string_view, so its type in the descriptor must not change.
    TReaderSettings values{};
    ParseReaderSettings(std::string(std::get<std::string_view>(IDG330.DefaultValue)), values);
    return values;
}

// The stored settings text (20362) or attached flag (20031) does not read.
bool StoredTextUnreadable(const EKel& e) { return e.Code == 20362 || e.Code == 20031; }

}  // namespace

TfrmCfgSc33::TfrmCfgSc33(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR,
                         const std::string& ARD, const std::string& AOP, const std::string& ARA,
                         const std::string& ARS, const std::string& ATPDK, const std::string& AUN,
                         TConfigScreenChanged AOnValueStored)
    : TfrmCfgBase(AOwner, AScreenNo, AIDM, ADE, ARR, ARD, AOP, ARA, ARS, ATPDK, AUN, std::move(AOnValueStored)) {
    SetName("frmCfgSc33");
    SetCaption("Nastavení čtečky");
    SetClientWidth(465);
    SetClientHeight(238);
    BuildControls();
}

void TfrmCfgSc33::BuildControls() {
    pnBottom->SetHeight(28);
    btnHelp = PlaceControl<TKelSpeedButton>(this, pnBottom, "btnHelp", 6, 3, 21, 21);
    btnHelp->SetActionCode(TBtnActionCode::bacHelp);
    btnHelp->SetHint("Nápověda <F1>");
    btnHelp->OnClick = [this](TObject* Sender) { btnHelpClick(Sender); };
    pnBottomRight->SetWidth(210);
    btnOk->SetBounds(2, 4, 62, 21);
    btnCancel->SetBounds(66, 4, 62, 21);
    btnPouzit = PlaceControl<TKelSpeedButton>(this, pnBottomRight, "btnPouzit", 142, 3, 62, 21);
    btnPouzit->SetActionCode(TBtnActionCode::bacPouzit);
    btnPouzit->OnClick = [this](TObject* Sender) { btnPouzitClick(Sender); };

    chkCtecka = PlaceControl<TCheckBox>(this, pnBase, "chkCtecka", 25, 11, 410, 17);
    chkCtecka->SetCaption("Připojena čtečka čarového kódu MS951 komunikující přes port RS232");

    GroupBox5 = PlaceControl<TGroupBox>(this, pnBase, "GroupBox5", 19, 37, 417, 118);
    GroupBox5->SetCaption("Konfigurace portu");
    Label4 = PlaceLabel(this, GroupBox5, "Label4", 16, 16, "Port");
    cbC = PlaceCombo(this, GroupBox5, "cbC", 16, 32, 90,
                     {"COM 1", "COM 2 ", "COM 3", "COM 4 ", "COM 5", "COM 6", "COM 7", "COM 8", "COM 9", ""});
    btnObnovit = PlaceControl<TKelSpeedButton>(this, GroupBox5, "btnObnovit", 267, 28, 117, 21);
    btnObnovit->SetActionCode(TBtnActionCode::bacObnovitVychozi);
    btnObnovit->OnClick = [this](TObject* Sender) { btnObnovitClick(Sender); };

    Label5 = PlaceLabel(this, GroupBox5, "Label5", 16, 64, "Bitů za sekundu");
    cbB = PlaceCombo(this, GroupBox5, "cbB", 16, 80, 90,
                     {"110", "300", "600", "1200", "2400", "4800", "9600", "14400", "19200", "38400", "56000",
                      "57600", "115200"});
    Label6 = PlaceLabel(this, GroupBox5, "Label6", 114, 64, "Dat. bitů");
    cbD = PlaceCombo(this, GroupBox5, "cbD", 114, 80, 56, {"5", "6", "7", "8"});
    Label7 = PlaceLabel(this, GroupBox5, "Label7", 178, 64, "Parita");
    cbP = PlaceCombo(this, GroupBox5, "cbP", 178, 80, 80, {"žádná", "lichá ", "sudá", "značená", "mezerová"});
    Label8 = PlaceLabel(this, GroupBox5, "Label8", 266, 64, "Stop bitů");
    cbS = PlaceCombo(this, GroupBox5, "cbS", 266, 80, 50, {"1", "1.5", "2"});
    Label9 = PlaceLabel(this, GroupBox5, "Label9", 324, 64, "Řízení toku");
    cbT = PlaceCombo(this, GroupBox5, "cbT", 324, 80, 84, {"Žadné", "Xon / Xoff", "Hardwarové"});

    Label2 = PlaceLabel(this, pnBase, "Label2", 18, 177, "Test");
    edCK = PlaceControl<TGuptaEdit>(this, pnBase, "edCK", 47, 175, 388, 21);
    edCK->SetActionCode(TActionCode::acCK);
    edCK->SetWidth(388);

    Timer1 = Create<TTimer>(this);
    Timer1->SetName("Timer1");
    Timer1->SetEnabled(false);
    // The timer is created switched off and starts only when BarcodeRead has put a code into the
    // field.
    Timer1->SetInterval(kCodeShown);
    Timer1->SetOnTimer([this](TObject* Sender) { Timer1Timer(Sender); });
}

// The order is that of the numbers in TReaderSettings: port, bits per second, data bits, parity,
// stop bits, flow control. FormShow, Showable and OkAction all index by it.
std::array<TComboBox*, 6> TfrmCfgSc33::SettingBoxes() const { return {cbC, cbB, cbD, cbP, cbS, cbT}; }

// One number outside its box rejects the whole set, so stored and default values are never mixed
// on the screen. Parity has five items, so 4 passes and 5 does not; for the port, 9 passes too, as
// the blank last entry counts as an item.
bool TfrmCfgSc33::Showable(const TReaderSettings& Values) const {
    const auto boxes = SettingBoxes();
    for (std::size_t i = 0; i < boxes.size(); ++i)
        if (Values[i] < 0 || Values[i] >= boxes[i]->Items()->Count())
            return false;
    return true;
}

// The reader reads the stored settings first, so that the screen shows them
// also when nothing has loaded the reader yet. A stored text that does not
// read, or names an item a box does not have, shows the defaults.
void TfrmCfgSc33::FormShow(TObject*) {
    try {
        SetEditReadOnly(edCK, true);
        TCtecka& reader = Reader();
        // Set before loading, so every failure tolerated below leaves a complete set of defaults
        // to show.
        TReaderSettings shown = DefaultSettings();
        try {
            reader.LoadSessionSettings();
            if (Showable(reader.Settings))
                shown = reader.Settings;
        } catch (const EConvertError&) {
            // An item of the stored text is no number: the defaults stand.
        } catch (const EKel& e) {
            // Only the two codes for unreadable stored text are tolerated. Any other EKel goes on
            // to the outer handler, which reports it and skips filling the boxes.
            if (!StoredTextUnreadable(e))
                throw;
        }
        // The tick comes from the reader and not from the defaults, even when the port settings
        // fell back.
        chkCtecka->SetChecked(reader.Enabled);
        const auto boxes = SettingBoxes();
        for (std::size_t i = 0; i < boxes.size(); ++i)
            boxes[i]->SetItemIndex(shown[i]);
    } catch (...) {
        Application->HandleException(this);
    }
}

// A box that shows no item stores its default: the text stored always reads.
void TfrmCfgSc33::OkAction() {
    // Unlike FormShow, the fallback here works box by box: a box with index -1 gets its own
    // default while the other five keep what was chosen.
    const TReaderSettings defaults = DefaultSettings();
    TReaderSettings values{};
    const auto boxes = SettingBoxes();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const int index = boxes[i]->ItemIndex();
        values[i] = index >= 0 && index < boxes[i]->Items()->Count() ? index : defaults[i];
    }
    // Saving precedes the modal result, so if it throws, mrOk is not set and the dialog is not
    // closed as confirmed.
    Reader().SaveSettings(chkCtecka->Checked(), values);
    SetModalResult(mrOk);
}

void TfrmCfgSc33::CancelAction() { SetModalResult(mrCancel); }

// A fixed number instead of IDM, so the help is the same whichever screen opened this dialog.
void TfrmCfgSc33::GetHelpIdm(int& HelpIdm) { HelpIdm = 513; }

void TfrmCfgSc33::BarcodeRead(const std::string& Code) {
    edCK->SetText(Code);
    Timer1->SetEnabled(true);
}

// Switches itself off after one tick, so the field is cleared once and the timer rests until the
// next code.
void TfrmCfgSc33::Timer1Timer(TObject*) {
    edCK->SetText("");
    Timer1->SetEnabled(false);
}

void TfrmCfgSc33::btnObnovitClick(TObject* Sender) {
    // The reset comes first, because FormShow then loads the reader's settings again and refills
    // all boxes. Choices made but not yet confirmed are overwritten.
    Reader().ResetSettings();
    FormShow(Sender);
}

void TfrmCfgSc33::btnPouzitClick(TObject*) { Reader().ResetSettings(); }

void TfrmCfgSc33::btnHelpClick(TObject*) { ShowHelp(); }
