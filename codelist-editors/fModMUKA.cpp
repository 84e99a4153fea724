/*
 * Adds the warehouse series to the code-and-name editor's load and write. The series is copied
 * from the environment once, so a later change there does not move an open editor to another
 * series.
 */
#include "fModMUKA.h"

#include "CGuptaEd.h"
#include "cQueryG.h"
#include "uCisEnv.h"

TFrmModifyMUKA::TFrmModifyMUKA(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode,
                               int AYear)
    : TFrmModifyCodeName(AOwner, AKey, ACiselnik, AMode, AYear, *CodeNameKind("TFrmModifyMUKA")),
      StockSeries(RequireCiselnikEnvironment().StockSeries) {}

void TFrmModifyMUKA::GetRS(std::string& S) { S = StockSeries; }

// The code is looked up together with its series. When no row is found the name edit stays as it
// is.
void TFrmModifyMUKA::LoadRow(const std::string& Table) {
    qModify->SetSQL("SELECT NZMUKA FROM " + Table + " WHERE RS = :bRS AND MUKA = :bMUKA");
    qModify->Prepare();
    qModify->ParamByName("bRS").SetAsString(StockSeries);
    qModify->ParamByName("bMUKA").SetAsString(Key);
    if (qModify->Execute() == fsRow)
        edNazev->SetText(qModify->FieldByName("NZMUKA").GetAsString());
}

void TFrmModifyMUKA::BuildRow(std::vector<std::string>& Columns, std::vector<std::string>& Values) {
    TFrmModifyCodeName::BuildRow(Columns, Values);
    // RS goes to the front of both lists, so each value keeps its place under its column.
    Columns.insert(Columns.begin(), "RS");
    Values.insert(Values.begin(), StockSeries);
}
