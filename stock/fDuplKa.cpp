/*
 * Turns the key settings of a series into an SQL condition, counts the cards that match it and
 * opens a modal dialog when there are too many. The dialog is filled before it is shown: OpenList
 * stores the series and the condition, and FormShow lists from them a second time. The upper pane
 * holds the card list, whose current card drives the card view below; the lower pane holds either
 * that view or the key settings.
 */
#include "fDuplKa.h"

#include "BtnActionCode.h"
#include "CGDbGrid.h"
#include "CzText.h"
#include "ExtCtrls.h"
#include "KelSpeedButton.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "cConfig.h"
#include "uCardPanes.h"
#include "uSqlClause.h"
#include "vKar.h"
#include "vKodIdka.h"
#include "vlkar.h"

namespace {

// One term: the field, NULL read as empty and upper-cased, against the
// value upper-cased by the Czech rule, whole or by its first Length
// characters; an empty value asks for an empty field.
std::string DuplicateTerm(const char* Column, const std::string& Value, int Length) {
    const std::string column = Column;
    // Tested before Length, so an empty value never becomes a bare % pattern that would match
    // every card.
    if (Value.empty())
        return "(" + column + " IS NULL OR " + column + " = '')";
    const std::string field = "@UPPER(@NULLVALUE(" + column + ",''))";
    const std::string upper = CzUpperCase(Value);
    // A Length above 0 compares by prefix: "ab12" with Length 2 gives the pattern AB%. A value
    // shorter than Length is taken whole and still gets the %, so "a" with Length 3 gives A%.
    // Length 0 asks for equality with the whole value.
    if (Length > 0)
        return "(" + field + " LIKE " + SqlStringLiteral(upper.substr(0, static_cast<std::size_t>(Length)) + "%") +
               ")";
    return "(" + field + " = " + SqlStringLiteral(upper) + ")";
}

}  // namespace

void BuildDuplicateCondition(const std::string& RS, const std::string& TIKA0, const std::string& TIKA1,
                             const std::string& NZKA, const std::string& CK, bool& Enabled, std::string& Condition) {
    // Both results are reset first, so settings that cannot be read and a check that is switched
    // off look the same to the caller.
    Condition.clear();
    Enabled = false;
    TCardKeySettings settings;
    if (!ReadCardKeySettings(RS, settings) || !settings.Enabled)
        return;
    Enabled = true;
    // Value is a reference to the caller's string, so the table must not outlive this call.
    struct TKey {
        bool Use;
        const char* Column;
        const std::string& Value;
        int Length;
    };
    const TKey keys[] = {
        {settings.UseTIKA0, "TIKA0", TIKA0, settings.LenTIKA0},
        {settings.UseTIKA1, "TIKA1", TIKA1, settings.LenTIKA1},
        {settings.UseNZKA, "NZKA", NZKA, settings.LenNZKA},
        {settings.UseCK, "CK", CK, settings.LenCK},
    };
    // The terms are joined by AND, so a card has to match in every key field in use. With TIKA0
    // "x1" at Length 0 and an empty CK, the condition asks for TIKA0 equal to X1 and for an empty
    // CK.
    for (const TKey& key : keys)
        if (key.Use)
            Condition += (Condition.empty() ? "" : " AND ") + DuplicateTerm(key.Column, key.Value, key.Length);
}

bool ShowDuplicateCards(const std::string& RS, const std::string& TIKA0, const std::string& TIKA1,
                        const std::string& NZKA, const std::string& CK, bool AskSave, bool IsNew, int& Answer) {
    Answer = 0;
    bool enabled = false;
    std::string condition;
    BuildDuplicateCondition(RS, TIKA0, TIKA1, NZKA, CK, enabled, condition);
    if (!enabled)
        return false;
    // The dialog has no owner; the unique pointer frees it on each way out, an exception included.
    TUniquePtr<TfrmDuplKa> dialog(Create<TfrmDuplKa>(nullptr));
    // The cards of the series whose settings made the condition.
    int count = 0;
    dialog->OpenList(RS, condition, count);
    dialog->lbPoc->SetCaption("Poč.dupl.karet: " + IntToStr(count));
    // A new card is not stored yet, so one match is already a duplicate. A stored card can match
    // itself, so it takes two: a count of 1 opens the dialog for a new card but not for an
    // existing one.
    if (count > (IsNew ? 0 : 1)) {
        dialog->pnDotazNaUloz->SetVisible(AskSave);
        // mrOk comes from btnAno, which sits on the panel that AskSave makes visible; closing
        // through CancelAction gives 2.
        Answer = dialog->ShowModal() == mrOk ? 1 : 2;
    }
    return false;
}

TfrmDuplKa::TfrmDuplKa(TComponent* AOwner) : TFrmBase(AOwner, kIdm) {
    SetName("frmDuplKa");
    SetCaption("Duplicitní karty");
    SetPosition(poScreenCenter);
    SetClientWidth(602);
    SetClientHeight(636);
    pnButtons = PlaceControl<TPanel>(this, this, "pnButtons", 0, 600, 602, 36);
    pnButtons->SetAlign(alBottom);
    pnButtons->SetCaption("");
    pnKar = PlaceControl<TPanel>(this, this, "pnKar", 0, 307, 602, 293);
    pnKar->SetAlign(alBottom);
    pnKar->SetCaption("");
    Splitter1 = PlaceControl<TSplitter>(this, this, "Splitter1", 0, 304, 602, 3);
    Splitter1->SetAlign(alBottom);
    pnLKar = PlaceControl<TPanel>(this, this, "pnLKar", 0, 0, 602, 304);
    pnLKar->SetAlign(alClient);
    pnLKar->SetCaption("");
    const auto button = [this](const char* name, TBtnActionCode kind, int left, int width) {
        auto* b = PlaceControl<TKelSpeedButton>(this, pnButtons, name, left, 5, width, 25);
        b->SetActionCode(kind);
        return b;
    };
    btnHelp = button("btnHelp", TBtnActionCode::bacHelp, 4, 25);
    btnHelp->SetHint("Nápověda <F1>");
    btnCfg = button("btnCfg", TBtnActionCode::bacKonf, 31, 25);
    btnCfg->SetHint("Konfigurace <F9>");
    edPrepni = button("edPrepni", TBtnActionCode::bacPrepni, 58, 60);
    lbPoc = PlaceControl<TLabel>(this, pnButtons, "lbPoc", 126, 11, 130, 14);
    lbPoc->SetCaption("Počet");
    pnDotazNaUloz = PlaceControl<TPanel>(this, pnButtons, "pnDotazNaUloz", 262, 2, 338, 32);
    pnDotazNaUloz->SetCaption("");
    pnDotazNaUloz->SetBevelOuter(bvNone);
    // Hidden until ShowDuplicateCards shows it for AskSave.
    pnDotazNaUloz->SetVisible(false);
    auto* question = PlaceControl<TLabel>(this, pnDotazNaUloz, "lbDotaz", 4, 9, 190, 14);
    question->SetCaption("Uložit kartu s duplicitním klíčem?");
    btnAno = PlaceControl<TKelSpeedButton>(this, pnDotazNaUloz, "btnAno", 196, 3, 68, 25);
    btnAno->SetActionCode(TBtnActionCode::bacAno);
    btnNe = PlaceControl<TKelSpeedButton>(this, pnDotazNaUloz, "btnNe", 268, 3, 68, 25);
    btnNe->SetActionCode(TBtnActionCode::bacNe);

    // The form owns all three frames, but none has a parent yet: AttachList places the list,
    // FormShow the card view and btnCfgClick the key settings.
    CardList = new Tvlkar(this);
    CardView = new TvKar(this);
    KeySettings = new TfrmKodIDKA(this);

    edPrepni->OnClick = [this](TObject* Sender) { edPrepniClick(Sender); };
    btnCfg->OnClick = [this](TObject* Sender) { btnCfgClick(Sender); };
    btnAno->OnClick = [this](TObject*) { SetModalResult(mrOk); };
    btnNe->OnClick = [this](TObject*) { SetModalResult(mrCancel); };
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnDestroy = [this](TObject* Sender) { FormDestroy(Sender); };
}

TfrmDuplKa::~TfrmDuplKa() = default;

void TfrmDuplKa::GetHelpIdm(int& HelpIdm) { HelpIdm = kHelpIdm; }

void TfrmDuplKa::CancelAction() { SetModalResult(mrCancel); }

// Ctrl+Enter does nothing here.
void TfrmDuplKa::OkAction() {}

// Must run before the dialog is shown, because FormShow reads RS and FCondition. The list frame is
// attached and set up before it is asked for cards.
void TfrmDuplKa::OpenList(const std::string& ARS, const std::string& Condition, int& Count) {
    RS = ARS;
    Count = 0;
    AttachList();
    FCondition = Condition;
    CardList->ListMatching(RS, Condition, Count);
}

void TfrmDuplKa::AttachList() {
    // The parent doubles as the mark that the setup is done, so the call from FormShow after
    // OpenList changes nothing.
    if (CardList->Parent())
        return;
    CardList->HostForm = this;
    CardList->SetParent(pnLKar);
    CardList->SetAlign(alClient);
    CardList->Setup();
}

void TfrmDuplKa::FormShow(TObject* Sender) {
    TFrmBase::FormShow(Sender);
    AttachList();
    // The duplicate presentation lists the archived cards too, which reads
    // the whole series: the matching cards are listed again.
    CardList->SetDuplicateMode();
    // This second count is dropped; the caption and the decision to open rest on the count from
    // OpenList.
    int count = 0;
    CardList->ListMatching(RS, FCondition, count);
    edPrepniClick(edPrepni);
    CardView->RS = RS;
    CardView->HostForm = this;
    CardView->SetParent(pnKar);
    CardView->SetAlign(alClient);
    CardView->Init();
    // Connected after the view has its series, host, parent and Init, so that a card change
    // reaches a view that is ready.
    CardList->OnCardChanged = [this](const std::string& ARS, int IDKA) { CardView->CardChanged(ARS, IDKA); };
    KeySettings->SetSeries(RS);
    // In the VCL, SetFocus raises on a control that is hidden or disabled, hence the test.
    if (CardList->grdKar->CanFocus())
        CardList->grdKar->SetFocus();
}

void TfrmDuplKa::edPrepniClick(TObject*) {
    ToggleLowerPane(pnLKar, Splitter1, pnKar, DetailHeight);
    if (CardList->grdKar->CanFocus())
        CardList->grdKar->SetFocus();
}

// Swaps the two frames of the lower pane, after making sure that the pane is visible. The parent
// of CardView tells which one is there: the first click brings the key settings, the next one the
// card view again. A frame without a parent is merely detached, as the form still owns it.
void TfrmDuplKa::btnCfgClick(TObject*) {
    ShowLowerPane(pnLKar, Splitter1, pnKar, DetailHeight);
    if (CardView->Parent() == pnKar) {
        CardView->SetParent(nullptr);
        KeySettings->SetParent(pnKar);
        KeySettings->SetAlign(alClient);
        KeySettings->Activate();
        KeySettings->btnOprava->SetVisible(false);
    } else {
        KeySettings->SetParent(nullptr);
        CardView->SetParent(pnKar);
        // The view is initialised anew each time it returns to the pane.
        CardView->Init();
    }
}

void TfrmDuplKa::FormDestroy(TObject* Sender) {
    // The handler reaches CardView through this form, so it is disconnected before the base class
    // begins its own teardown.
    CardList->OnCardChanged = nullptr;
    TFrmBase::FormDestroy(Sender);
}
