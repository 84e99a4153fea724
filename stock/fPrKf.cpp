/*
 * Edits the conversion coefficient of one pair of cards shown side by side. ShowCoefficientEditor
 * builds the form and runs it modally; the cards are read when the form is shown, and the form
 * remembers whether each was found. OK checks the entered number and both cards and rounds the
 * value, and in mode 1 it also updates the stored pair and commits. In other modes nothing is
 * written, and the caller gets the number back to use itself. One work query, made on show, serves
 * both the loading and the update.
 */
#include "fPrKf.h"

#include "BtnActionCode.h"
#include "Conversions.h"
#include "FormatSettings.h"
#include "ExtCtrls.h"
#include "KelLook.h"
#include "KelMessages.h"
#include "KelRound.h"
#include "KelSpeedButton.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "cConfig.h"
#include "cQueryG.h"

#include <algorithm>

namespace {

// Used for the stored and the returned value alike: 0.3333333333 becomes 0.33333333.
constexpr int kCoefficientDigits = 8;
constexpr int kPanelWidth = 300;

// The edits of one card panel, rows of a caption and an edit.
constexpr TCardEditSpec kPairCard[] = {
    {"RS", "RS", "RS", 8, 24, 30},
    {"KDSK", "KDSK", "Sklad", 46, 24, 70},
    {"IDKA", "IDKA", "Idka", 124, 24, 60},
    {"CNSK", "CNSK", "Skupina", 192, 24, 96},
    {"TIKA1", "TIKA1", "Identifikátor", 8, 60, 136},
    {"TIKA0", "TIKA0", "Označení(SKP)", 152, 60, 136},
    {"NZKA", "NZKA", "Název karty", 8, 96, 280},
    {"PNKA", "PNKA", "Poznámka", 8, 132, 280},
    {"CK", "CK", "Čárový kód", 8, 168, 136},
    {"KDMJ", "KDMJ", "Jedn.", 152, 168, 50},
    {"SKREPO", "SKREPO", "Sk.re.po.", 210, 168, 78},
    {"KDZE", "kdZe", "Země pův.", 8, 204, 50},
    {"KDKONO", "KDKONO", "Komb.nom", 66, 204, 90},
    {"FLSPKA", "FLSPKA", "Rozlišuje", 164, 204, 40},
    {"FLSPPV", "FLSPPV", "Povinná", 208, 204, 40},
    {"FLKASL", "FLKASL", "Služba", 252, 204, 36},
};

}  // namespace

// Mind the order of the arguments: IDKA2 stands before IDKA1, and since both are int, a swap
// compiles without complaint and addresses another pair.
TfrmPrKf::TfrmPrKf(TComponent* AOwner, int Mode, char Side, const std::string& RS1, double KOEF, int IDKA2,
                   int IDKA1, const std::string& RS2)
    : TFrmBase(AOwner, kIdm), FSide(Side), FRS1(RS1), FRS2(RS2), FIDKA1(IDKA1), FIDKA2(IDKA2), FKoef(KOEF),
      FMode(Mode) {
    SetName("frmPrKf");
    SetCaption("Koeficient na přepočet MJ");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    // Two panels of 300 and three gaps of 4 make 612: the left panel starts at 4 and the right one
    // at 308.
    SetClientWidth(2 * kPanelWidth + 12);
    SetClientHeight(340);

    // Returns the outer panel and hands the header strip back through up, because FormShow colours
    // the two separately.
    const auto cardPanel = [this](const char* name, const char* upName, const char* header, int left, TPanel*& up) {
        auto* panel = PlaceControl<TPanel>(this, this, name, left, 4, kPanelWidth, 250);
        panel->SetCaption("");
        up = PlaceControl<TPanel>(this, panel, upName, 1, 1, kPanelWidth - 2, 20);
        up->SetCaption(header);
        return panel;
    };
    pnL = cardPanel("pnL", "pnUp1", "Karta  1", 4, pnUp1);
    pnR = cardPanel("pnR", "pnUp2", "Karta  2", 8 + kPanelWidth, pnUp2);
    // Both cards are laid out from the same table, and the last argument tells the two sets of
    // edits apart.
    Card1.Place(this, pnL, kPairCard, "1");
    Card2.Place(this, pnR, kPairCard, "2");

    pnBottom = PlaceControl<TPanel>(this, this, "pnBottom", 4, 258, 2 * kPanelWidth + 4, 44);
    pnBottom->SetCaption("");
    lbKoef = PlaceControl<TLabel>(this, pnBottom, "lbKoef", 8, 4, 260, 14);
    lbKoef->SetCaption("Koeficient ( = MJ karty 2 / MJ karty 1 )");
    edKoef = PlaceControl<TEdit>(this, pnBottom, "edKoef", 8, 19, 150, 21);
    lbNote = PlaceControl<TLabel>(this, pnBottom, "lbNote", 170, 22, 420, 14);
    lbNote->SetCaption("Koeficient je poměr MJ dvou karet. Default hodnota = 1.");

    pnBottom2 = PlaceControl<TPanel>(this, this, "pnBottom2", 4, 306, 2 * kPanelWidth + 4, 32);
    pnBottom2->SetCaption("");
    btnHelp = PlaceControl<TKelSpeedButton>(this, pnBottom2, "btnHelp", 4, 4, 33, 25);
    btnHelp->SetActionCode(TBtnActionCode::bacHelp);
    btnOK = PlaceControl<TKelSpeedButton>(this, pnBottom2, "btnOK", 2 * kPanelWidth - 154, 4, 75, 25);
    btnOK->SetActionCode(TBtnActionCode::bacOK);
    btnStorno = PlaceControl<TKelSpeedButton>(this, pnBottom2, "btnStorno", 2 * kPanelWidth - 75, 4, 75, 25);
    btnStorno->SetActionCode(TBtnActionCode::bacStorno);
    btnOK->OnClick = [this](TObject*) { OkAction(); };
    btnStorno->OnClick = [this](TObject*) { CancelAction(); };
    btnHelp->OnClick = [this](TObject*) { ShowHelp(); };
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    SetActiveControl(edKoef);
}

TfrmPrKf::~TfrmPrKf() = default;

void TfrmPrKf::GetHelpIdm(int& HelpIdm) { HelpIdm = kHelpIdm; }

// Loading waits until the form is shown, after the constructor has placed the edits. FWork must be
// made before LoadCards, which reads through it, and StoreCoefficient relies on it later.
void TfrmPrKf::FormShow(TObject* Sender) {
    TFrmBase::FormShow(Sender);
    Card1.MakeReadOnly(clBtnFace);
    Card2.MakeReadOnly(clBtnFace);
    FWork = std::make_unique<TqrWrk>();
    LoadCards();
    // A new pair starts at 1 whatever KOEF was passed; a change starts from the coefficient the
    // caller gave.
    edKoef->SetText(FMode == 0 ? std::string("1") : FloatToStr(FKoef));
    // The source card is highlighted: card 1 for 'R', card 2 for 'L'.
    const TColor highlight = GetHighlightColor(8);
    if (FSide == 'R') {
        for (TPanel* panel : {pnUp1, pnL})
            panel->SetColor(highlight);
        Card1.SetColor(highlight);
        pnBottom->SetColor(GetHighlightColor(3));
    } else if (FSide == 'L') {
        for (TPanel* panel : {pnUp2, pnR})
            panel->SetColor(highlight);
        Card2.SetColor(highlight);
        pnBottom->SetColor(GetHighlightColor(3));
        pnBottom2->SetColor(GetHighlightColor(3));
    }
}

// The loads run one after the other on the same query. A missing card is not reported here; the
// two flags make OkAction refuse it later.
void TfrmPrKf::LoadCards() {
    FFound1 = Card1.Load(*FWork->Query, FRS1, FIDKA1);
    FFound2 = Card2.Load(*FWork->Query, FRS2, FIDKA2);
}

// With a decimal comma set, "1.5" is turned into "1,5" and read as 1.5, while a typed "1,5" needs
// no change. Empty text and text such as "abc" give 0, which OkAction rejects, so the caller needs
// no separate error for them.
double TfrmPrKf::EnteredCoefficient() const {
    std::string text = Trim(edKoef->GetText());
    std::replace(text.begin(), text.end(), '.', FormatSettings.DecimalSeparator);
    return text.empty() ? 0 : StrToFloatDef(text, 0);
}

// Each failed check returns without setting a modal result, so the dialog stays open and the user
// can correct the value or cancel.
void TfrmPrKf::OkAction() {
    const double koef = EnteredCoefficient();
    if (koef == 0) {
        ShowErrorMessage(std::string("Koeficient není nastaven nebo jeho hodnota je nula.") + "\n\r" +
                             "Zadejte hodnotu koeficientu, kde koeficientu <> 0.",
                         "");
        return;
    }
    if (!FFound1 || !FFound2) {
        ShowErrorMessage(std::string("Karta nenalezena!") + "\n\r" + "Koeficient nelze nastavit.", "");
        return;
    }
    const double rounded = RoundValue(kCoefficientDigits, koef);
    // StoreCoefficient has already shown its message when it returns false.
    if (FMode == 1 && !StoreCoefficient(rounded))
        return;
    // Set after the update has succeeded, so Coefficient() returns the same rounded number that
    // was committed.
    FKoef = rounded;
    SetModalResult(mrOk);
}

// Changes an existing pair and never adds one. The four key values must be in the stored order: if
// the pair is stored as 5 and 9, asking for 9 and 5 matches no row.
bool TfrmPrKf::StoreCoefficient(double Koef) {
    TGuptaQuery& query = *FWork->Query;
    std::string table;
    Config()->PhysicalTableName("PRKFMJ", -1, table);
    try {
        query.SetSQL("UPDATE " + table +
                     " SET KOEF=:bKOEF WHERE RS1=:bRS1 AND IDKA1=:bIDKA1 AND RS2=:bRS2 AND IDKA2=:bIDKA2");
        query.Prepare();
        query.ParamByName("bKOEF").SetAsFloat(Koef);
        query.ParamByName("bRS1").SetAsString(FRS1);
        query.ParamByName("bIDKA1").SetAsInteger(FIDKA1);
        query.ParamByName("bRS2").SetAsString(FRS2);
        query.ParamByName("bIDKA2").SetAsInteger(FIDKA2);
        query.Execute();
        // An update that matches no row raises no error, so the row count is the test for a
        // missing pair. The transaction is ended before the message, so it does not stay open
        // while the user reads it.
        if (query.NumberOfRow() <= 0) {
            query.Rollback();
            ShowErrorMessage(std::string("Dvojice karet nenalezena!") + "\n\r" + "Koeficient nelze nastavit.", "");
            return false;
        }
        query.Commit();
        return true;
    } catch (...) {
        // Nothing of the update stays in the shared transaction for the next
        // commit elsewhere to take.
        query.Rollback();
        throw;
    }
}

void TfrmPrKf::CancelAction() { SetModalResult(mrCancel); }

// KOEF goes in as the starting value and is written after OK; on cancel it keeps what the caller
// passed. In mode 1 a true result means the change is already committed.
bool ShowCoefficientEditor(int Mode, char Side, const std::string& RS1, double& KOEF, int IDKA2, int IDKA1,
                           const std::string& RS2) {
    // The form has no owner, so this pointer alone frees it; the coefficient is copied out before
    // that happens.
    TUniquePtr<TfrmPrKf> form(Create<TfrmPrKf>(nullptr, Mode, Side, RS1, KOEF, IDKA2, IDKA1, RS2));
    if (form->ShowModal() != mrOk)
        return false;
    KOEF = form->Coefficient();
    return true;
}
