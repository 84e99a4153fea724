/*
 * Asks whether the data of the current card should be copied and whether to keep asking. The
 * caller fills in Answer and CopyMode before showing the form. Both buttons and OkAction end in
 * Answered, which writes the two fields and closes with mrOk, while CancelAction closes without
 * touching them.
 */
#include "fPrenKa.h"

#include "BtnActionCode.h"
#include "KelSpeedButton.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "addbtn95.h"

int CollapsedCopyMode(int Mode, bool StopAsking, bool Copy) {
    if (!StopAsking)
        return Mode;
    // Only mode 4 looks at Copy: with the box ticked, Yes gives 0 and No gives 1. Modes 2 and 3
    // give their fixed value whichever button was pressed, and modes already collapsed pass
    // through unchanged.
    switch (Mode) {
    case 2: return 0;
    case 3: return 1;
    case 4: return Copy ? 0 : 1;
    default: return Mode;
    }
}

TfrmPrenKa::TfrmPrenKa(TComponent* AOwner) : TFrmBase(AOwner, kIdm) {
    SetName("frmPrenKa");
    SetCaption("Karta SKL");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(390);
    SetClientHeight(117);
    lbDotaz = PlaceControl<TLabel>(this, this, "lbDotaz", 12, 10, 280, 16);
    lbDotaz->SetCaption("Přenést údaje z aktuální karty ?");
    lbDotaz->Font()->SetStyle({fsBold});
    // Two lines: the caption is wider than the box.
    auto* wrapped = PlaceControl<TCheckBox95>(this, this, "chkDoNeZobr", 12, 38, 294, 30);
    wrapped->SetWordWrap(true);
    wrapped->SetVerticalAlignment(vaCenter);
    // The member is a plain TCheckBox, so the wrapping and alignment are set through the derived
    // pointer first.
    chkDoNeZobr = wrapped;
    chkDoNeZobr->SetCaption("&Tento dotaz příště nezobrazovat a řídit se nastavením v konfiguraci");
        lbPozn = PlaceControl<TLabel>(this, this, "lbPozn", 28, 70, 280, 14);
    lbPozn->SetCaption("(viz příkaz \"K\" v okně pro zadání nové karty).");
    btnYes = PlaceControl<TButton>(this, this, "btnYes", 310, 8, 72, 25);
    btnYes->SetCaption("&Ano");
    btnNe = PlaceControl<TButton>(this, this, "btnNe", 310, 38, 72, 25);
    btnNe->SetCaption("&Ne");
    btnHelp = PlaceControl<TKelSpeedButton>(this, this, "btnHelp", 8, 88, 25, 25);
    btnHelp->SetActionCode(TBtnActionCode::bacHelp);
    btnHelp->SetHint("Nápověda <F1>");
    btnYes->OnClick = [this](TObject* Sender) { btnYesClick(Sender); };
    btnNe->OnClick = [this](TObject* Sender) { btnNeClick(Sender); };
    btnHelp->OnClick = [this](TObject*) { ShowHelp(); };
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
}

void TfrmPrenKa::FormShow(TObject* Sender) {
    TFrmBase::FormShow(Sender);
    // The box starts clear: ticking it is the user's choice to stop asking.
    chkDoNeZobr->SetChecked(false);
    // Answer still holds the caller's value here and picks the default button.
    SetActiveControl(Answer ? btnYes : btnNe);
}

void TfrmPrenKa::Answered(bool Copy) {
    Answer = Copy;
    // CopyMode is both input and result, so the mode the caller passed in is gone after this line.
    CopyMode = CollapsedCopyMode(CopyMode, chkDoNeZobr->Checked(), Copy);
    SetModalResult(mrOk);
}

void TfrmPrenKa::btnYesClick(TObject*) { OkAction(); }

void TfrmPrenKa::btnNeClick(TObject*) { Answered(false); }

void TfrmPrenKa::OkAction() { Answered(true); }

void TfrmPrenKa::CancelAction() { SetModalResult(mrCancel); }

void TfrmPrenKa::GetHelpIdm(int& HelpIdm) { HelpIdm = kHelpIdm; }

void TfrmPrenKa::GetPosOptions(bool& Enabled, int& Id) {
    Enabled = true;
    Id = kHelpIdm;
}
