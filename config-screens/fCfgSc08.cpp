/*
 * Narrows the document type list by module and, on entry into an empty edAdOd, fills it from the
 * address row of the code in edAdPr.
 */
#include "fCfgSc08.h"

#include "CGuptaEd.h"
#include "DataEntryMessages.h"
#include "StdCtrls.h"
#include "cConfig.h"
#include "cQueryG.h"
#include "uQueryDf.h"
#include "uTCiseln.h"

namespace {

constexpr int kInquiries = 869;

}  // namespace

void TfrmCfg08::Bind() {
    lblAdPr = Own<TLabel>("lblAdPr");
    lblAdOd = Own<TLabel>("lblAdOd");
    edAdPr = Own<TGuptaEdit>("edAdPr");
    edAdOd = Own<TGuptaEdit>("edAdOd");
    edAdOd->OnEnter = [this](TObject* Sender) { edAdOdEnter(Sender); };
}

void TfrmCfg08::edTpDkSetBeforeCiselnik(TObject* Sender, bool& BreakCiselnik, bool IsValidating) {
    TfrmCfgDocMember::edTpDkSetBeforeCiselnik(Sender, BreakCiselnik, IsValidating);
    TCiselnik& list = edTpDk->Ciselnik();
    // Extends the condition left by the base call, which must not be empty because the added text
    // begins with AND. Module 869 gets the PPT types alone, other modules the rest; a null SKTPDK
    // matches neither.
    list.SetWhere(list.Where() + (IDM == kInquiries ? " AND SKTPDK = 'PPT'" : " AND SKTPDK != 'PPT'"));
}

// The series and the recipient go to the query as bound values.
void TfrmCfg08::edAdOdEnter(TObject*) {
    if (!edAdOd->GetText().empty() || edAdPr->GetText().empty())
        return;
    std::string series;
    GetRA(series);
    std::string table;
    Config()->PhysicalTableName("AD", -1, table);
    std::string customer;
    {
        TqrWrk work;
        TGuptaQuery& query = *work.Query;
        query.SetSQL("SELECT ADFA FROM " + table + " WHERE RA = :bRA AND AD = :bAD");
        query.Prepare();
        query.ParamByName("bRA").SetAsString(series);
        query.ParamByName("bAD").SetAsString(edAdPr->GetText());
        const std::uint8_t state = query.Execute();
        // With no row found, customer stays empty and so does the edit.
        if (state == fsRow || state == fsRowStatus2)
            customer = query.FieldByName("ADFA").GetAsString();
        query.SetOpen(false);
    }
    edAdOd->SetText(customer);
    edAdOd->SelectAll();
    // Posted rather than sent, so the message is handled after this handler has ended.
    PostMessage(edAdOd->Handle(), WM_CODELISTRESET, 0, 0);
}
