// The batch save of the stock-card editor: the fields filled in (or marked
// for clearing) are written into every chosen card of the opener's list in
// one transaction, which any error rolls back before it is passed on.

#include "fNovaKar.h"

#include "CGuptaEd.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "KelMessages.h"
#include "StdCtrls.h"
#include "cConfig.h"
#include "cEdDavOp.h"
#include "cMeDavOp.h"
#include "cOzn.h"
#include "cQueryG.h"
#include "fNovaKar_fields.h"
#include "uSklFnc.h"

#include <vector>

namespace {

// The batch fields in the order of the SET list.
constexpr const char* kBatchColumns[] = {
    "KDSK", "TIKA1", "TIKA0", "CNSK",  "SKREPO", "FLSPKA", "FLSPPV", "FLMUKA", "FLMUKAPV", "NZKA",
    "PNKA", "KDMJ",  "UC",    "CK",    "SZDP",   "MISAMJ", "MXSAMJ", "NAKA1",  "NAKA2",    "NAKA3",
    "FLKASL", "ST",  "ZA",    "AK",    "KDZE",   "HMBR",   "HMOB",   "RODE",   "ROSI",     "ROVY",
    "KDKONO", "STZN", "KDKR", "KFMJIS", "INOD",  "INPN",   "ATPPT",
};

bool IsRow(std::uint8_t Status) { return Status == fsRow || Status == fsRowStatus2; }

// The value that a batch edit binds into every card written.
struct TBatchValue {
    enum TKind { kNull, kFlag, kNumber, kText };
    std::string Param;
    TKind Kind;
    std::string Text;
    double Number = 0;
};

// The edits that hold text or are marked for clearing (no value: the
// column becomes NULL); the coefficient and the memos are bound per card.
std::vector<TBatchValue> BatchEditValues(TKartaForm& Form) {
    std::vector<TBatchValue> values;
    for (const char* column : kBatchColumns) {
        const std::string name = column;
        const TKartaField* field = KartaFieldOf(name);
        if (!field || name == "KFMJIS")
            continue;
        TGuptaEditDavOpr* edit = Form.*field->Member;
        const std::string text = edit->GetText();
        if (text.empty()) {
            if (edit->ClearValue)
                values.push_back({"b" + name, TBatchValue::kNull, "", 0});
        } else if (name == "ATPPT") {
            values.push_back({"b" + name, TBatchValue::kFlag, text, 0});
        } else if (field->Number) {
            values.push_back({"b" + name, TBatchValue::kNumber, "", edit->AsFloat()});
        } else {
            values.push_back({"b" + name, TBatchValue::kText, text, 0});
        }
    }
    return values;
}

}  // namespace

void AppendSetItem(const std::string& Column, const std::string& Acc, std::string& Result) {
    Result = Acc + Column + "=:b" + Column + ",";
}

void AppendEditSetItem(TGuptaEditDavOpr* Edit, const std::string& Column, const std::string& Acc,
                       std::string& Result) {
    if (Edit->GetText().empty() && !Edit->ClearValue)
        Result = Acc;
    else
        AppendSetItem(Column, Acc, Result);
}

void AppendMemoSetItem(TGuptaMemoDavOpr* Memo, const std::string& Column, const std::string& Acc,
                       std::string& Result) {
    if (Memo->GetValue().empty() && !Memo->ClearValue)
        Result = Acc;
    else
        AppendSetItem(Column, Acc, Result);
}

double TKartaForm::CoefficientForCard(int IDKA) {
    if (!CoefQuery)
        CoefQuery = std::make_unique<TqrWrk>();
    TGuptaQuery& query = *CoefQuery->Query;
    query.SetSQL(" SELECT @nullvalue(HMBR,0)-@nullvalue(HMOB,0) AS HMNE, @nullvalue(HMBR,0) AS HMBR, "
                 "@nullvalue(KFMJIS,0) AS KFMJIS FROM " +
                 CardTableName() + " WHERE RS=:bRS AND IDKA=:bIDKA");
    query.Prepare();
    query.ParamByName("bRS").SetAsString(Series());
    query.ParamByName("bIDKA").SetAsInteger(IDKA);
    if (!IsRow(query.Execute())) {
        query.SetOpen(false);
        return 0;
    }
    const double stored = query.FieldByName("KFMJIS").AsFloat();
    double result = 0;
    if (rbNetto->Checked())
        result = query.FieldByName("HMNE").AsFloat();
    else if (rbBrutto->Checked())
        result = query.FieldByName("HMBR").AsFloat();
    query.SetOpen(false);
    if (!chkPrepsat->Checked() && stored != 0)
        result = stored;
    return result;
}

bool TKartaForm::SaveBatch() {
    // A dependent flag "A" sets its flag; a flag "N" or cleared clears both.
    const std::pair<TGuptaEditDavOpr*, TGuptaEditDavOpr*> flags[] = {{edFLSPKA, edFLSPPV}, {edFLMUKA, edFLMUKAPV}};
    for (const auto& [flag, dependent] : flags) {
        if (dependent->GetText() == "A")
            flag->SetText("A");
        if (flag->GetText() == "N" || flag->ClearValue) {
            flag->ClearValue = false;
            dependent->ClearValue = false;
            flag->SetText("N");
            dependent->SetText("N");
        }
    }
    const bool typedCoefficient = rbKoef->Checked();
    std::string sets;
    for (const char* column : kBatchColumns) {
        const std::string name = column;
        if (name == "INOD" || name == "INPN")
            AppendMemoSetItem(name == "INOD" ? meINOD : meINPN, name, sets, sets);
        else if (name == "KFMJIS" && !typedCoefficient)
            AppendSetItem(name, sets, sets);
        else
            AppendEditSetItem(this->*KartaFieldOf(name)->Member, name, sets, sets);
    }
    ShowError("");
    if (sets.empty()) {
        ShowError("Nebyl zadán žádný údaj, který má být zapsán do karet.");
        return false;
    }
    const std::string question = std::string("POZOR !") + "\n\r" +
                                 "Hodnoty zadané v zeleně vyznačených polích budou zapsány do většího množství "
                                 "skladových karet! " +
                                 "\n\r" + "Přejete si skutečně provést tuto dávkovou operaci ?";
    if (ShowMessageDlg(question, " ", TMsgDlgType::mtConfirmation, 2, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) !=
        mrYes)
        return false;
    sets.pop_back();
    const int formerRow = BatchList->RowNo;
    if (!UnitAccepted())
        return false;

    const int range = rdgRozsah->ItemIndex();
    int count = 0;
    std::string lastRS;
    std::vector<int> written;  // records of the list whose marks go
    TqrWrk work;
    TGuptaQuery& query = *work.Query;
    try {
        Config()->ToggleTableLock("SKLLOCK", -1);
        query.SetSQL("UPDATE " + CardTableName() + " SET " + sets + " WHERE RS=:bRS AND IDKA=:bIDKA");
        query.Prepare();
        const std::string inod = meINOD->GetValue(), inpn = meINPN->GetValue();
        const std::vector<TBatchValue> values = BatchEditValues(*this);
        // The mark in force is read once: nothing in the loop can change it.
        const bool byMark = range == 0 || range == 1;
        const int markNumber = byMark ? BatchMarks->GetMarkNumber() : -1;
        // The list's grid stays where it is while the rows are walked; the
        // marks are read from the list's own rows.
        TGuptaColumn* marks = byMark ? &TOzn::MarkColumn(*BatchList) : nullptr;
        TPositionLock walk(*BatchList);
        for (std::uint8_t status = BatchList->First(); IsRow(status); status = BatchList->FetchNext()) {
            const bool marked = byMark && TOzn::IsMarkSet(marks->GetAsString(), markNumber);
            if (!(range == 2 || (range == 0 && marked) || (range == 1 && !marked)))
                continue;
            for (const TBatchValue& value : values) {
                TBindBuffer& bind = query.ParamByName(value.Param);
                switch (value.Kind) {
                case TBatchValue::kNull: bind.SetAsString(""); break;
                case TBatchValue::kFlag: bind.SetAsBoolean(value.Text == "A"); break;
                case TBatchValue::kNumber: bind.SetAsFloat(value.Number); break;
                case TBatchValue::kText: bind.SetAsString(value.Text); break;
                }
            }
            const int idka = BatchList->FieldByName("IDKA").AsInteger();
            const std::string rs = BatchList->FieldByName("RS").GetAsString();
            if (!typedCoefficient)
                query.ParamByName("bKFMJIS").SetAsFloat(CoefficientForCard(idka));
            else if (!edKFMJIS->GetText().empty())
                query.ParamByName("bKFMJIS").SetAsFloat(edKFMJIS->AsFloat());
            else if (edKFMJIS->ClearValue)
                query.ParamByName("bKFMJIS").SetAsString("");
            const std::pair<TGuptaMemoDavOpr*, const std::string*> memos[] = {{meINOD, &inod}, {meINPN, &inpn}};
            for (const auto& [memo, text] : memos) {
                const std::string name = memo == meINOD ? "bINOD" : "bINPN";
                if (!text->empty())
                    query.ParamByName(name).BindBinary(text->data(), static_cast<int>(text->size()));
                else if (memo->ClearValue)
                    query.ParamByName(name).SetAsString("");
            }
            query.ParamByName("bRS").SetAsString(rs);
            query.ParamByName("bIDKA").SetAsInteger(idka);
            const std::string oldGroup = BatchList->FieldByName("CNSK").GetAsString();
            std::string newGroup = oldGroup;
            if (edCNSK->ClearValue && edCNSK->GetText().empty())
                newGroup.clear();
            else if (!edCNSK->GetText().empty())
                newGroup = edCNSK->GetText();
            query.Execute();
            MoveKarBetweenGroups(rs, oldGroup, newGroup, idka);
            ++count;
            lastRS = rs;
            if (range == 0)
                written.push_back(BatchList->RowNo - 1);
        }
        walk.Restore();
        // No card written, no series to name.
        if (count > 0)
            NotifyPriceListCardChange(0, lastRS, -1, "", -1);
        query.Commit();
    } catch (...) {
        try {
            query.Rollback();
        } catch (const std::exception&) {
            // The error being handled is the one passed on.
        }
        BatchList->FetchRow(formerRow - 1);
        throw;
    }
    // The marks of the written rows go once the batch is committed (the
    // marking commits its own change, which must not commit half a batch):
    // one statement run per written card and one commit, rather than a
    // commit and a row refresh per card.
    BatchMarks->SetRecordsMarked(written, false);
    BatchList->FetchRow(formerRow - 1);
    ShowMessageDlg("Zadané hodnoty byly doplněny do " + std::to_string(count) + " skladových karet", "",
                   TMsgDlgType::mtInformation, 0, {TMsgDlgBtn::mbOK});
    NotifyCardChange(1, Series(), 0, "");
    return true;
}
