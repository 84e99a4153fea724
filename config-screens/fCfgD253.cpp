/*
 * Builds an embedded panel with a drop-down of five ways and an operation edit, and moves both
 * between the controls and configuration parameters IDG534 and IDG693. Load and Save reach the
 * parameters through the same address fields IDM, DE, RR, RD and OP, so the address must be set
 * before either runs. The operation edit narrows its code list just before use, from DE and RR as
 * they stand then. The host at the end creates the form hidden and hands its panel to the given
 * parent.
 */
#include "fCfgD253.h"

#include "CGuptaEd.h"
#include "ExtCtrls.h"
#include "Graphics.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "cConfig.h"
#include "uSqlBuild.h"
#include "uTCiseln.h"

namespace {

// The position is the stored number: the fourth text is kept as 3. Inserting or reordering entries
// would change the meaning of settings already stored.
constexpr const char* kCorrectionWays[] = {
    "neprovádět", "provádět přičtením k řádkům dokladu", "provádět přičtením k řádkům dokladu po dotazu",
    "zapisovat do samostatného řádku", "zapisovat do samostatného řádku po dotazu"};

}  // namespace

TfrmCfgD253::TfrmCfgD253(TComponent* AOwner) : TFrmBase(AOwner, CfgPanelScreenNo) {
    SetName("frmCfgD253");
    SetClientWidth(492);
    SetClientHeight(111);
    BuildControls();
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
}

void TfrmCfgD253::BuildControls() {
    pnlCfgD253 = PlaceControl<TPanel>(this, this, "pnlCfgD253", 0, 0, 425, 37);
    pnlCfgD253->SetCaption("");
    pnlCfgD253->SetBevelOuter(bvNone);
    pnlCfgD253->SetParentColor(true);
    lblCfgD253 = PlaceControl<TLabel>(this, pnlCfgD253, "lblCfgD253", 0, 0, 260, 13);
    lblCfgD253->Font()->SetColor(clNavy);
    cmbVypD253 = PlaceControl<TComboBox>(this, pnlCfgD253, "cmbVypD253", 0, 15, 260, 21);
    cmbVypD253->SetStyle(csDropDownList);
    for (const char* way : kCorrectionWays)
        cmbVypD253->Items()->Add(way);
    lblCfgD253_OP = PlaceControl<TLabel>(this, pnlCfgD253, "lblCfgD253_OP", 265, 0, 160, 13);
    lblCfgD253_OP->Font()->SetColor(clNavy);
    edOPD253 = PlaceControl<TGuptaEdit>(this, pnlCfgD253, "edOPD253", 265, 16, 70, 19);
    edOPD253->SetActionCode(TActionCode::acOP);
    // Repeated after the action code so that the edit ends at this size whatever the code set.
    edOPD253->SetBounds(265, 16, 70, 19);
    edOPD253->OnSetBeforeCiselnik = [this](TObject* Sender, bool& Break, bool Validating) {
        edOPD253SetBeforeCiselnik(Sender, Break, Validating);
    };
}

void TfrmCfgD253::FormCreate(TObject* Sender) {
    TFrmBase::FormCreate(Sender);
    lblCfgD253->SetCaption(std::string(IDG534.Name) + ":");
    lblCfgD253_OP->SetCaption(std::string(IDG693.Name) + ":");
}

void TfrmCfgD253::Load() {
    cmbVypD253->SetItemIndex(Config()->Param(&IDG534, IDM, DE, RR, RD, OP).GetAsInteger());
    edOPD253->SetText(Config()->Param(&IDG693, IDM, DE, RR, RD, OP).GetAsString());
}

void TfrmCfgD253::Save() {
    TConfigOvl& way = Config()->Param(&IDG534, IDM, DE, RR, RD, OP);
    if (way.GetAsInteger() != cmbVypD253->ItemIndex())
        way.SetAsInteger(cmbVypD253->ItemIndex());
    TConfigOvl& operation = Config()->Param(&IDG693, IDM, DE, RR, RD, OP);
    if (operation.GetAsString() != edOPD253->GetText())
        operation.SetAsString(edOPD253->GetText());
}

void TfrmCfgD253::edOPD253SetBeforeCiselnik(TObject*, bool&, bool) {
    // PKL borrows PKP's operations; the list's document kind and the WHERE filter must both get
    // the mapped kind to agree.
    const std::string kind = DE == "PKL" ? "PKP" : DE;
    TCiselnik& list = edOPD253->Ciselnik();
    list.SetDocumentKind(kind);
    std::string table;
    Config()->PhysicalTableName("OP", RR, table);
    list.SetWhere(BuildDEFilter(table, kind));
}

TViewCfgD253::TViewCfgD253(TComponent* AOwner, TWinControl* Parent, int Left, int Top, int Width, int Height,
                           TKelSpeedButton* CodeListButton)
    : TCfgAddressedHost(AOwner) {
    auto* form = Create<TfrmCfgD253>(this);
    form->SetVisible(false);
    form->AttachCodeListButton(CodeListButton);
    AttachAddress(form);
    Attach(form, form->pnlCfgD253, Parent, Left, Top, Width, Height);
}
