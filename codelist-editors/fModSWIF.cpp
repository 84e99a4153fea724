/*
 * Edits a bank entry whose key is the pair NSK and SWIFT, either of which may be empty, on top of
 * the code-and-name editor. The constructor adds the SWIFT edit and remembers the SWIFT code the
 * entry was opened with, and LoadRow finds the row by both halves. The remaining overrides give
 * the base class the row to write, the checks on the input and an insert that copes with a missing
 * NSK.
 */
#include "fModSWIF.h"

#include "CGuptaEd.h"
#include "KelErrors.h"
#include "StdCtrls.h"
#include "cQueryG.h"
#include "uCisEnv.h"
#include "uTCiseln.h"

namespace {

// The column's term of the condition: an empty value is none.
std::string Term(const std::string& Column, const std::string& Value) {
    // In SQL a comparison with = is not true for NULL, so an empty half needs IS NULL. An empty
    // NSK gives "NSK IS NULL" with nothing to bind; "0100" gives "NSK = :bNSK", and the caller has
    // to bind bNSK.
    return Value.empty() ? Column + " IS NULL" : Column + " = :b" + Column;
}

}  // namespace

TFrmModifySWIFT::TFrmModifySWIFT(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode,
                                 int AYear)
    : TFrmModifyCodeName(AOwner, ACiselnik->SwiftFlag() ? std::string() : AKey, ACiselnik, AMode, AYear,
                         *CodeNameKind("TFrmModifySWIFT")) {
    edSWIFT = AddField("Label3", "SWIFT", "edSWIFT", TActionCode::acSWIFT_NOCIS, edKod->Left() + edKod->Width() + 4,
                       103, &Label3);
    edSWIFT->SetTabOrder(1);
    edNazev->SetTabOrder(2);
    if (Ciselnik->SwiftFlag())
        edSWIFT->SetText(Ciselnik->BankCode());
    // Kept apart from edSWIFT, whose text can change, so that LoadRow asks for the entry as it was
    // opened.
    OpenedSwift = Ciselnik->BankCode();
}

void TFrmModifySWIFT::LoadRow(const std::string& Table) {
    qModify->SetSQL("SELECT SWIFT, NZBA FROM " + Table + " WHERE " + Term("NSK", Key) + " AND " +
                    Term("SWIFT", OpenedSwift));
    qModify->Prepare();
    // The two tests must match the one in Term: an empty half has no parameter in the statement,
    // so there is nothing to bind.
    if (!Key.empty())
        qModify->ParamByName("bNSK").SetAsString(Key);
    if (!OpenedSwift.empty())
        qModify->ParamByName("bSWIFT").SetAsString(OpenedSwift);
    if (qModify->Execute() == fsRow) {
        edNazev->SetText(qModify->FieldByName("NZBA").GetAsString());
        edSWIFT->SetText(qModify->FieldByName("SWIFT").GetAsString());
    }
}

// A stored bank keeps its SWIFT code.
void TFrmModifySWIFT::FormShow(TObject* Sender) {
    TFrmModifyCodeName::FormShow(Sender);
    if (ChangeMode(Mode))
        MakeReadOnly(edSWIFT);
}

void TFrmModifySWIFT::BuildRow(std::vector<std::string>& Columns, std::vector<std::string>& Values) {
    // InsertEntry picks these by index 0, 1 and 2, so the order here and there must stay the same.
    Columns = {"NSK", "SWIFT", "NZBA"};
    Values = {TypedKey(edKod->Text()), edSWIFT->Text(), edNazev->Text()};
}

bool TFrmModifySWIFT::InputAccepted() {
    if (!edKod->Text().empty() || !edSWIFT->Text().empty())
        return true;
    Inform("Musí být vyplněna alespoň jedna hodnota z kódů NSK nebo SWIFT.");
    FocusControl(edKod);
    return false;
}

// An empty edit counts as free, so banks lacking the same code do not collide. The search covers
// one column, not the pair: a stored NSK "0100" blocks a second "0100" even with a different SWIFT
// code.
bool TFrmModifySWIFT::Taken(const std::string& Column, TGuptaEdit* Edit, const std::string& Message) {
    if (Edit->Text().empty())
        return false;
    bool found = false;
    try {
        TqrWrk work;
        TGuptaQuery& query = *work.Query;
        query.SetSQL("SELECT * FROM " + Table() + " WHERE " + Column + " = :b" + Column);
        query.Prepare();
        query.ParamByName("b" + Column).SetAsString(Edit->Text());
        found = query.Execute() == fsRow;
    } catch (const std::exception& cause) {
        throw EKel(21444, &cause);
    }
    if (!found)
        return false;
    Inform(Message);
    FocusControl(Edit);
    return true;
}

bool TFrmModifySWIFT::InsertAccepted() {
    // The && stops at the first clash, so one message appears and the focus stays on the edit it
    // speaks of.
    return !Taken("NSK", edKod, "Kód NSK již v číselníku existuje.") &&
           !Taken("SWIFT", edSWIFT, "Kód SWIFT již v číselníku existuje.");
}

// The engine takes the first column for the code it requires: a bank
// without a domestic code is written without it, its SWIFT code first.
bool TFrmModifySWIFT::InsertEntry(const std::vector<std::string>& Columns, const std::vector<std::string>& Values) {
    if (!Values[0].empty())
        return TFrmModifyCodeName::InsertEntry(Columns, Values);
    return RequireCiselnikEnvironment().InsertRow(Ciselnik, {Columns[1], Columns[2]}, {Values[1], Values[2]}, true);
}
