/*
 * Asks how document lines are to be treated after a unit coefficient has changed and passes the
 * answer on as a mode number. The constructor keeps the two cards concerned, OkAction turns the
 * checked radio button into mode 0 to 3 and calls RecalcDocumentsAfterCoefficient, and cancelling
 * closes the dialog without that call. Once shown, the dialog leaves the user just the preselected
 * choice, which is mode 0.
 */
#include "fIsVZT.h"

#include "ActionCode.h"
#include "BtnActionCode.h"
#include "CGuptaEd.h"
#include "Dialogs.h"
#include "KelMessages.h"
#include "KelSpeedButton.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "uDocRel.h"

// RelatedIDKA comes before SourceIDKA here, while the two series come in the opposite order. Both
// numbers are int, so the compiler does not notice swapped arguments.
TfrmIsVZT::TfrmIsVZT(TComponent* AOwner, char Side, const std::string& SourceRS, const std::string& RelatedRS,
                     int RelatedIDKA, int SourceIDKA)
    : TFrmBase(AOwner, kIdm), FSourceRS(SourceRS), FRelatedRS(RelatedRS), FSourceIDKA(SourceIDKA),
      FRelatedIDKA(RelatedIDKA), FSide(Side) {
    SetName("frmIsVZT");
    SetCaption("Přepočítat doklady");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    // Has to precede the buttons, whose positions are computed from the client size that results
    // from these bounds.
    SetBounds(Left(), Top(), 353, 154);

    lbChanged = PlaceControl<TLabel>(this, this, "lbChanged", 8, 6, 330, 14);
    lbChanged->SetCaption("Byl změněn přepočítací koeficient MJ.");
    lbChanged->Font()->SetStyle({fsBold});
    lbEffect = PlaceControl<TLabel>(this, this, "lbEffect", 8, 22, 330, 14);
    lbEffect->SetCaption("Změna mění výpočet stavu (vyřízeno/nevyřízeno) u řádků dokladu.");
    // The four radio buttons share the form as parent and so make one group: checking one unchecks
    // the others.
    btnNE = PlaceControl<TRadioButton>(this, this, "btnNE", 8, 40, 330, 17);
    btnNE->SetCaption("Neměnit stavy ");
    btnNE->SetChecked(true);
    chkBO = PlaceControl<TRadioButton>(this, this, "chkBO", 8, 57, 330, 17);
    chkBO->SetCaption("Opravit stavy spárováných řádků");
    chkBO->SetEnabled(false);
    btnPN = PlaceControl<TRadioButton>(this, this, "btnPN", 8, 74, 330, 17);
    btnPN->SetCaption("Přepočítat  pouze u nevypořádané položky (řádky).");
    chkDT = PlaceControl<TRadioButton>(this, this, "chkDT", 8, 91, 230, 17);
    chkDT->SetCaption("Přepočítat řádky všech dokladů od data.");
    chkDT->SetVisible(false);
    edDt = PlaceControl<TGuptaEdit>(this, this, "edDt", 240, 89, 90, 21);
    edDt->SetActionCode(TActionCode::acDMSP);

    btnHelp = PlaceControl<TKelSpeedButton>(this, this, "btnHelp", 8, ClientHeight() - 29, 33, 25);
    btnHelp->SetActionCode(TBtnActionCode::bacHelp);
    btnOK = PlaceControl<TKelSpeedButton>(this, this, "btnOK", ClientWidth() - 158, ClientHeight() - 29, 75, 25);
    btnOK->SetActionCode(TBtnActionCode::bacOK);
    btnStorno =
        PlaceControl<TKelSpeedButton>(this, this, "btnStorno", ClientWidth() - 79, ClientHeight() - 29, 75, 25);
    btnStorno->SetActionCode(TBtnActionCode::bacStorno);

    btnOK->OnClick = [this](TObject*) { OkAction(); };
    btnStorno->OnClick = [this](TObject*) { CancelAction(); };
    btnHelp->OnClick = [this](TObject*) { ShowHelp(); };
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
}

void TfrmIsVZT::GetHelpIdm(int& HelpIdm) { HelpIdm = kHelpIdm; }

void TfrmIsVZT::FormShow(TObject* Sender) {
    TFrmBase::FormShow(Sender);
    // Hidden after the base handler has run. With chkBO disabled and chkDT invisible since the
    // constructor, btnNE is what remains to choose.
    edDt->SetVisible(false);
    btnPN->SetVisible(false);
}

void TfrmIsVZT::OkAction() {
    // Mode 0 stands when none of the tests below matches, that is for btnNE.
    int mode = 0;
    TDateTime from = 0;
    if (btnPN->Checked()) {
        mode = 1;
    } else if (chkDT->Checked()) {
        // A zero date means that none was given. The message then leaves the dialog open, since
        // the return comes before SetModalResult.
        from = edDt->GetText().empty() ? 0 : edDt->AsDate();
        if (from == 0) {
            ShowErrorMessage("Zadejte datum omezení přepočtu!", "");
            return;
        }
        mode = 2;
    } else if (chkBO->Checked()) {
        mode = 3;
    }
    // The date is nonzero only in mode 2. If this call throws, mrOk is not set.
    RecalcDocumentsAfterCoefficient(mode, FSourceRS, FRelatedRS, FSourceIDKA, FRelatedIDKA, from);
    SetModalResult(mrOk);
}

void TfrmIsVZT::CancelAction() { SetModalResult(mrCancel); }

void ShowRecalcDocumentsChoice(char Side, const std::string& SourceRS, const std::string& RelatedRS, int RelatedIDKA,
                               int SourceIDKA) {
    TUniquePtr<TfrmIsVZT> form(Create<TfrmIsVZT>(nullptr, Side, SourceRS, RelatedRS, RelatedIDKA, SourceIDKA));
    form->ShowModal();
}
