/*
 * Loads and saves an exchange-rate list through the shared code-name editor. LoadRow puts the
 * stored ATKULI aside, and BuildRow writes "1" whatever was loaded.
 */
#include "fModSEKU.h"

#include "CGuptaEd.h"
#include "cQueryG.h"

TFrmModifySEKULI::TFrmModifySEKULI(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode,
                                   int AYear)
    : TFrmModifyCodeName(AOwner, AKey, ACiselnik, AMode, AYear, *CodeNameKind("TFrmModifySEKULI")) {}

void TFrmModifySEKULI::LoadRow(const std::string& Table) {
    qModify->SetSQL("SELECT NZKULI, ATKULI FROM " + Table + " WHERE KDKULI = :bKDKULI");
    qModify->Prepare();
    qModify->ParamByName("bKDKULI").SetAsString(Key);
    if (qModify->Execute() == fsRow) {
        edNazev->SetText(qModify->FieldByName("NZKULI").GetAsString());
        LoadedATKULI = qModify->FieldByName("ATKULI").GetAsString();
    }
}

void TFrmModifySEKULI::BuildRow(std::vector<std::string>& Columns, std::vector<std::string>& Values) {
    // The base fills its own columns first; names and values pair by position, so both lists must
    // grow together.
    TFrmModifyCodeName::BuildRow(Columns, Values);
    Columns.emplace_back("ATKULI");
    Values.emplace_back("1");
}
