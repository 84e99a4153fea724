#include "fModRCP.h"

#include "CGuptaEd.h"
#include "KelErrors.h"
#include "KelConvert.h"
#include "SqlLiterals.h"
#include "StdCtrls.h"
#include "cQueryG.h"
#include "uTCiseln.h"

TFrmModifyRCP::TFrmModifyRCP(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode,
                             int AYear)
    : TFrmModifyCodeName(AOwner, AKey, ACiselnik, AMode, AYear, *CodeNameKind("TFrmModifyRCP")) {
    edREPO = AddField("Label3", "Fakt. poplatek", "edREPO", TActionCode::acREPOMJ_CIS, NextLeft(), 100, &Label3);
    edDMOD = AddField("Label4", "Platnost od", "edDMOD", TActionCode::acDMOD_REPO, NextLeft(), 100, &Label4);
    edCEREPO = AddField("Label5", "Celkem", "edCEREPO", TActionCode::acCEREPO, NextLeft(), 100, &Label5);
    edREPO->SetTabOrder(2);
    edDMOD->SetTabOrder(3);
    edCEREPO->SetTabOrder(4);
    // The date edit holds the short form: a four-digit year would be cut
    // to its first two digits.
    if (Ciselnik->ValidDate() != 0)
        edDMOD->SetText(DateToTextY2(Ciselnik->ValidDate()));
}

// The row of the group valid from the descriptor's date; without a date the
// undated row.
void TFrmModifyRCP::LoadRow(const std::string& Table) {
    const TDateTime valid = Ciselnik->ValidDate();
    qModify->SetSQL("SELECT REPOMJ, CEREPO, NZREPO, DMOD FROM " + Table + " WHERE SKREPO = :bSKREPO AND " +
                    (valid == 0 ? std::string("DMOD IS NULL") : "DMOD = " + DateToSqlText(valid)));
    qModify->Prepare();
    qModify->ParamByName("bSKREPO").SetAsString(Key);
    if (qModify->Execute() != fsRow)
        return;
    edNazev->SetText(qModify->FieldByName("NZREPO").GetAsString());
    edREPO->SetText(FloatToText(qModify->FieldByName("REPOMJ").AsFloat()));
    edCEREPO->SetText(FloatToText(qModify->FieldByName("CEREPO").AsFloat()));
}

TWinControl* TFrmModifyRCP::NewModeFocus() { return nullptr; }

TWinControl* TFrmModifyRCP::ChangeModeFocus() { return edREPO; }

// A group's row is valid from a date: an empty one is refused with the
// number of a date without its parts, as a text that does not read is.
void TFrmModifyRCP::BuildRow(std::vector<std::string>& Columns, std::vector<std::string>& Values) {
    if (edDMOD->Text().empty()) {
        FocusControl(edDMOD);
        throw EKel(36711, Label4->Caption());
    }
    Columns = {"SKREPO", "DMOD", "REPOMJ", "NZREPO", "CEREPO"};
    Values = {TypedKey(edKod->Text()), DateToSqlText(StrToDateDmy(edDMOD->Text())),
              DecimalSeparatorToDot(edREPO->Text()), edNazev->Text(), DecimalSeparatorToDot(edCEREPO->Text())};
}
