#include "fModOP.h"

#include "CGuptaEd.h"
#include "ComCtrls.h"
#include "CzText.h"
#include "ExtCtrls.h"
#include "KelErrors.h"
#include "KelSpeedButton.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "SysStrings.h"
#include "cMOQuery.h"
#include "cQueryG.h"
#include "uCisEnv.h"
#include "uCisNotify.h"
#include "uOpCodes.h"
#include "uTCiseln.h"

namespace {

using A = TActionCode;

// The register list's own condition: every register but JDU.
const char* const kNotJdu = "DE <> 'JDU'";

}  // namespace

TFrmModifyOP::TFrmModifyOP(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear)
    : TFrmMainCiselnik(AOwner, AKey, ACiselnik, AMode, AYear) {
    SetCaption("Modifikace číselníku");
    SetClientWidth(606);
    SetClientHeight(110);
    Panel1->SetHeight(76);
    sbStatusMessage->SetHeight(0);
    pButton->SetHeight(34);
    bPrejmenovani->SetBounds(147, 5, 89, 25);
    bOk->SetBounds(242, 5, 89, 25);
    bStorno->SetBounds(338, 5, 89, 25);
    KelSpeedButton1->SetBounds(433, 5, 25, 25);
    const struct {
        TLabel** Label;
        const char* Name;
        const char* Caption;
        int Left;
    } labels[] = {{&Label1, "Label1", "Kód operace", 9}, {&Label6, "Label6", "Pro", 77},
                  {&Label2, "Label2", "Název", 114},      {&Label3, "Label3", "Sazba DPH", 428},
                  {&Label4, "Label4", "Kód DPH", 491},    {&lPV, "lPV", "Pohyb", 552}};
    for (const auto& item : labels) {
        *item.Label = PlaceControl<TLabel>(this, Panel1, item.Name, item.Left, 12, 70, 13);
        (*item.Label)->SetCaption(item.Caption);
    }
    const struct {
        TGuptaEdit** Edit;
        const char* Name;
        A Kind;
        int Left;
        int Top;
        int Width;
        int Height;
        int TabOrder;
    } edits[] = {{&edKod, "edKod", A::acOP_CISELNIK, 9, 28, 65, 19, 0},
                 {&eDE, "eDE", A::acDE_CISELNIK, 77, 28, 34, 18, 3},
                 {&edNazev, "edNazev", A::acNZOP, 114, 28, 311, 19, 4},
                 {&eSZDP, "eSZDP", A::acSZDP, 428, 27, 59, 19, 5},
                 {&eKDDP, "eKDDP", A::acKDDP_CISELNIK, 491, 27, 57, 19, 6},
                 {&edATMD, "edATMD", A::acATMD_CIS_OP, 552, 27, 44, 19, 7}};
    for (const auto& item : edits) {
        auto* edit = PlaceControl<TGuptaEdit>(this, Panel1, item.Name, item.Left, item.Top, item.Width, item.Height);
        edit->SetActionCode(item.Kind);
        edit->AlwayAddUpdateData = false;
        edit->SetTabOrder(item.TabOrder);
        *item.Edit = edit;
    }
    geKodText->SetBounds(8, 28, 66, 19);
    geKodNEW->SetBounds(8, 50, 65, 19);
    geKodNEW->SetTabOrder(2);
    qModify = Create<TGuptaQuery>(this);
    qModify->SetName("qModify");

    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
    bOk->OnClick = [this](TObject* Sender) { bOkClick(Sender); };
    bStorno->OnClick = [this](TObject* Sender) { bStornoClick(Sender); };
    bPrejmenovani->OnClick = [this](TObject* Sender) { bPrejmenovaniClick(Sender); };
    eDE->OnValidateOk = [this](const std::string&, bool) { ApplyRegister(); };
    eDE->OnSetBeforeCiselnik = [this](TObject*, bool&, bool) {
        TCiselnik& list = eDE->Ciselnik();
        const std::string& where = list.Where();
        if (where.empty())
            list.SetWhere(kNotJdu);
        else if (where.find(kNotJdu) == std::string::npos)
            list.SetWhere(where + " AND " + kNotJdu);
    };
    edATMD->OnSetBeforeCiselnik = [this](TObject*, bool&, bool) {
        edATMD->PrepareCodeList();
        if (eDE->Text() == "BVY")
            edATMD->Ciselnik().SetSelectColumns(kDebitCreditColumns);
        else if (eDE->Text() == "JDU")
            edATMD->Ciselnik().SetSelectColumns(kReceiptIssueColumns);
    };
    eKDDP->OnSetBeforeCiselnik = [this](TObject*, bool&, bool) { SetKddpList(*eKDDP, eDE->Text(), FKddpList); };

    SavedTableCode = Ciselnik->TableCode();
    Ciselnik->SetTableCode("OP");
    edKod->SetText(CzUpperCase(Key));
    RightsModule = "OP";
    eDE->SetText(Ciselnik->ModuleCode());
    geKodText->SetText(Key);
    geKodNEW->SetActionCode(edKod->ActionCode());
    CheckInitialKey(edKod);
    ApplyRegister();
    if (eDE->Text() == "BVY")
        edATMD->SetText(DirectionLetter("BVY", StoredDirection(Ciselnik->Direction())));
}

TFrmModifyOP::~TFrmModifyOP() { ReleaseKddpList(eKDDP); }

int TFrmModifyOP::GetHelpNumber() { return 307; }

void TFrmModifyOP::ApplyRegister() {
    MakeReadOnly(edATMD);
    if (eDE->Text() == "BVY" || eDE->Text() == "JDU") {
        MakeEditable(edATMD);
        edATMD->SetTabStop(true);
    } else {
        edATMD->SetText("");
        edATMD->SetTabStop(false);
    }
}

void TFrmModifyOP::LoadEntry() {
    try {
        if (OpenOperationRow(*qModify, Ciselnik, "NZOP, SZDP, KDDP, DE, ATMD", Key, eDE->Text())) {
            const auto text = [this](const char* column) {
                return TrimRight(qModify->FieldByName(column).GetAsString());
            };
            edNazev->SetText(text("NZOP"));
            eSZDP->SetText(text("SZDP"));
            eKDDP->SetText(text("KDDP"));
            eDE->SetText(text("DE"));
            LoadedDE = eDE->Text();
            LoadedATMD = text("ATMD");
            edATMD->SetText(DirectionLetter(eDE->Text(), LoadedATMD));
        }
        qModify->SetOpen(false);
    } catch (const std::exception& cause) {
        throw EKel(21210, &cause);
    }
}

void TFrmModifyOP::FormShow(TObject* Sender) {
    TFrmMainCiselnik::FormShow(Sender);
    bPrejmenovani->SetEnabled(false);
    const auto lock = [](TGuptaEdit* edit) {
        MakeReadOnly(edit);
        edit->SetTabStop(false);
    };
    switch (Mode) {
    case 0:
    case 4:
        FocusControl(edNazev);
        if (!Ciselnik->PresetName.empty())
            edNazev->SetText(Ciselnik->PresetName);
        if (!Ciselnik->PresetATMD.empty())
            edATMD->SetText(Ciselnik->PresetATMD);
        if (Ciselnik->LockCode) {
            lock(edKod);
            lock(eDE);
            lock(edATMD);
        }
        break;
    case 6:
        MakeEditable(edKod);
        FocusControl(edKod);
        break;
    case 1:
    case 8:
        MakeReadOnly(edKod);
        edKod->SetVisible(false);
        geKodText->SetVisible(true);
        MakeReadOnly(eDE);
        FocusControl(edNazev);
        break;
    default:
        throw EKel(21191);
    }
}

void TFrmModifyOP::FormClose(TObject* Sender, TCloseAction& Action) {
    TFrmMainCiselnik::FormClose(Sender, Action);
    Ciselnik->SetTableCode(SavedTableCode);
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    environment.InvalidateList(Ciselnik);
    environment.AfterWrite();
}

void TFrmModifyOP::bStornoClick(TObject* Sender) {
    TFrmMainCiselnik::bStornoClick(Sender);
    SetModalResult(mrCancel);
}

void TFrmModifyOP::bPrejmenovaniClick(TObject*) {
    BeginRename(edKod->ActionCode());
    // A rename may move the code to another register.
    MakeEditable(eDE);
}

bool TFrmModifyOP::RenameOperationCode(const std::vector<std::string>& Columns,
                                       const std::vector<std::string>& Values) {
    // Only the renamed row goes: its code, register and direction.
    return RenameOperationRows(this, *qModify, {Columns, Values, Key, LoadedDE, LoadedATMD}, OperationRegisterCodes());
}

void TFrmModifyOP::bOkClick(TObject* Sender) {
    TFrmMainCiselnik::bOkClick(Sender);
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    const std::vector<std::string> columns{"OP", "DE", "ATMD", "SZDP", "KDDP", "NZOP"};
    std::vector<std::string> values{CzUpperCase(edKod->Text()), eDE->Text(),   DirectionValue(eDE->Text(), edATMD->Text()),
                                    eSZDP->Text(),              eKDDP->Text(), edNazev->Text()};
    ResultValues = JoinValues(values);
    ResultColumns = JoinValues(columns);
    bool written = false;
    std::uint8_t operation = 0;
    if (NewMode(Mode)) {
        if (environment.OperationExists(Ciselnik, values[0], values[1], values[2])) {
            environment.ReportSqlError(ESql805(805, "Kod již existuje."), values[0]);
            return;
        }
        written = environment.InsertRow(Ciselnik, columns, values, true);
    } else if (ChangeMode(Mode)) {
        operation = 1;
        Repaint();
        const std::string newCode = geKodNEW->Text();
        values[0] = newCode.empty() ? Key : CzUpperCase(newCode);
        if ((!newCode.empty() && newCode != Key) || eDE->Text() != LoadedDE) {
            // Nothing is written or announced unless the rename was committed.
            if (!RenameOperationCode(columns, values))
                return;
            written = true;
        } else {
            environment.OldOperationATMD = LoadedATMD;
            written = environment.UpdateRow(this, Ciselnik, columns, values, false, Key, true, true);
        }
    } else {
        SetModalResult(mrCancel);
        throw EKel(21211);
    }
    if (written)
        SetModalResult(mrOk);
    NotifyCodeListChange(pchOP, operation, edKod->Text());
}
