/*
 * Lets the user choose where the cursor starts in the sale-price lookup and whether a code list
 * opens by itself, kept in parameters 603 and 604. The constructor builds the window, FormShow
 * loads both values each time it is shown, and OkAction stores them and ends the window with mrOk.
 * Cancelling only sets mrCancel, so nothing is written.
 */
#include "FCfgSc40.h"

#include "Dialogs.h"
#include "ExtCtrls.h"
#include "KelFiles.h"
#include "KelSpeedButton.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "cConfig.h"

#include <algorithm>

TfrmDf35::TfrmDf35(TComponent* AOwner) : TFrmBase(AOwner, SalePriceSettingsIdm) {
    SetName("frmDf35");
    SetCaption("Výběr karty");
    SetBounds(Left(), Top(), 262, 235);

    Panel1 = Create<TPanel>(this);
    Panel1->SetName("Panel1");
    Panel1->SetCaption("");
    Panel1->SetParent(this);
    Panel1->SetAlign(alBottom);
    Panel1->SetHeight(31);
    btnOK = PlaceControl<TKelSpeedButton>(this, Panel1, "btnOK", 155, 4, 43, 21);
    btnOK->SetActionCode(TBtnActionCode::bacOK);
    btnOK->SetHint("<Ctrl>+<Enter>");
    btnOK->OnClick = [this](TObject* Sender) { btnOKClick(Sender); };
    btnStorno = PlaceControl<TKelSpeedButton>(this, Panel1, "btnStorno", 200, 4, 42, 21);
    btnStorno->SetActionCode(TBtnActionCode::bacStorno);
    btnStorno->SetHint("<Esc>");
    btnStorno->OnClick = [this](TObject* Sender) { btnStornoClick(Sender); };

    Panel2 = Create<TPanel>(this);
    Panel2->SetName("Panel2");
    Panel2->SetCaption("");
    Panel2->SetParent(this);
    Panel2->SetAlign(alClient);
    Rb1 = PlaceControl<TRadioGroup>(this, Panel2, "Rb1", 27, 13, 190, 113);
    Rb1->SetCaption("Kurzor při otevření umístit na");
    // The position in this list is the stored value, with "Kód adresy" as 0 and "Čárový kód" as 4.
    // A new item belongs at the end, or stored choices change their meaning.
    for (const char* item : {"Kód adresy", "Identifikátor", "Označení (SKP)", "Název karty", "Čárový kód"})
        Rb1->Items()->Add(item);
    chkAOpen = PlaceControl<TCheckBox>(this, Panel2, "chkAOpen", 27, 136, 169, 17);
    chkAOpen->SetCaption("Otevřít automaticky číselník");

    OnShow = [this](TObject* Sender) { FormShow(Sender); };
}

void TfrmDf35::FormShow(TObject* Sender) {
    TFrmBase::FormShow(Sender);
    // The radio group holds an index below -1 at -1 (no item) and one past
    // its items at the last item.
    const int last = Rb1->Items()->Count() - 1;
    // With five items last is 4, so a stored 9 selects item 4 and a stored -3 selects none. An
    // empty group would give last = -1, which still keeps the bounds of clamp in order.
    Rb1->SetItemIndex(std::clamp(Config()->Param(&IDG603, 0, "", -1, "", "").GetAsInteger(), -1, last));
    chkAOpen->SetChecked(Config()->Param(&IDG604, 0, "", -1, "", "").GetAsBoolean());
}

void TfrmDf35::OkAction() {
    // The qualifiers must equal those in FormShow, or the saved choice would not be found again.
    // With no item selected, -1 is stored and later shown as no selection.
    Config()->Param(&IDG603, 0, "", -1, "", "").SetAsInteger(Rb1->ItemIndex());
    Config()->Param(&IDG604, 0, "", -1, "", "").SetAsBoolean(chkAOpen->Checked());
    SetModalResult(mrOk);
}

void TfrmDf35::CancelAction() { SetModalResult(mrCancel); }

void TfrmDf35::btnOKClick(TObject*) { OkAction(); }

void TfrmDf35::btnStornoClick(TObject*) { CancelAction(); }

void TfrmDf35::GetMinSize(int& MinHeight, int& MinWidth) {
    MinHeight = ScalePixels(235);
    MinWidth = ScalePixels(265);
}
