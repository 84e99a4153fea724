/*
 * Edits one group of codes, identified by its code together with its direction, with a name and an
 * order number. The edits show the direction as P or V while the table holds 1 or -1, so loading,
 * saving and the duplicate check each convert it. LoadEntry remembers the direction and order
 * number it found, and bOkClick compares the edits with them to decide whether the number needs
 * checking and whether the row may be updated.
 */
#include "fModSKOP.h"

#include "CGuptaEd.h"
#include "ComCtrls.h"
#include "CzText.h"
#include "ExtCtrls.h"
#include "KelErrors.h"
#include "KelSpeedButton.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "SysStrings.h"
#include "cQueryG.h"
#include "uCisEnv.h"
#include "uCisNotify.h"
#include "uTCiseln.h"

namespace {

using A = TActionCode;

// P is a receipt, V an issue; any other text has no direction.
std::string GroupDirection(const std::string& letter) {
    // The case does not matter: "p" gives "1" and "v" gives "-1", while "X" or an empty text gives
    // an empty value.
    const std::string upper = CzUpperCase(letter);
    return upper == "P" ? "1" : upper == "V" ? "-1" : "";
}

}  // namespace

TFrmModifySKOP::TFrmModifySKOP(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode,
                               int AYear)
    : TFrmMainCiselnik(AOwner, AKey, ACiselnik, AMode, AYear) {
    SetCaption("Modifikace číselníku");
    SetClientWidth(499);
    SetClientHeight(118);
    Panel1->SetHeight(81);
    sbStatusMessage->SetHeight(0);
    sbStatusMessage->SetVisible(false);
    pButton->SetHeight(37);
    bPrejmenovani->SetLeft(93);
    bOk->SetLeft(188);
    bStorno->SetLeft(284);
    KelSpeedButton1->SetLeft(380);
    // Help is F1's alone here.
    KelSpeedButton1->OnClick = nullptr;
    // The labels over their edits, each 120 wide.
    const struct {
        // Label and Edit point at the form's own members, which the loop below fills; a new field
        // needs only its row in the table.
        TLabel** Label;
        const char* LabelName;
        const char* Caption;
        TGuptaEdit** Edit;
        const char* EditName;
        A Kind;
        int Left;
        int Width;
        int TabOrder;
    } fields[] = {{&Label1, "Label1", "Skupina kódu", &edKod, "edKod", A::acSKOP, 16, 66, 2},
                  {&Label4, "Label4", "P/V", &eATMD, "eATMD", A::acATMD_CISELNIK, 88, 41, 3},
                  {&Label2, "Label2", "Název skupiny kódu P/V", &edNazev, "edNazev", A::acNZSKOP, 133, 282, 4},
                  {&Label3, "Label3", "Pořadové č.", &ePCSKOP, "ePCSKOP", A::acPCSKOP, 418, 66, 5}};
    for (const auto& field : fields)
        *field.Edit = AddLabelledEdit({.LabelName = field.LabelName, .Caption = field.Caption,
                                       .EditName = field.EditName, .Kind = field.Kind, .Left = field.Left, .Top = 8,
                                       .Width = field.Width, .TabOrder = field.TabOrder, .EditTop = 28,
                                       .LabelWidth = 120},
                                      field.Label);
    geKodText->SetBounds(16, 28, 66, 19);
    geKodNEW->SetBounds(16, 52, 66, 19);
    qModify = Create<TGuptaQuery>(this);
    qModify->SetName("qModify");

    UseTableCode("SKOP");
    // A proposed code stays whatever it holds: no initial key check.
    TakeKey(edKod, CzUpperCase(Key));
    RightsModule = "SKOP";
}

int TFrmModifySKOP::GetHelpNumber() { return 594; }

void TFrmModifySKOP::LoadEntry() {
    LoadEntryWith(*qModify, 21392, [this](const std::string& Table) {
        qModify->SetSQL("SELECT NZSKOP, PCSKOP, ATMD FROM " + Table + " WHERE SKOP = :bSKOP AND ATMD = :bATMD");
        qModify->Prepare();
        qModify->ParamByName("bSKOP").SetAsString(Key);
        // The code alone does not name a row, so the descriptor's direction joins the condition.
        qModify->ParamByName("bATMD").SetAsInteger(Ciselnik->Direction());
        if (qModify->Execute() == fsRow) {
            edNazev->SetText(TrimRight(qModify->FieldByName("NZSKOP").GetAsString()));
            ePCSKOP->SetText(TrimRight(qModify->FieldByName("PCSKOP").GetAsString()));
            // Trimmed before it is compared, since "-1" with trailing blanks would match neither
            // value and show as no direction.
            const std::string direction = TrimRight(qModify->FieldByName("ATMD").GetAsString());
            eATMD->SetText(direction == "-1" ? "V" : direction == "1" ? "P" : "");
            // Both are taken from the edits and not from the fields, because bOkClick compares
            // them with the edits' text.
            LoadedDirection = eATMD->Text();
            LoadedOrderNumber = ePCSKOP->Text();
        }
    });
}

void TFrmModifySKOP::FormShow(TObject* Sender) {
    TFrmMainCiselnik::FormShow(Sender);
    // A stored group keeps its direction.
    if (ChangeMode(Mode))
        MakeReadOnly(eATMD);
    ShowByMode(edNazev, 21391);
    // Comes last, so the rename button ends up disabled whatever the steps above made of it.
    bPrejmenovani->SetEnabled(false);
}

// Tells whether a group of the same direction already has the typed order number. The number 5 may
// thus stand once among the receipts and once among the issues.
bool TFrmModifySKOP::OrderNumberTaken() {
    bool taken = false;
    LoadEntryWith(*qModify, 21393, [&](const std::string& Table) {
        qModify->SetSQL("SELECT SKOP, ATMD FROM " + Table + " WHERE PCSKOP = :bPCSKOP AND ATMD = :bATMD");
        qModify->Prepare();
        qModify->ParamByName("bPCSKOP").SetAsString(ePCSKOP->Text());
        qModify->ParamByName("bATMD").SetAsInteger(eATMD->Text() == "P" ? 1 : -1);
        taken = qModify->Execute() == fsRow;
    });
    return taken;
}

void TFrmModifySKOP::bOkClick(TObject* Sender) {
    TFrmMainCiselnik::bOkClick(Sender);
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    const std::vector<std::string> columns{"SKOP", "ATMD", "NZSKOP", "PCSKOP"};
    std::vector<std::string> values{CzUpperCase(edKod->Text()), GroupDirection(eATMD->Text()), edNazev->Text(),
                                    ePCSKOP->Text()};
    // Joined before the checks and before values[0] is replaced, so the result strings carry the
    // code as typed.
    ResultValues = JoinValues(values);
    ResultColumns = JoinValues(columns);
    const auto refuseOrderNumber = [&] {
        // A taken number is reported as SQL error 805, in the same way as a duplicate met by a
        // write, though nothing has been written yet.
        environment.ReportSqlError(ESql805(805, "Kod již existuje."), CzUpperCase(ePCSKOP->Text()));
        FocusControl(ePCSKOP);
    };
    std::uint8_t operation = 0;
    if (NewMode(Mode)) {
        // The return also skips the notification at the end.
        if (OrderNumberTaken())
            return refuseOrderNumber();
        if (environment.InsertRow(Ciselnik, columns, values, true))
            SetModalResult(mrOk);
    } else if (ChangeMode(Mode)) {
        operation = 1;
        Repaint();
        // The loaded row itself holds its number, so an unchanged one would be found as taken.
        // With 7 loaded, leaving 7 skips the query and typing 8 runs it.
        if (ePCSKOP->Text() != LoadedOrderNumber && OrderNumberTaken())
            return refuseOrderNumber();
        values[0] = RenamedKey();
        // A changed code or direction is not written.
        const bool renamed = Renames() || eATMD->Text() != LoadedDirection;
        // The test for a rename stands first, so UpdateRow is not called at all for a changed code
        // or direction, and mrOk is not set.
        if (!renamed && environment.UpdateRow(this, Ciselnik, columns, values, false, Key, true, true))
            SetModalResult(mrOk);
    } else {
        SetModalResult(mrCancel);
        throw EKel(21211);
    }
    // Both branches meet here, a new group with operation 0 and a change with 1; a refused order
    // number and an unknown mode leave earlier.
    NotifyCodeListChange(pchSKOP, operation, edKod->Text());
}
