// The browser's detail area: which page the list shows, the price of a
// stock card in the chosen price list with its VAT, and the page switch of
// the address lists.
#include "fCisZobr.h"

#include "CGDbGrid.h"
#include "ExtCtrls.h"
#include "Graphics.h"
#include "Grids__gcolumn.h"
#include "KelErrors.h"
#include "KelRound.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "SysStrings.h"
#include "SysUtils.h"
#include "Conversions.h"
#include "Timers.h"
#include "cConfig.h"
#include "cQueryG.h"
#include "uCisEnv.h"
#include "uTCiseln.h"

// Splits a price into base, VAT and total. An inclusive 121 at rate 21 has the coefficient 21/121:
// unrounded it gives VAT 21.00 and base 100.00, while rounded to 0.1736 it gives 21.01 and 99.99.
// An exclusive 100 gives VAT 21.00 and total 121.00.
TCardPrice ComputeCardPrice(double Price, int Rate, bool IncludesVat, bool RoundCoefficient) {
    TCardPrice result;
    if (IncludesVat) {
        result.Total = Price;
        // The cast is needed: both operands are integers, and integer division would make the
        // coefficient 0 for ordinary rates.
        double coefficient = static_cast<double>(Rate) / (Rate + 100);
        if (RoundCoefficient)
            coefficient = RoundValue(4, coefficient);
        result.Vat = RoundValue(2, result.Total * coefficient);
        // Taken by subtraction rather than rounded separately, so that base and VAT still add up
        // to the given total.
        result.Base = result.Total - result.Vat;
    } else {
        result.Vat = RoundValue(2, Rate * Price / 100);
        result.Total = Price + result.Vat;
        result.Base = Price;
    }
    return result;
}

namespace {

// The plain SKLKARS list is not among these, so it gets neither the price page nor the price
// lookup.
bool IsPriceList(const std::string& Code) {
    return Code == "SKLKARSTK0" || Code == "SKLKARSTK1" || Code == "SKLKARSCK" || Code == "SKLKARSNZ";
}

void BoldNavy(TLabel* Label) {
    // Bold is added to the label's present style, so other style flags survive.
    TFontStyles style = Label->Font()->Style();
    style.Include(fsBold);
    Label->Font()->SetStyle(style);
    Label->Font()->SetColor(clNavy);
}

}  // namespace

// Chooses the page and height by the list's code. A code that matches no branch leaves the area
// hidden.
void TfZobrazeniCiselnikuA::PrepareDetailArea() {
    bool shown = false;
    if (IsAddressList()) {
        shown = true;
        TCiselnikEnvironment* environment = CiselnikEnvironment();
        // Without an environment the year is -1, which the parameter call below replaces by 70;
        // the address series is then empty.
        const int year = environment ? environment->GetYear() : -1;
        std::string page = "D";
        try {
            page = Config()
                       ->ParamEx(&IDG296, 504, "XXX", year == -1 ? 70 : year, "XX", "XX",
                                 environment ? environment->AddressSeries : std::string(), "XX", "XX", "XX")
                       .GetAsString();
        } catch (const std::exception&) {
            page = "D";  // the page choice is a convenience: its default
        }
        // Only "D" selects the address page; another stored value opens the properties page.
        nbDetail->SetActivePage(page == "D" ? "DetailAdres" : "VlastnostiAdres");
        miPrepni->SetEnabled(true);
    } else if (IsPriceList(FCode)) {
        // A price can be looked up only when both a price level and a price list are set, so the
        // area stays hidden if either is 0.
        shown = FCiselnik->PriceLevel() != 0 && FCiselnik->PriceListId() != 0;
        nbDetail->SetHeight(30);
        nbDetail->SetActivePage("CenikovaCena");
        for (TLabel* label : {lValuta, gtZaklad, gtSZDPH, gtCelkem})
            BoldNavy(label);
        // Hidden until ShowCardPrice finds the level's flag set.
        lValuta->SetVisible(false);
    } else if (FCode == "KDDRDO" || FCode == "KDTR") {
        shown = true;
        nbDetail->SetHeight(FCode == "KDDRDO" ? 60 : 90);
        nbDetail->SetActivePage("DetailText");
        BoldNavy(lDetailText);
    } else if (FCode == "ADDOOBV" || FCode == "ADCN") {
        shown = true;
        nbDetail->SetHeight(90);
        nbDetail->SetActivePage("AdresaDodavatele");
        BoldNavy(lDetailText);
    }
    nbDetail->SetVisible(shown);
}

// Loads the page for the current row. In each branch the timer is stopped before the page is
// loaded, so a page that throws is not tried again on the next tick but waits until the timer is
// started anew.
void TfZobrazeniCiselnikuA::Timer1Timer(TObject*) {
    if (IsAddressList()) {
        Timer1->SetEnabled(false);
        ShowAddressDetail();
    } else if (FCode == "ADDOOBV") {
        Timer1->SetEnabled(false);
        ShowSupplierAddress();
    } else if (FCode == "ADCN") {
        Timer1->SetEnabled(false);
        ShowRowAddress();
    } else if (IsPriceList(FCode)) {
        Timer1->SetEnabled(false);
        ShowCardPrice();
    }
}

void TfZobrazeniCiselnikuA::bPrepniDAClick(TObject*) {
    // Anything other than the address page switches to it, so the two pages alternate.
    nbDetail->SetActivePage(nbDetail->ActivePage() == "DetailAdres" ? "VlastnostiAdres" : "DetailAdres");
    ReturnFocus();
}

// Runs three queries in turn: the card's VAT rate, the price list's flags per level, and the
// card's prices in that list. A missing price list, level or price shows its own message and ends
// the method.
void TfZobrazeniCiselnikuA::ShowCardPrice() {
    if (grCiselnik->ColumnCount() == 0)
        return;
    // A row without a card id leaves the page as it was.
    const std::string card = Trim(CellOfCurrentRow("IDKA"));
    if (card.empty())
        return;
    TCiselnikEnvironment& environment = Environment();
    try {
        std::string table;
        // Each of the three statements is prepared on its first use with the table name of that
        // moment; later calls only bind parameters.
        if (!qSZDPH->IsCompiled()) {
            environment.GetTableName("SKLKARS", nullptr, table);
            qSZDPH->SetSQL("select SZDP from " + table + " where RS = :1 and IDKA = :2");
            qSZDPH->Prepare();
        }
        qSZDPH->ParamByNumber(1).SetAsString(environment.StockSeries);
        qSZDPH->ParamByNumber(2).SetAsInteger(StrToIntDef(card, 0));
        // Remains 0 when the card has no row, and the VAT then comes out as 0.
        int rate = 0;
        if (qSZDPH->Execute() == fsRow) {
            rate = qSZDPH->FieldByName("SZDP").AsInteger();
            gtSZDPH->SetCaption(IntToStr(rate));
        }
        if (!qSKLCN->IsCompiled()) {
            environment.GetTableName("SKLCN", nullptr, table);
            qSKLCN->SetSQL("select FLVA, FLDP from " + table + " where RS = :1 and IDCN = :2");
            qSKLCN->Prepare();
        }
        qSKLCN->ParamByNumber(1).SetAsString(environment.StockSeries);
        qSKLCN->ParamByNumber(2).SetAsInteger(FCiselnik->PriceListId());
        if (qSKLCN->Execute() != fsRow) {
            ShowPriceListMissing();
            return;
        }
        const int level = FCiselnik->PriceLevel();
        // Mend: a level outside 1 to 9 is refused; the descriptor stays as
        // its owner set it.
        if (level < 1 || level > 9) {
            ShowPriceLevelMissing();
            return;
        }
        // FLVA and FLDP hold one letter per level. The padding makes a missing letter read as N
        // and keeps substr within the text: with "AN", level 1 reads A and level 3 reads N.
        const std::string letters(29, 'N');
        const std::string flva = qSKLCN->FieldByName("FLVA").GetAsString() + letters;
        const std::string fldp = qSKLCN->FieldByName("FLDP").GetAsString() + letters;
        if (!qSKLKACN->IsCompiled()) {
            environment.GetTableName("SKLKACN", nullptr, table);
            // The nine columns match the levels 1 to 9 let through above; the level's number later
            // completes the name, so level 3 reads ZD3.
            qSKLKACN->SetSQL("select ZD1, ZD2, ZD3, ZD4, ZD5, ZD6, ZD7, ZD8, ZD9 from " + table +
                             " where RS = :1 and IDCN = :2 and IDKA = :3");
            qSKLKACN->Prepare();
        }
        qSKLKACN->ParamByNumber(1).SetAsString(environment.StockSeries);
        qSKLKACN->ParamByNumber(2).SetAsInteger(FCiselnik->PriceListId());
        qSKLKACN->ParamByNumber(3).SetAsInteger(StrToIntDef(card, 0));
        if (qSKLKACN->Execute() != fsRow) {
            ShowPriceMissing();
            return;
        }
        // Must come before the currency label and the red colour are set, since it hides that
        // label and turns the values navy again.
        ShowPriceFields();
        if (UpperCase(flva.substr(level - 1, 1)) == "A")
            lValuta->SetVisible(true);
        const double price = qSKLKACN->FieldByName("ZD" + IntToStr(level)).AsFloat();
        // A zero or negative price is still shown, but in red.
        if (price <= 0) {
            gtZaklad->Font()->SetColor(clRed);
            gtCelkem->Font()->SetColor(clRed);
        }
        // An A at the level's position in FLDP means that the stored price already includes VAT.
        const TCardPrice shown = ComputeCardPrice(price, rate, UpperCase(fldp.substr(level - 1, 1)) == "A",
                                                  FCiselnik->RoundVatCoefficient() != 0);
        gtCelkem->SetCaption(FloatToStr(shown.Total));
        gtZaklad->SetCaption(FloatToStr(shown.Base));
    } catch (const std::exception& e) {
        throw EKel(21350, e);
    }
}

namespace {

// Used in both directions: ShowPriceFields shows the value labels and PriceMissing hides them.
void PriceValues(const std::vector<TLabel*>& Labels, bool Visible) {
    for (TLabel* label : Labels)
        label->SetVisible(Visible);
}

}  // namespace

// Undoes what PriceMissing did for an earlier card: caption text, colour, style and the hidden
// values. The currency label stays hidden, because it depends on the flag of the card's price
// list.
void TfZobrazeniCiselnikuA::ShowPriceFields() {
    lCena->SetCaption("Základ");
    lCena->Font()->SetColor(clBlack);
    lCena->Font()->SetStyle({});
    gtZaklad->Font()->SetColor(clNavy);
    gtCelkem->Font()->SetColor(clNavy);
    PriceValues({gtZaklad, lSZDPH, gtSZDPH, lCelkem, gtCelkem}, true);
    lValuta->SetVisible(false);
}

namespace {

// The caption label doubles as the message, in bold red, while the value labels are hidden so that
// no figures of the previous card remain beside it.
void PriceMissing(TLabel* Caption, const std::string& Text, const std::vector<TLabel*>& Values) {
    Caption->SetCaption(Text);
    Caption->Font()->SetColor(clRed);
    Caption->Font()->SetStyle({fsBold});
    PriceValues(Values, false);
}

}  // namespace

// The currency label is in the hidden list here and in the two methods below, as an earlier card
// may have left it visible.
void TfZobrazeniCiselnikuA::ShowPriceLevelMissing() {
    PriceMissing(lCena, "Cena v ceníku nenalezena", {gtZaklad, lSZDPH, gtSZDPH, lCelkem, gtCelkem, lValuta});
}

void TfZobrazeniCiselnikuA::ShowPriceListMissing() {
    PriceMissing(lCena, "Karta v ceníku nenalezena", {gtZaklad, lSZDPH, gtSZDPH, lCelkem, gtCelkem, lValuta});
}

void TfZobrazeniCiselnikuA::ShowPriceMissing() {
    PriceMissing(lCena, "Cena nenalezena", {gtZaklad, lSZDPH, gtSZDPH, lCelkem, gtCelkem, lValuta});
}
