/*
 * Builds the sale-price lookup window and runs the way from a typed code to a price. Validating a
 * card field loads the card into FIDKA and the edits, then CalculatePrice fills in the prices and
 * the stock is corrected by open orders. Validating an address reads its details and calculates
 * again. The SQL of these steps shares one work query, FWork, created in FormShow, so a step reads
 * its values out and closes the query before the next one starts. The price list and column are
 * loaded on show and saved on close.
 */
#include "fProdCn.h"

#include "BtnActionCode.h"
#include "CGuptaEd.h"
#include "Conversions.h"
#include "DateTime.h"
#include "FCfgSc40.h"
#include "FlagScope.h"
#include "KelLook.h"
#include "KelSpeedButton.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "cConfig.h"
#include "cQueryG.h"
#include "uCfgDef_params.h"
#include "uCisEnv.h"
#include "uOpenOrders.h"
#include "uQueryDf.h"
#include "uTCiseln.h"

namespace {

constexpr int kLabelHeight = 13;
constexpr int kEditHeight = 21;

TLabel* AddLabel(TComponent* Owner, TWinControl* Parent, const std::string& Name, const char* Caption, int Left,
                 int Top, int Width) {
    auto* label = PlaceControl<TLabel>(Owner, Parent, Name.c_str(), Left, Top, Width, kLabelHeight);
    label->SetCaption(Caption);
    return label;
}

TGuptaEdit* AddEdit(TComponent* Owner, TWinControl* Parent, const std::string& Name, TActionCode Kind, int Left,
                    int Top, int Width) {
    auto* edit = PlaceControl<TGuptaEdit>(Owner, Parent, Name.c_str(), Left, Top, Width, kEditHeight);
    // acUnknown stands for an edit without an action code, such as edDIC or edPRSL, and the call
    // is skipped for it.
    if (Kind != TActionCode::acUnknown)
        edit->SetActionCode(Kind);
    // The bounds are given once more after the action code, so the position and size passed in are
    // the last ones set.
    edit->SetBounds(Left, Top, Width, kEditHeight);
    return edit;
}

// A caption above its edit.
TGuptaEdit* AddField(TComponent* Owner, TWinControl* Parent, TLabel*& Label, const std::string& Name,
                     const char* Caption, TActionCode Kind, int Left, int Top, int Width) {
    // The label name comes from the edit name with its first two letters replaced: "edRA" gives
    // "lbRA". The names passed in must therefore start with a two-letter prefix. With Top 6 the
    // label sits at 6 and the edit at 6 + 13 + 2 = 21.
    Label = AddLabel(Owner, Parent, "lb" + Name.substr(2), Caption, Left, Top, Width);
    return AddEdit(Owner, Parent, Name, Kind, Left, Top + kLabelHeight + 2, Width);
}

// Loading and saving both go through this call, so they reach the same parameter under
// kPositionId. The result is a reference, which SaveLastPriceList writes through.
TConfigOvl& LastUsedParam(PIDG Desc) { return Config()->Param(Desc, TfrmProdCn::kPositionId, "", -1, "", ""); }

}  // namespace

TfrmProdCn::TfrmProdCn(TComponent* AOwner) : TFrmBase(AOwner, kIdm) {
    SetName("frmProdCn");
    SetCaption("Dohledání prodejní ceny");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(574);
    SetClientHeight(452);

    // The customer.
    edRA = AddField(this, this, lbRA, "edRA", "Adresář", TActionCode::acRA, 8, 6, 50);
    edAD = AddField(this, this, lbAD, "edAD", "Kód adresy", TActionCode::acAD, 64, 6, 90);
    edINSTITUCE = AddField(this, this, lbINSTITUCE, "edINSTITUCE", "Instituce", TActionCode::acUnknown, 160, 6, 230);
    edDIC = AddField(this, this, lbDIC, "edDIC", "DIČ", TActionCode::acUnknown, 396, 6, 90);
    edICO = AddField(this, this, lbICO, "edICO", "IČO", TActionCode::acUnknown, 492, 6, 74);
    // The card.
    edRS = AddField(this, this, lbRS, "edRS", "RS", TActionCode::acRS, 8, 50, 30);
    edTIKA1 = AddField(this, this, lbTIKA1, "edTIKA1", "Identifikátor", TActionCode::acTIKA1_CISELNIK, 44, 50, 140);
    edTika0 = AddField(this, this, lbTika0, "edTika0", "Označení(SKP)", TActionCode::acTIKA0_CISELNIK, 190, 50, 140);
    edCK = AddField(this, this, lbCK, "edCK", "Čárový kód", TActionCode::acCK_CISELNIK, 336, 50, 140);
    edSZDP = AddField(this, this, lbSZDP, "edSZDP", "%D", TActionCode::acUnknown, 482, 50, 40);
    edNZKA = AddField(this, this, lbNZKA, "edNZKA", "Název karty", TActionCode::acNZKA_CISELNIK, 8, 94, 322);
    edSKREPO = AddField(this, this, lbSKREPO, "edSKREPO", "Skupina REPO", TActionCode::acUnknown, 336, 94, 80);
    edREPO = AddField(this, this, lbREPO, "edREPO", "REPO / MJ", TActionCode::acUnknown, 422, 94, 80);
    lbREPOUnit = AddLabel(this, this, "lbREPOUnit", "Kč", 506, 113, 20);
    edKZMJ = AddField(this, this, lbKZMJ, "edKZMJ", "Kon.st.MJ", TActionCode::acUnknown, 8, 138, 110);
    edPredMj = AddField(this, this, lbPredMj, "edPredMj", "MJ ka. včetně obj,", TActionCode::acKZFH, 124, 138, 110);
    for (TControl* bold : std::initializer_list<TControl*>{edKZMJ, edPredMj})
        bold->Font()->SetStyle({fsBold});
    chkNeObv = PlaceControl<TCheckBox>(this, this, "chkNeObv", 246, 155, 150, 17);
    chkNeObv->SetCaption("Nezahrnovat OBV");
    // The discount and the price.
    lbMESL = AddLabel(this, this, "lbMESL", "Sleva  dle metody", 8, 182, 120);
    edMESL = AddEdit(this, this, "edMESL", TActionCode::acUnknown, 8, 197, 40);
    edNZMESL = AddEdit(this, this, "edNZMESL", TActionCode::acUnknown, 52, 197, 190);
    edPopisSL = AddEdit(this, this, "edPopisSL", TActionCode::acUnknown, 248, 197, 318);
    edIDCN = AddField(this, this, lbIDCN, "edIDCN", "Z ceníku číslo", TActionCode::acIDCN, 8, 226, 80);
    edSLCN = AddField(this, this, lbSLCN, "edSLCN", "ze sloupce", TActionCode::acSLCN, 94, 226, 60);
    edPRSL = AddField(this, this, lbPRSL, "edPRSL", "%slevy", TActionCode::acUnknown, 160, 226, 60);
    edCE = AddField(this, this, lbCena, "edCE", "Cena", TActionCode::acUnknown, 226, 226, 120);
    // AddField derived the name "lbCE" from the edit; this brings it in line with the member.
    lbCena->SetName("lbCena");
    lbCena->Font()->SetStyle({fsBold});
    edCE->Font()->SetStyle({fsBold});
    lbPopisCeny = AddLabel(this, this, "lbPopisCeny", "", 352, 245, 214);
    // The nine columns of the price list, three rows of three.
    gbColumns = PlaceControl<TGroupBox>(this, this, "gbColumns", 8, 272, 558, 126);
    gbColumns->SetCaption(" Ceník - sloupce 1 až 9");
    // The index counts from 0 and the control names from 1. For n = 4 the column is 4 % 3 = 1 and
    // the row 4 / 3 = 1, so the pair sits at left 192, top 48 of the group box and is named
    // edKDME5 and edCE5. The edit named plain edCE is the resulting price, not one of these.
    for (int n = 0; n < kColumns; ++n) {
        const int left = 10 + (n % 3) * 182;
        const int top = 20 + (n / 3) * 28;
        const std::string number = std::to_string(n + 1);
        edKDME[n] = AddEdit(this, gbColumns, "edKDME" + number, TActionCode::acKDME, left, top, 44);
        edCEn[n] = AddEdit(this, gbColumns, "edCE" + number, TActionCode::acCE, left + 48, top, 120);
    }
    // Numbers show in their general form, as the calculation holds them:
    // every decimal of a price, the column as its number.
    for (TGuptaEdit* edit : edCEn)
        edit->SetDisplayFormat("");
    for (TGuptaEdit* edit : {edSLCN, edPredMj})
        edit->SetDisplayFormat("");
    lbNoVat = AddLabel(this, gbColumns, "lbNoVat", "BEZ DPH", 10, 106, 70);
    lbNoVat->Font()->SetColor(clBlue);
    lbWithVat = AddLabel(this, gbColumns, "lbWithVat", "VČETNĚ DPH", 90, 106, 90);
    lbWithVat->Font()->SetColor(clBlack);
    caErr = AddLabel(this, this, "caErr", "POZOR: Chyba nastavení v ceníku\"", 8, 410, 300);
    caErr->Font()->SetColor(clRed);
    // Shown only when CheckColumnSettings finds a mismatch; ClearPrices hides it again.
    caErr->SetVisible(false);
    btnRefresh = PlaceControl<TKelSpeedButton>(this, this, "btnRefresh", 496, 420, 33, 25);
    btnRefresh->SetActionCode(TBtnActionCode::bacRefresh);
    btnRefresh->SetShowHint(true);
    btnCFG = PlaceControl<TKelSpeedButton>(this, this, "btnCFG", 533, 420, 33, 25);
    btnCFG->SetActionCode(TBtnActionCode::bacKonf);
    btnCFG->SetShowHint(true);

    edAD->OnValidateOk = [this](const std::string& Text, bool Validating) { edADValidateOk(Text, Validating); };
    // Turns a member function into an event handler bound to this window, so the four card edits
    // can be wired in one line each.
    const auto before = [this](void (TfrmProdCn::*Handler)(TObject*, bool&, bool)) {
        return [this, Handler](TObject* Sender, bool& Break, bool Validating) { (this->*Handler)(Sender, Break, Validating); };
    };
    edTIKA1->OnSetBeforeCiselnik = before(&TfrmProdCn::edTIKA1SetBeforeCiselnik);
    edTika0->OnSetBeforeCiselnik = before(&TfrmProdCn::edTika0SetBeforeCiselnik);
    edNZKA->OnSetBeforeCiselnik = before(&TfrmProdCn::edNZKASetBeforeCiselnik);
    edCK->OnSetBeforeCiselnik = before(&TfrmProdCn::edCKSetBeforeCiselnik);
    btnRefresh->OnClick = [this](TObject* Sender) { btnRefreshClick(Sender); };
    btnCFG->OnClick = [this](TObject* Sender) { btnCFGClick(Sender); };
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
    OnDestroy = [this](TObject* Sender) { FormDestroy(Sender); };
}

TfrmProdCn::~TfrmProdCn() = default;

void TfrmProdCn::GetRA(std::string& S) { S = edRA->GetText(); }

void TfrmProdCn::GetRS(std::string& S) { S = edRS->GetText(); }

void TfrmProdCn::GetPosOptions(bool& Enabled, int& Id) {
    Enabled = true;
    Id = kPositionId;
}

// Neither OK nor Cancel saves anything itself. FormClose stores the price list and column without
// looking at the modal result.
void TfrmProdCn::OkAction() { SetModalResult(mrOk); }

void TfrmProdCn::CancelAction() { SetModalResult(mrCancel); }

// Index runs from 0 to 3 and is not checked here. The order also decides which edit CardValidated
// finds first.
TGuptaEdit* TfrmProdCn::CardEdit(int Index) const {
    TGuptaEdit* const edits[] = {edTIKA1, edTika0, edNZKA, edCK};
    return edits[Index];
}

void TfrmProdCn::FormShow(TObject* Sender) {
    TFrmBase::FormShow(Sender);
    // A second show of the same window keeps the existing work query. It must exist before a
    // validation handler runs, as these use it without a check.
    if (!FWork) {
        FWork = std::make_unique<TqrWrk>();
        FWork->Query->SetResultSetMode(true);
    }
    // What stays open to typing is the address code, the four card fields, the price list and the
    // column; the rest is filled in by code.
    for (TGuptaEdit* edit : {edINSTITUCE, edDIC, edICO, edREPO, edSKREPO, edMESL, edNZMESL, edPopisSL, edPRSL, edCE,
                             edRA, edRS, edSZDP, edKZMJ, edPredMj})
        SetEditReadOnly(edit, true);
    for (int n = 0; n < kColumns; ++n) {
        SetEditReadOnly(edCEn[n], true);
        SetEditReadOnly(edKDME[n], true);
    }
    std::string series;
    Config()->GetAddressSeries(series);
    edRA->SetText(series);
    Config()->GetStockSeries(series);
    edRS->SetText(series);
    edRS->SetTabStop(false);
    AttachCardHandlers(true);
    AttachPriceListHandlers(true);
    LoadLastPriceList();
    // Posted rather than called, so the focus is placed from the message queue after this handler
    // has returned.
    PostMessage(Handle(), WM_PRICELOOKUPFOCUS, 0, 0);
}

void TfrmProdCn::FormClose(TObject* Sender, TCloseAction& Action) {
    TFrmBase::FormClose(Sender, Action);
    SaveLastPriceList();
}

void TfrmProdCn::FormDestroy(TObject* Sender) {
    TFrmBase::FormDestroy(Sender);
    FWork.reset();
}

void TfrmProdCn::WndProc(TMessage& Message) {
    // The message is the window's own and ends here; the base class does not see it.
    if (Message.Msg == WM_PRICELOOKUPFOCUS) {
        WMPlaceFocus();
        return;
    }
    TFrmBase::WndProc(Message);
}

void TfrmProdCn::WMPlaceFocus() {
    const int field = Config()->Param(&IDG603, 0, "", -1, "", "").GetAsInteger();
    const bool open = Config()->Param(&IDG604, 0, "", -1, "", "").GetAsBoolean();
    TGuptaEdit* const fields[] = {edAD, edTIKA1, edTika0, edNZKA, edCK};
    // The setting is an index into the array above: 0 is the address code, 2 the designation. A
    // value outside 0 to 4 leaves the focus where it is and opens no code list.
    if (field < 0 || field > 4)
        return;
    TGuptaEdit* edit = fields[field];
    edit->SetFocus();
    if (open)
        edit->OpenCodeList();
}

// ---- the run-time handlers ----

void TfrmProdCn::AttachCardHandlers(bool Attach) {
    // An empty handler detaches. These handlers are switched at run time because CardValidated
    // itself writes to all four edits.
    for (int i = 0; i < 4; ++i)
        CardEdit(i)->OnValidateOk = Attach ? TEventValidateOk([this](const std::string& Text, bool Validating) {
            CardValidated(Text, Validating);
        })
                                           : TEventValidateOk();
}

void TfrmProdCn::AttachPriceListHandlers(bool Attach) {
    // The price list and its column are switched as a pair, so while one is being handled the
    // other stays silent too.
    edIDCN->OnValidateOk = Attach ? TEventValidateOk([this](const std::string& Text, bool Validating) {
        PriceListValidated(Text, Validating);
    })
                                  : TEventValidateOk();
    edSLCN->OnValidateOk = Attach ? TEventValidateOk([this](const std::string& Text, bool Validating) {
        PriceColumnValidated(Text, Validating);
    })
                                  : TEventValidateOk();
}

namespace {

// Detaches a handler pair for its lifetime; an error on the way re-attaches it too.
class TDetached {
public:
    // Detaching happens on construction and attaching in the destructor, so each early return of a
    // handler restores the events. Copying is ruled out because a second object would re-attach
    // them while the first still needs them off.
    TDetached(std::function<void(bool)> Attach) : FAttach(std::move(Attach)) { FAttach(false); }
    ~TDetached() { FAttach(true); }
    TDetached(const TDetached&) = delete;
    TDetached& operator=(const TDetached&) = delete;

private:
    std::function<void(bool)> FAttach;
};

}  // namespace

void TfrmProdCn::CardValidated(const std::string& Text, bool Validating) {
    if (!Validating)
        return;
    // LoadCard and ClearCard write into the edits that raise this event, so the handlers stay off
    // until the method returns.
    const TDetached detached([this](bool Attach) { AttachCardHandlers(Attach); });
    if (Text.empty()) {
        ClearCard();
        ClearPrices();
        return;
    }
    TGuptaEdit* edit = nullptr;
    // The event brings the text but not its sender, so the edit is recognised by its content. If
    // two edits hold the same text, the first in CardEdit order is taken.
    for (int i = 0; i < 4 && !edit; ++i)
        if (CardEdit(i)->GetText() == Text)
            edit = CardEdit(i);
    if (!edit)
        return;
    // A card picked from the code list already has its id in the edit. With 0 there, the id is
    // looked up from the typed text instead.
    int IDKA = edit->SelectedCardId;
    if (IDKA == 0)
        IDKA = StrToInt(edit->LookupValue(Text, "IDKA", false, false));
    // The order matters: LoadCard sets FIDKA, which the other two calls read, and edKZMJ, which is
    // the starting figure for the quantity.
    LoadCard(IDKA);
    CalculatePrice();
    ShowQuantityWithOrders();
}

void TfrmProdCn::PriceListValidated(const std::string&, bool Validating) {
    if (!Validating)
        return;
    const TDetached detached([this](bool Attach) { AttachPriceListHandlers(Attach); });
    // The prices on show belong to the former list. Nothing is calculated here, but FIDKA is kept,
    // so the refresh button can price the same card in the new list.
    ClearPrices();
}

void TfrmProdCn::PriceColumnValidated(const std::string& Text, bool Validating) {
    if (!Validating)
        return;
    const TDetached detached([this](bool Attach) { AttachPriceListHandlers(Attach); });
    // The column now comes from the user, so SaveLastPriceList may store it again.
    FColumnByDiscount = false;
    ClearDiscount();
    if (Text.empty())
        return;
    // The user counts columns from 1 and the arrays from 0: "3" takes the price from edCEn[2] and
    // its VAT flag from FFLDP[2]. The price is the plain column price, as the discount has just
    // been cleared.
    const int n = StrToInt(Text);
    if (n < 1 || n > kColumns)
        return;
    edCE->SetText(edCEn[n - 1]->GetText());
    // The flags are empty until a price list has been read; then the former look stays.
    if (FFLDP.size() == kColumns)
        SetVatLook(FFLDP[static_cast<std::size_t>(n - 1)] == 'A');
}

void TfrmProdCn::edADValidateOk(const std::string& Text, bool Validating) {
    if (!Validating)
        return;
    // Cleared before the query, so an unknown code does not leave the former customer's details
    // standing beside it.
    for (TGuptaEdit* edit : {edINSTITUCE, edDIC, edICO})
        edit->SetText("");
    if (Text.empty())
        return;
    std::string table;
    Config()->PhysicalTableName("AD", -1, table);
    TGuptaQuery& query = *FWork->Query;
    // Only the table name is joined into the text, since it cannot be a parameter; the series and
    // the code are bound.
    query.SetSQL("SELECT INSTITUCE,ICO,DIC FROM " + table + " WHERE RA=:bRA AND AD=:bAD");
    query.Prepare();
    query.ParamByName("bRA").SetAsString(edRA->GetText());
    query.ParamByName("bAD").SetAsString(edAD->GetText());
    const std::uint8_t status = query.Execute();
    if (status == fsRow || status == fsRowStatus2) {
        edINSTITUCE->SetText(query.FieldByName("INSTITUCE").GetAsString());
        edICO->SetText(query.FieldByName("ICO").GetAsString());
        edDIC->SetText(query.FieldByName("DIC").GetAsString());
    }
    // CalculatePrice runs its own statements on this same query, so it is closed first. The new
    // address can select another discount, which is why the price is calculated again.
    query.SetOpen(false);
    CalculatePrice();
}

void TfrmProdCn::SetBeforeCardList(TGuptaEdit* Edit) {
    // Hands the price list and column now on the window over to the edit's code list. The values
    // are read anew on each call, so a change of either takes effect at the next opening.
    TCiselnik& list = Edit->Ciselnik();
    list.SetPriceListId(StrToInt(edIDCN->GetText()));
    list.SetPriceLevel(StrToInt(edSLCN->GetText()));
    list.SetRoundVatCoefficient(1);
}

void TfrmProdCn::edTIKA1SetBeforeCiselnik(TObject*, bool&, bool) { SetBeforeCardList(edTIKA1); }
void TfrmProdCn::edTika0SetBeforeCiselnik(TObject*, bool&, bool) { SetBeforeCardList(edTika0); }
void TfrmProdCn::edNZKASetBeforeCiselnik(TObject*, bool&, bool) { SetBeforeCardList(edNZKA); }
void TfrmProdCn::edCKSetBeforeCiselnik(TObject*, bool&, bool) { SetBeforeCardList(edCK); }

void TfrmProdCn::btnRefreshClick(TObject*) { CalculatePrice(); }

void TfrmProdCn::btnCFGClick(TObject*) {
    const TUniquePtr<TfrmDf35> settings(Create<TfrmDf35>(nullptr));
    settings->ShowModal();
}

// ---- the last price list ----

void TfrmProdCn::LoadLastPriceList() {
    lbPopisCeny->SetCaption("");
    // The column falls back to 1 when the stored one is outside 1 to 9. The price list number is
    // replaced by the stored value without such a check.
    edIDCN->SetText("1");
    edSLCN->SetText("1");
    edIDCN->SetText(IntToStr(LastUsedParam(&IDG586).GetAsInteger()));
    FColumnByDiscount = false;
    const int column = LastUsedParam(&IDG587).GetAsInteger();
    if (column >= 1 && column <= kColumns)
        edSLCN->SetText(IntToStr(column));
}

void TfrmProdCn::SaveLastPriceList() {
    // With an empty field or a column outside 1 to 9 nothing is stored, and the values of the last
    // good close remain.
    if (edIDCN->GetText().empty() || edSLCN->GetText().empty())
        return;
    const int column = StrToInt(edSLCN->GetText());
    if (column < 1 || column > kColumns)
        return;
    LastUsedParam(&IDG586).SetAsInteger(StrToInt(edIDCN->GetText()));
    // A column put in by a discount rule is not the user's choice, so only the price list is
    // remembered then. If the user had 2 and a rule switched to 5, the stored column stays as it
    // was.
    if (!FColumnByDiscount)
        LastUsedParam(&IDG587).SetAsInteger(column);
}

// ---- the card ----

void TfrmProdCn::LoadCard(int IDKA) {
    std::string table;
    Config()->PhysicalTableName("SKLKARS", -1, table);
    TGuptaQuery& query = *FWork->Query;
    query.SetSQL("SELECT TIKA0,TIKA1,NZKA,CK,KZMJ,SZDP,CNSK,SKREPO FROM " + table + " WHERE RS=:bRS AND IDKA=:bIDKA");
    query.Prepare();
    query.ParamByName("bRS").SetAsString(edRS->GetText());
    query.ParamByName("bIDKA").SetAsInteger(IDKA);
    // Both row statuses count as a card found.
    const std::uint8_t status = query.Execute();
    if (status != fsRow && status != fsRowStatus2) {
        query.SetOpen(false);
        return;
    }
    edTIKA1->SetText(query.FieldByName("TIKA1").GetAsString());
    edTika0->SetText(query.FieldByName("TIKA0").GetAsString());
    edNZKA->SetText(query.FieldByName("NZKA").GetAsString());
    edKZMJ->SetText(FloatToStr(query.FieldByName("KZMJ").AsFloat()));
    edCK->SetText(query.FieldByName("CK").GetAsString());
    edSZDP->SetText(query.FieldByName("SZDP").GetAsString());
    // FIDKA is set only once the row has been found; CardId and the price calculation rely on it.
    FIDKA = IDKA;
    FCNSK = query.FieldByName("CNSK").GetAsString();
    const std::string group = query.FieldByName("SKREPO").GetAsString();
    // The group is copied out before the query is closed, and the rate is fetched only afterwards.
    query.SetOpen(false);
    edREPO->SetText("");
    edSKREPO->SetText(group);
    // A card without a group keeps the fee blank rather than showing 0.00. The rate is the one for
    // the current moment.
    if (!group.empty())
        edREPO->SetText(FormatFloat("0.00", CiselnikEnvironment()->GetSkrepoRate(group, Now())));
}

void TfrmProdCn::ClearCard() {
    for (TGuptaEdit* edit : {edTIKA1, edTika0, edNZKA, edCK, edKZMJ, edSZDP, edREPO, edSKREPO})
        edit->SetText("");
    FCNSK.clear();
    // With 0 here CalculatePrice stops right after clearing, so no price can appear for an empty
    // card.
    FIDKA = 0;
}

void TfrmProdCn::ShowQuantityWithOrders() {
    std::string series;
    Config()->GetStockSeries(series);
    double quantity = 0;
    // The flag is the reverse of the box: ticked means orders are left out, so false is passed.
    // The result is added to the card's stock as read into edKZMJ, for example 12 and 3 show 15.
    // It is worked out when a card is validated, not when the box is clicked.
    GetOpenOrderQuantity(series, FIDKA, !chkNeObv->Checked(), quantity);
    edPredMj->SetText(FloatToStr(edKZMJ->AsFloat() + quantity));
}

void ShowSalePriceLookup() {
    const TUniquePtr<TfrmProdCn> form(Create<TfrmProdCn>(nullptr));
    form->ShowModal();
}
