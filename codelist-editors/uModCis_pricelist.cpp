// The dispatcher's price-list window and the recycling-fee row a delete
// addresses.

#include "uModCis.h"

#include "CGuptaEd.h"
#include "Forms.h"
#include "KelDates.h"
#include "SqlLiterals.h"
#include "cQueryG.h"
#include "fNoOprCN.h"
#include "uCisEnv.h"
#include "uTCiseln.h"

bool TModifyCiselnik::OpenPriceList(const std::string& Key, int Mode) {
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    TUniquePtr<TNoOprCN> form(Create<TNoOprCN>(Application));
    form->Mode = Mode == 1 ? 1 : 0;
    form->KeyGiven = Mode != 1 && !Key.empty();
    if (Mode != 1 && !Ciselnik->FilterCode.empty())
        form->edNZCN->SetText(Ciselnik->FilterCode);
    form->edRS->SetText(environment.StockSeries);
    // In both modes the window needs the number: to propose it, or to read
    // the price list it changes.
    form->edIDCN->SetText(Key);
    if (environment.CurrentList && environment.CurrentList->Query)
        form->CursorName = environment.CurrentList->Query->CursorName;
    form->ShowModal();
    environment.InvalidateList(Ciselnik);
    return true;
}

// The row the browser shows for the group: the newest not after the
// descriptor's date; without a date the undated one.
std::string TModifyCiselnik::ValidFromOf(const std::string& Key) {
    const TDateTime valid = Ciselnik->ValidDate();
    if (valid == 0)
        return {};
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    std::string table;
    environment.GetTableName("SKREPO", nullptr, table);
    TqrWrk work;
    TGuptaQuery& query = *work.Query;
    query.SetSQL("SELECT MAX(DMOD) AS M FROM " + table + " WHERE SKREPO = :bSKREPO AND DMOD <= " +
                 DateToSqlLiteral(valid));
    query.Prepare();
    query.ParamByName("bSKREPO").SetAsString(Key);
    if (query.Execute() != fsRow)
        return {};
    const TDateTime found = query.FieldByName("M").AsDate();
    return found > 0 ? DateToSqlLiteral(found) : std::string();
}
