// The keyboard conventions of module windows: the form sees every key
// first, acts on its own keys unless the active control keeps them, and
// hands every key it does not consume to the active control.

#include "FFrmBase.h"

#include "ComCtrls.h"
#include "DataEntryMessages.h"
#include "cConfig.h"
#include "fKalk.h"
#include "uAppStart.h"
#include "uCmdLine.h"
#include "uPravo.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Controls that use Enter themselves.
constexpr std::array<std::string_view, 11> EnterKeepers = {
    "TColumnsGrid", "TEditGrid",   "TGDbGrid", "TEDbGrid",   "TSplitGrid",  "TPduEditGrid",
    "TPduNewGrid",  "TRichEdit",   "TMGrid",   "TCheckGrid", "TStringGrid",
};

// Controls that use Up and Down themselves.
constexpr std::array<std::string_view, 35> ArrowKeepers = {
    "TComboBox",     "TComboBoxEx",   "TGuptaComboBox", "TListBox",      "TEditListBox",     "TGuptaListBox",
    "TColumnsGrid",  "TSpinEdit",     "TKelSpinEdit",   "TFontComboBox", "TEditGrid",        "TGDbGrid",
    "TEDbGrid",      "TSplitGrid",    "TPduEditGrid",   "TPduNewGrid",   "TRichEdit",        "TFiltrComboBox",
    "TFiltrOzn",     "TFiltrStorno",  "TFiltrDMSL",     "TFiltrVZEV",    "TFiltrVZVY",       "TFiltrRK",
    "TFiltrPu",      "TFiltrTi",      "TFiltrVZT",      "TMGrid",        "TFileListBox",     "TCheckGrid",
    "TStringGrid",   "TMemo",         "TDrawMemo",      "TGuptaMemoDavOpr", "TFiltrAtBo",
};

template <std::size_t N>
bool Listed(const std::array<std::string_view, N>& list, const std::string& name) {
    // Compares the exact class name, so a descendant class under another name is not covered by
    // its ancestor's entry.
    return std::find(list.begin(), list.end(), name) != list.end();
}

constexpr Word KeyNumPlus = 107;
constexpr Word KeyNumMinus = 109;
constexpr Word KeyS = 83;
constexpr Word KeyK = 75;

}  // namespace

bool TFrmBase::CanNavigate(Word Key) {
    // True means the form may use the key to move the focus. Only Enter, Up and Down without Ctrl
    // can be refused.
    if (CtrlKeyDown() || (Key != VK_RETURN && Key != VK_UP && Key != VK_DOWN))
        return true;
    TWinControl* control = ActiveControl();
    if (!control)
        return true;
    const std::string name = control->ClassName();
    // The two lists differ: in a TMemo, Enter may leave the control but Up and Down may not.
    return Key == VK_RETURN ? !Listed(EnterKeepers, name) : !Listed(ArrowKeepers, name);
}

// Works in three stages: the form's own shortcuts, the offer of the key to the active control, and
// the focus movement. Setting Key to 0 marks it as consumed.
void TFrmBase::FormKeyDown(TObject*, Word& Key, TShiftState Shift) {
    TWinControl* control = ActiveControl();
    // Further modifiers disqualify: Ctrl+Shift+K does not open the calculator.
    const bool exactlyCtrl = Shift == TShiftState{ssCtrl};
    if (exactlyCtrl) {
        switch (Key) {
        case KeyNumPlus:
            // A window that cannot be maximized lets the key through to the active control.
            if (FormStyle() == fsMDIChild && BorderIcons().Contains(biMaximize)) {
                SetWindowState(wsMaximized);
                Key = 0;
                return;
            }
            break;
        case KeyNumMinus:
            SetWindowState(wsNormal);
            Key = 0;
            return;
        // Unlike the cases that return, this one and Ctrl+K leave Key unchanged, so the active
        // control is still offered it below.
        case KeyS: SalePriceHotKey(); break;
        case VK_RETURN:
            if (control && !ControlKeepsKey(0)) {
                OkAction();
                Key = 0;
                return;
            }
            break;
        case KeyK: OpenCalculator(); break;
        default:
            // Key 49 is the digit 1 and selects index 0; 51, the digit 3, selects index 2.
            if (Key >= 49 && Key <= 58 && control && !ControlKeepsKey(0))
                SelectTabSheet(Key - 49);
            break;
        }
    } else {
        switch (Key) {
        case VK_ESCAPE: CancelAction(); break;
        case VK_F1:
            if (AppStart().IsLevel(7))
                ShowHelp();
            break;
        case VK_F9:
            if (AppStart().IsLevel(11) && control && !ControlKeepsKey(0))
                ShowConfigScreen();
            break;
        }
    }
    // The hooks above may have moved the focus.
    control = ActiveControl();
    if (control)
        control->Perform(WM_FORMKEY, Key, 0);
    // Shift+Ctrl combinations skip the first switch but still must not move the focus, so this
    // tests for Ctrl among other modifiers.
    if (Shift.Contains(ssCtrl))
        return;
    if (Key == VK_RETURN) {
        if (CanNavigate(Key) && !ControlKeepsKey(0)) {
            // Enter moves forward and Shift+Enter backward, among tab stops only.
            SelectNext(ActiveControl(), Shift != TShiftState{ssShift}, true);
            Key = 0;
        }
    } else if (Key == VK_UP || Key == VK_DOWN) {
        if (CanNavigate(Key) && !ControlKeepsKey(0)) {
            SelectNext(ActiveControl(), Key == VK_DOWN, true);
            Key = 0;
        }
    }
}

void TFrmBase::SelectTabSheet(int Index) {
    std::vector<TWinControl*> controls;
    GetTabOrderList(controls);
    int count = 0;
    for (TWinControl* control : controls) {
        if (control->ClassName() != "TTabSheet")
            continue;
        auto* sheet = static_cast<TTabSheet*>(control);
        if (!sheet->TabVisible())
            continue;
        // Index counts only visible sheets, across the page controls of the form: with the second
        // of three sheets hidden, index 1 selects the third.
        if (count++ != Index)
            continue;
        TPageControl* pages = sheet->PageControl();
        if (!pages || pages->ActivePage() == sheet)
            return;
        // Assigning the active page in code does not raise the page control's events, so they are
        // called here as for a user's click: OnChanging may veto, and OnChange follows the switch.
        bool allowChange = true;
        if (pages->OnChanging)
            pages->OnChanging(pages, allowChange);
        if (!allowChange)
            return;
        pages->SetActivePage(sheet);
        if (pages->OnChange)
            pages->OnChange(pages);
        return;
    }
}

void TFrmBase::SalePriceHotKey() {
    if (HotKeysOff || !AppStart().IsLevel(11) || ClassName() == "TfrmProdCn")
        return;
    // Both rights are checked here, before the lookup is asked; a refusal
    // shows the rights check's denial and opens nothing.
    std::string stockSeries;
    Config()->GetStockSeries(stockSeries);
    const TPravoParams scope{Config()->GetCompanyId(), stockSeries, Config()->GetWorkstationId()};
    // The second right is not checked once the first is refused, so the user sees one denial at
    // most.
    if (!CheckRight(1, "SKA", scope) || !CheckRight(15, "RS", scope))
        return;
    if (SalePriceLookupHook)
        SalePriceLookupHook(this);
}

TFrmBase* TFrmBase::FindCalculatorForm() {
    // The screen lists the most recently activated form first; the first
    // calculator found in that order is the one shown.
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (auto* form = dynamic_cast<TFrmBase*>(Screen->Forms(i)); form && form->Idm() == CalculatorIdm)
            return form;
    return nullptr;
}

void TFrmBase::OpenCalculator() {
    // A calculator window does not open another calculator.
    if (HotKeysOff || dynamic_cast<TfrmKalk*>(this))
        return;
    TFrmBase* calc = FindCalculatorForm();
    // A form of normal style does not reuse an open calculator: it closes that one and makes its
    // own. The pending messages of the close are processed first, and the old pointer is dropped
    // because its form may be gone by then.
    if (calc && FormStyle() == fsNormal) {
        calc->Close();
        Application->ProcessMessages();
        calc = nullptr;
    }
    if (!calc)
        calc = Create<TfrmKalk>(this);
    calc->Show();
    // A reused calculator may already be visible behind other windows, where Show alone need not
    // raise it.
    calc->BringToFront();
}
