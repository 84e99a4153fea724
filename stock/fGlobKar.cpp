/*
 * Lets the user pick a stock card in a modal dialog and hands back its series and number.
 * PickSourceCard sets RS and CardId before ShowModal, because FormShow reads them when it builds
 * the card list above and the card detail below. A change of row in the list is forwarded to the
 * detail, and picking a card there ends the dialog just as the copy button does. The choice is
 * read from the list after the modal loop, while the form still exists.
 */
#include "fGlobKar.h"

#include "BtnActionCode.h"
#include "CGDbGrid.h"
#include "ExtCtrls.h"
#include "KelSpeedButton.h"
#include "PlaceControl.h"
#include "uCardPanes.h"
#include "vKar.h"
#include "vlkar.h"

namespace {

constexpr TColor kLightBlue = static_cast<TColor>(16707283);

}  // namespace

TfrmGlobKar::TfrmGlobKar(TComponent* AOwner) : TFrmBase(AOwner, kIdm) {
    SetName("frmGlobKar");
    SetCaption("Zdrojová skladová karta");
    SetBorderIcons({biSystemMenu, biMaximize, biHelp});
    SetPosition(poScreenCenter);
    SetClientWidth(595);
    SetClientHeight(641);
    // The design heights stack up to the client height: 309 for the list, 3 for the splitter, 293
    // for the detail and 36 for the buttons give 641.
    pnButtons = PlaceControl<TPanel>(this, this, "pnButtons", 0, 605, 595, 36);
    pnButtons->SetAlign(alBottom);
    pnButtons->SetCaption("");
    pnKar = PlaceControl<TPanel>(this, this, "pnKar", 0, 312, 595, 293);
    pnKar->SetAlign(alBottom);
    pnKar->SetCaption("");
    pnKar->SetColor(kLightBlue);
    Splitter1 = PlaceControl<TSplitter>(this, this, "Splitter1", 0, 309, 595, 3);
    Splitter1->SetAlign(alBottom);
    pnLKar = PlaceControl<TPanel>(this, this, "pnLKar", 0, 0, 595, 309);
    pnLKar->SetAlign(alClient);
    pnLKar->SetCaption("");
    pnLKar->SetColor(kLightBlue);
    const auto button = [this](const char* name, TBtnActionCode kind, int left, int width) {
        auto* b = PlaceControl<TKelSpeedButton>(this, pnButtons, name, left, 5, width, 25);
        b->SetActionCode(kind);
        return b;
    };
    btnHelp = button("btnHelp", TBtnActionCode::bacHelp, 4, 25);
    btnHelp->SetHint("Nápověda <F1>");
    KelSpeedButton1 = button("KelSpeedButton1", TBtnActionCode::bacPrepni, 31, 60);
    btnKopiruj = button("btnKopiruj", TBtnActionCode::bacKopie, 595 - 146, 70);
    btnStorno = button("btnStorno", TBtnActionCode::bacStorno, 595 - 74, 70);
    btnStorno->SetHint("<Esc>");
    btnHelp->OnClick = [this](TObject*) { ShowHelp(); };
    KelSpeedButton1->OnClick = [this](TObject* Sender) { KelSpeedButton1Click(Sender); };
    btnKopiruj->OnClick = [this](TObject* Sender) { btnKopirujClick(Sender); };
    btnStorno->OnClick = [this](TObject* Sender) { btnStornoClick(Sender); };
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnDestroy = [this](TObject* Sender) { FormDestroy(Sender); };
}

void TfrmGlobKar::GetHelpIdm(int& HelpIdm) { HelpIdm = kHelpIdm; }

void TfrmGlobKar::OkAction() { SetModalResult(mrOk); }

void TfrmGlobKar::CancelAction() { SetModalResult(mrCancel); }

void TfrmGlobKar::btnKopirujClick(TObject*) { OkAction(); }

void TfrmGlobKar::btnStornoClick(TObject*) { CancelAction(); }

void TfrmGlobKar::FormShow(TObject* Sender) {
    TFrmBase::FormShow(Sender);
    CardList = new Tvlkar(this);
    CardList->HostForm = this;
    CardList->SetParent(pnLKar);
    CardList->SetAlign(alClient);
    CardList->Setup();
    CardList->OpenSeries(RS, CardId);
    CardList->OnCardPicked = [this](TObject* Picked) { btnKopirujClick(Picked); };
    CardView = new TvKar(this);
    CardView->RS = RS;
    CardView->HostForm = this;
    CardView->SetParent(pnKar);
    CardView->SetAlign(alClient);
    CardView->Init();
    // Attached only now because the handler uses CardView without a null test, so the view has to
    // exist and be initialised first.
    CardList->OnCardChanged = [this](const std::string& ARS, int IDKA) { CardView->CardChanged(ARS, IDKA); };
    // Runs the button's handler once, so the dialog opens with the lower pane already toggled and
    // the focus in the grid.
    KelSpeedButton1Click(KelSpeedButton1);
}

void TfrmGlobKar::KelSpeedButton1Click(TObject*) {
    ToggleLowerPane(pnLKar, Splitter1, pnKar, DetailHeight);
    // CardList is null until FormShow has created it, and SetFocus on a control that cannot take
    // the focus raises an exception.
    if (CardList && CardList->grdKar->CanFocus())
        CardList->grdKar->SetFocus();
}

void TfrmGlobKar::GetSelectedCard(std::string& SourceRS, int& IDKA) {
    SourceRS.clear();
    IDKA = -1;
    if (CardList)
        CardList->GetCurrentCard(SourceRS, IDKA);
}

void TfrmGlobKar::FormDestroy(TObject* Sender) {
    // The handler reaches into CardView, so it is detached before the owned controls are torn down
    // and a late row change cannot call a freed view.
    if (CardList)
        CardList->OnCardChanged = nullptr;
    TFrmBase::FormDestroy(Sender);
}

// IDKA works both ways: on entry it is the card to start on, on return the chosen one.
bool PickSourceCard(const std::string& RS, std::string& SourceRS, int& IDKA) {
    TUniquePtr<TfrmGlobKar> picker(Create<TfrmGlobKar>(nullptr));
    picker->RS = RS;
    picker->CardId = IDKA;
    if (picker->ShowModal() != mrOk) {
        SourceRS.clear();
        IDKA = -1;
        return false;
    }
    picker->GetSelectedCard(SourceRS, IDKA);
    return true;
}
