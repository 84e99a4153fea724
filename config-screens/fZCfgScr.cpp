/*
 * Gives a configuration dialog its frame, its life cycle and its access to the store. The
 * constructor keeps the address it is given, builds the button bar and the empty client panel, and
 * ties the form's events to virtual handlers. Showing the form runs LoadValues, and the buttons
 * lead through OkAction or CancelAction to a modal result. Values are reached through ScreenParam
 * or ParamOf, which join that address to a descriptor, and the flag helpers turn two boxes into a
 * text such as "AN" and back.
 */
#include "fZCfgScr.h"

#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Graphics.h"
#include "KelSpeedButton.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "cConfig.h"

#include <string_view>
#include <variant>

namespace {

// The compiled default of a flag parameter; empty for one of another type.
std::string_view DefaultFlags(PIDG Descriptor) {
    // get_if returns null for another alternative where get would throw; LoadFlagRowOf calls this
    // inside its catch block, so a second exception would escape the row's guard.
    if (const auto* text = std::get_if<std::string_view>(&Descriptor->DefaultValue))
        return *text;
    return {};
}

// An index past the end counts as off, so an empty or one-character default still gives two usable
// states: "A" yields true at 0 and false at 1.
bool FlagAt(std::string_view Flags, std::size_t Index) { return Index < Flags.size() && Flags[Index] == 'A'; }

}  // namespace

TfrmCfgBase::TfrmCfgBase(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR,
                         const std::string& ARD, const std::string& AOP, const std::string& ARA,
                         const std::string& ARS, const std::string& ATPDK, const std::string& AUN,
                         TConfigScreenChanged AOnValueStored)
    : TFrmBase(AOwner, ConfigScreenIdm),
      ScreenNo(AScreenNo),
      IDM(AIDM),
      RR(ARR),
      DE(ADE),
      RD(ARD),
      OP(AOP),
      RA(ARA),
      RS(ARS),
      TPDK(ATPDK),
      UN(AUN),
      OnValueStored(std::move(AOnValueStored)) {
    SetName("frmCfgBase");
    SetCaption("Konfigurace");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(460);
    SetClientHeight(364);
    BuildControls();
    // Each lambda calls a virtual method when the event fires, so a derived override runs although
    // the link is made in the base constructor.
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnDestroy = [this](TObject* Sender) { FormDestroy(Sender); };
}

void TfrmCfgBase::BuildControls() {
    pnBottom = Create<TPanel>(this);
    pnBottom->SetName("pnBottom");
    pnBottom->SetCaption("");
    pnBottom->SetParent(this);
    pnBottom->SetAlign(alBottom);
    pnBottom->SetHeight(30);
    pnBottom->SetBevelOuter(bvNone);

    pnBottomRight = Create<TPanel>(this);
    pnBottomRight->SetName("pnBottomRight");
    pnBottomRight->SetCaption("");
    pnBottomRight->SetParent(pnBottom);
    pnBottomRight->SetAlign(alRight);
    pnBottomRight->SetWidth(200);
    pnBottomRight->SetBevelOuter(bvNone);

    btnOk = PlaceControl<TKelSpeedButton>(this, pnBottomRight, "btnOk", 63, 1, 65, 25);
    btnOk->SetActionCode(TBtnActionCode::bacOK_bmp);
    btnOk->SetHint("<Ctrl>+<Enter>");
    btnOk->OnClick = [this](TObject* Sender) { btnOkClick(Sender); };
    btnCancel = PlaceControl<TKelSpeedButton>(this, pnBottomRight, "btnCancel", 130, 1, 65, 25);
    btnCancel->SetActionCode(TBtnActionCode::bacStornoBmp);
    btnCancel->SetHint("<Esc>");
    btnCancel->OnClick = [this](TObject* Sender) { btnCancelClick(Sender); };

    pnBase = Create<TPanel>(this);
    pnBase->SetName("pnBase");
    pnBase->SetCaption("");
    pnBase->SetParent(this);
    pnBase->SetAlign(alClient);
}

void TfrmCfgBase::LoadValues() {}

void TfrmCfgBase::OkAction() { SetModalResult(mrOk); }

void TfrmCfgBase::CancelAction() { SetModalResult(mrCancel); }

void TfrmCfgBase::FormCreate(TObject* Sender) { TFrmBase::FormCreate(Sender); }

void TfrmCfgBase::FormDestroy(TObject* Sender) { TFrmBase::FormDestroy(Sender); }

// What stops the loading is told, and the screen opens with what was loaded
// before it.
void TfrmCfgBase::FormShow(TObject* Sender) {
    TFrmBase::FormShow(Sender);
    SetCaption("Konfigurace");
    // Cleared at each showing, so that a form shown again reports its first unreadable row again.
    FFlagRowReported = false;
    try {
        LoadValues();
    } catch (...) {
        Application->HandleException(this);
    }
}

void TfrmCfgBase::btnOkClick(TObject*) { OkAction(); }
void TfrmCfgBase::btnCancelClick(TObject*) { CancelAction(); }
void TfrmCfgBase::btnStornoClick(TObject*) { CancelAction(); }

TConfigOvl& TfrmCfgBase::ScreenParam(PIDG Descriptor) { return Config()->Param(Descriptor, IDM, DE, RR, RD, OP); }

TConfigOvl& TfrmCfgBase::ParamOf(PIDG Descriptor, int Module, const std::string& ADE, const std::string& ARD,
                                 const std::string& AOP) {
    return Config()->Param(Descriptor, Module, ADE, RR, ARD, AOP);
}

bool TfrmCfgBase::ReadFlag(PIDG Descriptor, int Position) { return ReadFlagOf(IDM, Descriptor, Position); }

bool TfrmCfgBase::ReadFlagOf(int Module, PIDG Descriptor, int Position) {
    const std::string flags = ParamOf(Descriptor, Module, DE, RD, OP).GetAsString();
    // Position counts from 1. The range is checked before the cast, since position 0 would turn
    // into a huge index. For "AN", position 2 reads index 1 and gives false, and position 3
    // throws.
    if (Position < 1 || Position > static_cast<int>(flags.size()))
        throw Exception("Bad value");
    return flags[static_cast<std::size_t>(Position - 1)] == 'A';
}

void TfrmCfgBase::WriteFlags(PIDG Descriptor, bool First, bool Second) {
    WriteFlagsOf(IDM, Descriptor, First, Second);
}

void TfrmCfgBase::WriteFlagsOf(int Module, PIDG Descriptor, bool First, bool Second) {
    // The text is built anew with exactly two characters: true and false give "AN". What a longer
    // stored text held after them is not carried over.
    std::string flags;
    flags += First ? 'A' : 'N';
    flags += Second ? 'A' : 'N';
    ParamOf(Descriptor, Module, DE, RD, OP).SetAsString(flags);
}

void TfrmCfgBase::LoadFlagRow(PIDG Descriptor, TCheckBox* First, TCheckBox* Second) {
    LoadFlagRowOf(IDM, Descriptor, First, Second);
}

// A short row no longer stops the load: the rows after it would keep the
// form's state, and OK would write that state over their stored values.
void TfrmCfgBase::LoadFlagRowOf(int Module, PIDG Descriptor, TCheckBox* First, TCheckBox* Second) {
    bool first = false;
    bool second = false;
    try {
        first = ReadFlagOf(Module, Descriptor, 1);
        second = ReadFlagOf(Module, Descriptor, 2);
    } catch (...) {
        // Both values come from the default even when the first read succeeded. With "A" stored,
        // position 1 gives true and position 2 throws; a default of "NN" then clears both boxes,
        // so a row does not mix stored and default state.
        const std::string_view defaults = DefaultFlags(Descriptor);
        first = FlagAt(defaults, 0);
        second = FlagAt(defaults, 1);
        if (!FFlagRowReported) {
            FFlagRowReported = true;
            Application->HandleException(this);
        }
    }
    First->SetChecked(first);
    Second->SetChecked(second);
}

void TfrmCfgBase::FlagBoxEnter(TObject* Sender) {
    auto* box = static_cast<TCheckBox*>(Sender);
    box->SetColor(clHighlight);
    box->Font()->SetColor(clHighlightText);
}

void TfrmCfgBase::FlagBoxExit(TObject* Sender) {
    auto* box = static_cast<TCheckBox*>(Sender);
    box->SetColor(clBtnFace);
    box->Font()->SetColor(clWindowText);
}

bool TfrmCfgBase::StoreChangedBoolean(PIDG Descriptor, bool Value) {
    // An equal value returns early, without a write or a callback. After a change the callback
    // runs last, so the opener is told once the value is set.
    if (ScreenParam(Descriptor).GetAsBoolean() == Value)
        return false;
    ScreenParam(Descriptor).SetAsBoolean(Value);
    if (OnValueStored)
        OnValueStored(Descriptor);
    return true;
}
