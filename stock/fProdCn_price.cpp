// The price calculation of the sale-price lookup: the price list's columns,
// the card's nine prices, the discount of the customer's rules and the
// resulting price with its VAT look.

#include "fProdCn.h"

#include "CGuptaEd.h"
#include "Conversions.h"
#include "Graphics.h"
#include "KelMessages.h"
#include "StdCtrls.h"
#include "SysStrings.h"
#include "cConfig.h"
#include "cQueryG.h"
#include "uQueryDf.h"
#include "uSklFnc.h"

namespace {

// Two statuses mean that a row was fetched; anything else is treated as not found.
bool IsRow(std::uint8_t Status) { return Status == fsRow || Status == fsRowStatus2; }

std::string Table(const std::string& Logical) {
    std::string Name;
    Config()->PhysicalTableName(Logical, -1, Name);
    return Name;
}

// Builds a numbered column list for a SELECT: "ZD" gives "ZD1,ZD2" and so on up to "ZD9", with no
// comma at either end.
std::string Columns(const char* Prefix) {
    std::string list;
    for (int n = 1; n <= TfrmProdCn::kColumns; ++n)
        list += (n > 1 ? "," : "") + std::string(Prefix) + std::to_string(n);
    return list;
}

// The five lines of a column-settings warning, joined by LF CR.
std::string SettingsWarning(const char* Second) {
    const char* const lines[] = {"POZOR, chybně nastavení cen v ceníku!", Second,
                                 "Základní sloupec č.1 má jiné nastavení než sloupce slev!", "Procento slevy je chybné!",
                                 "Opravte nastavení sloupců v ceníku."};
    std::string text;
    // The separator goes before each line but the first, so the text does not end with one.
    for (const char* line : lines)
        text += (text.empty() ? "" : "\n\r") + std::string(line);
    return text;
}

}  // namespace

void TfrmProdCn::ClearDiscount() {
    for (TGuptaEdit* edit : {edMESL, edNZMESL, edPopisSL, edPRSL, edCE})
        edit->SetText("");
    // Resetting the flag here matters to CalculatePrice, which starts by clearing: when no method
    // is picked, nothing else sets it to false.
    FDiscountFound = false;
}

void TfrmProdCn::ClearPrices() {
    ClearDiscount();
    // Only the prices go. The currency codes in edKDME and the flags in FFLDP stay until
    // CalculatePrice reads a price list again.
    for (TGuptaEdit* edit : edCEn)
        edit->SetText("");
    caErr->SetVisible(false);
}

void TfrmProdCn::SetVatLook(bool Vat) {
    // The colours match the legend under the price columns: black with VAT, blue without.
    const TColor colour = Vat ? clBlack : clBlue;
    edCE->Font()->SetColor(colour);
    lbCena->Font()->SetColor(colour);
    lbPopisCeny->Font()->SetColor(colour);
    lbPopisCeny->SetCaption(Vat ? " včetně DPH" : " bez DPH");
}

void TfrmProdCn::ColourPriceColumns() {
    // The string holds one flag per column, and without all nine the colours are left as they
    // were.
    if (FFLDP.size() != kColumns)
        return;
    for (int n = 0; n < kColumns; ++n) {
        const TColor colour = FFLDP[static_cast<std::size_t>(n)] == 'A' ? clBlack : clBlue;
        edCEn[n]->Font()->SetColor(colour);
        edKDME[n]->Font()->SetColor(colour);
    }
}

void TfrmProdCn::CheckColumnSettings(int Column) {
    const auto check = [&](const std::string& Flags, const char* Second) {
        // Compares the flag of the given column with that of column 1, the base of the discount.
        // With "A" in the first place and another letter in the third, column 3 raises the
        // warning. Column 1 is compared with itself and so passes.
        if (Flags.size() != kColumns || Column < 1 || Column > kColumns ||
            Flags[0] == Flags[static_cast<std::size_t>(Column - 1)])
            return;
        ShowErrorMessage(SettingsWarning(Second), "");
        caErr->SetVisible(true);
    };
    // The two checks are independent, so a list that differs in both VAT and currency settings
    // shows two messages.
    check(FFLDP, "Rozdílné nastavení sloupců cen s DPH / bez DPH!");
    check(FFLVA, "Rozdílné nastavení sloupců cen ve valutách!");
}

bool TfrmProdCn::GetDiscountName(const std::string& MESL, std::string& NZMESL) {
    TGuptaQuery& query = *FWork->Query;
    query.SetSQL("SELECT NZMESL FROM " + Table("SKLMESL") + " WHERE RS=:bRS AND MESL=:bMESL");
    query.Prepare();
    query.ParamByName("bRS").SetAsString(edRS->GetText());
    query.ParamByName("bMESL").SetAsString(MESL);
    // The flag follows the name lookup, and the name is read before the query is closed.
    FDiscountFound = IsRow(query.Execute());
    NZMESL = FDiscountFound ? query.FieldByName("NZMESL").GetAsString() : std::string();
    query.SetOpen(false);
    return FDiscountFound;
}

void TfrmProdCn::FindDiscount(std::string& MESL, std::string& NZMESL) {
    MESL.clear();
    NZMESL.clear();
    // A method that is picked but has no row in the method table ends as not found, because
    // GetDiscountName settles FDiscountFound.
    if (FindDiscountMethod(*FWork->Query, edRS->GetText(), edRA->GetText(), MESL, FIDKA, edAD->GetText()))
        GetDiscountName(MESL, NZMESL);
}

// The method's row stays current on the work query for the caller.
int TfrmProdCn::GetDiscountKind(const std::string& MESL) {
    // Returning 0 without a query is the same answer as for a missing row, and the caller treats
    // both as no discount.
    if (MESL.empty())
        return 0;
    TGuptaQuery& query = *FWork->Query;
    query.SetSQL("SELECT K1,K2,MESL,POMM,PRSL,RDG1,RDG2,RDG3,SLCN FROM " + Table("SKLMESL") +
                 " WHERE RS=:bRS AND MESL=:bMESL");
    query.Prepare();
    query.ParamByName("bRS").SetAsString(edRS->GetText());
    query.ParamByName("bMESL").SetAsString(MESL);
    if (!IsRow(query.Execute()))
        return 0;
    // The stored value is shifted by one to keep 0 free for "no method": 0 becomes kind 1, 1
    // becomes kind 2. The cast to a byte makes 255 wrap to 0.
    return static_cast<std::uint8_t>(query.FieldByName("RDG1").AsInteger() + 1);
}

void TfrmProdCn::CalculatePrice() {
    ClearPrices();
    // The old prices are already gone at this point, so missing input leaves the window blank
    // rather than out of date.
    if (edIDCN->GetText().empty() || edSLCN->GetText().empty() || FIDKA == 0)
        return;
    const int IDCN = StrToInt(edIDCN->GetText());
    int column = StrToInt(edSLCN->GetText());
    // Emptied before the query, so a price list that is not found leaves no flags of the former
    // one for PriceColumnValidated to use.
    FFLVA.clear();
    FFLDP.clear();
    lbPopisCeny->SetCaption("");
    TGuptaQuery& query = *FWork->Query;
    query.SetSQL("SELECT FLDP,FLVA," + Columns("KDME") + " FROM " + Table("SKLCN") + " WHERE RS=:bRS AND IDCN=:bIDCN");
    query.Prepare();
    query.ParamByName("bRS").SetAsString(edRS->GetText());
    query.ParamByName("bIDCN").SetAsInteger(IDCN);
    if (!IsRow(query.Execute())) {
        query.SetOpen(false);
        lbPopisCeny->SetCaption("Ceník nenalezen!");
        return;
    }
    FFLVA = query.FieldByName("FLVA").GetAsString();
    FFLDP = query.FieldByName("FLDP").GetAsString();
    for (int n = 0; n < kColumns; ++n) {
        std::string code = Trim(query.FieldByName("KDME" + std::to_string(n + 1)).GetAsString());
        // A blank currency code is shown as CZK.
        edKDME[n]->SetText(code.empty() ? std::string("CZK") : code);
    }
    query.SetOpen(false);
    ColourPriceColumns();

    query.SetSQL("SELECT " + Columns("ZD") + " FROM " + Table("SKLKACN") + " WHERE RS=:bRS AND IDCN=:bIDCN AND IDKA=:bIDKA");
    query.Prepare();
    query.ParamByName("bRS").SetAsString(edRS->GetText());
    query.ParamByName("bIDCN").SetAsInteger(IDCN);
    query.ParamByName("bIDKA").SetAsInteger(FIDKA);
    if (!IsRow(query.Execute())) {
        query.SetOpen(false);
        lbPopisCeny->SetCaption("Karta nenalezena v ceníku!");
        return;
    }
    double ZD[kColumns];
    for (int n = 0; n < kColumns; ++n) {
        ZD[n] = query.FieldByName("ZD" + std::to_string(n + 1)).AsFloat();
        edCEn[n]->SetText(FloatToStr(ZD[n]));
    }
    query.SetOpen(false);
    // The nine prices are already on show; only the resulting price and the discount need a valid
    // column.
    if (column < 1 || column > kColumns)
        return;
    // For column 3 the flag is FFLDP[2]. A string too short to reach it counts as without VAT.
    const bool vat = FFLDP.size() >= static_cast<std::size_t>(column) && FFLDP[static_cast<std::size_t>(column - 1)] == 'A';
    SetVatLook(vat);

    std::string MESL, NZMESL;
    FindDiscount(MESL, NZMESL);
    if (!FDiscountFound) {
        edCE->SetText(FloatToStr(ZD[column - 1]));
        edPopisSL->SetText("Bez slevy");
        return;
    }
    edMESL->SetText(MESL);
    edNZMESL->SetText(NZMESL);
    const int kind = GetDiscountKind(MESL);
    // Discounts are measured from column 1, whichever column is chosen.
    const double base = ZD[0];
    if (kind == 1) {
        // The method's row is still open from GetDiscountKind, so its fields must be read before
        // the query is closed.
        column = query.FieldByName("SLCN").AsInteger();
        query.SetOpen(false);
        edSLCN->SetText(IntToStr(column));
        FColumnByDiscount = true;
        const double price = column >= 1 && column <= kColumns ? ZD[column - 1] : 0;
        // With a base of 200 and a column price of 150 this gives 100 - 150 / 2 = 25 percent. A
        // zero base would divide by zero and gives 0 instead; a column outside 1 to 9 gives price
        // 0.
        const double percent = base == 0 ? 0 : 100 - price / (base / 100);
        edPRSL->SetText(FloatToStr(percent));
        edCE->SetText(FloatToStr(price));
        edPopisSL->SetText("Sleva = cena z " + IntToStr(column) + ". sloupce ceníku");
        SetVatLook(vat);
        CheckColumnSettings(column);
    } else if (kind == 2) {
        const double PRSL = query.FieldByName("PRSL").AsFloat();
        query.SetOpen(false);
        edSLCN->SetText("1");
        FColumnByDiscount = true;
        edPRSL->SetText(FloatToStr(PRSL));
        // With 20 percent off a base of 250 the price is 80 * 2.5 = 200. The full discount is set
        // to exactly 0 without the multiplication.
        const double price = PRSL == 100 ? 0 : (100 - PRSL) * (base / 100);
        edCE->SetText(FloatToStr(price));
        edPopisSL->SetText("Sleva = " + FloatToStr(PRSL) + "% z 1. sloupce ceníku");
        CheckColumnSettings(1);
    } else if (kind == 0) {
        // A method whose row is gone or whose kind wraps to 0 counts as no discount.
        query.SetOpen(false);
        // The code and name were filled in before the kind was known, so they are taken back here
        // and the plain column price is shown.
        edMESL->SetText("");
        edNZMESL->SetText("");
        FDiscountFound = false;
        edCE->SetText(FloatToStr(ZD[column - 1]));
        edPopisSL->SetText("Bez slevy");
    } else {
        query.SetOpen(false);
    }
}
