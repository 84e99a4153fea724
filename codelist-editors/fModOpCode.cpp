#include "fModOpCode.h"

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
using F = TFrmOpCode;

// The six columns of every operation code, in their order, each with its
// label; the code's and the direction's captions are the member's.
const struct {
    TLabel* F::*Label;
    const char* LabelName;
    const char* Caption;
    TGuptaEdit* F::*Edit;
    const char* Name;
    A Kind;
    int TabOrder;
} kColumns[] = {{&F::Label1, "Label1", nullptr, &F::edKod, "edKod", A::acOP_CISELNIK, 0},
                {&F::Label6, "Label6", "Pro", &F::eDE, "eDE", A::acDE_CISELNIK, 3},
                {&F::Label2, "Label2", "Název", &F::edNazev, "edNazev", A::acNZOP, 4},
                {&F::Label3, "Label3", "Sazba DPH", &F::eSZDP, "eSZDP", A::acSZDP, 5},
                {&F::Label4, "Label4", "Kód DPH", &F::eKDDP, "eKDDP", A::acKDDP_CISELNIK, 6},
                {&F::lPV, "lPV", nullptr, &F::edATMD, "edATMD", A::acATMD_CIS_OP, 7}};

TGuptaEdit* PlaceColumnEdit(TFrmOpCode* Form, const char* Name, A Kind, int Left, int Top, int Width, int Height,
                            int TabOrder) {
    auto* edit = PlaceControl<TGuptaEdit>(Form, Form->Panel1, Name, Left, Top, Width, Height);
    edit->SetActionCode(Kind);
    edit->AlwayAddUpdateData = false;
    edit->SetTabOrder(TabOrder);
    return edit;
}

}  // namespace

TFrmOpCode::TFrmOpCode(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear,
                       const TOpCodeMember& Member)
    : TFrmMainCiselnik(AOwner, AKey, ACiselnik, AMode, AYear), FMember(Member) {
    SetCaption("Modifikace číselníku");
    SetClientWidth(Member.Width);
    SetClientHeight(110);
    Panel1->SetHeight(76);
    sbStatusMessage->SetHeight(Member.StatusHeight);
    pButton->SetHeight(Member.ButtonsHeight);
    bPrejmenovani->SetBounds(Member.RenameLeft, Member.ButtonsTop, 89, 25);
    bOk->SetBounds(Member.RenameLeft + 95, Member.ButtonsTop, 89, 25);
    bStorno->SetBounds(Member.RenameLeft + 191, Member.ButtonsTop, 89, 25);
    KelSpeedButton1->SetBounds(Member.RenameLeft + 286, Member.ButtonsTop, 25, 25);
    for (std::size_t i = 0; i < Member.Places.size(); ++i) {
        const char* caption = kColumns[i].Caption;
        if (!caption)
            caption = i == 0 ? Member.CodeCaption : Member.DirectionCaption;
        this->*kColumns[i].Label =
            PlaceControl<TLabel>(this, Panel1, kColumns[i].LabelName, Member.Places[i].LabelLeft, 12, 70, 13);
        (this->*kColumns[i].Label)->SetCaption(caption);
    }
    for (std::size_t i = 0; i < Member.Places.size(); ++i) {
        const TColumnPlace& place = Member.Places[i];
        this->*kColumns[i].Edit = PlaceColumnEdit(this, kColumns[i].Name, kColumns[i].Kind, place.Left, place.Top,
                                                  place.Width, place.Height, kColumns[i].TabOrder);
    }
    geKodText->SetBounds(8, 28, Member.KeyTextWidth, 19);
    geKodNEW->SetBounds(8, 50, Member.KeyNewWidth, 19);
    geKodNEW->SetTabOrder(2);
    qModify = Create<TGuptaQuery>(this);
    qModify->SetName("qModify");

    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
    bOk->OnClick = [this](TObject* Sender) { bOkClick(Sender); };
    bStorno->OnClick = [this](TObject* Sender) { bStornoClick(Sender); };
    bPrejmenovani->OnClick = [this](TObject* Sender) { bPrejmenovaniClick(Sender); };
    edATMD->OnSetBeforeCiselnik = [this](TObject*, bool&, bool) {
        if (FMember.CaptionFollowsList)
            lPV->SetCaption("P/V");
        edATMD->PrepareCodeList();
        if (eDE->Text() == "BVY") {
            edATMD->Ciselnik().SetSelectColumns(kDebitCreditColumns);
            if (FMember.CaptionFollowsList)
                lPV->SetCaption("C/D");
        } else if (eDE->Text() == "JDU") {
            edATMD->Ciselnik().SetSelectColumns(kReceiptIssueColumns);
        }
    };
    eKDDP->OnSetBeforeCiselnik = [this](TObject*, bool&, bool) { SetKddpList(*eKDDP, eDE->Text(), FKddpList); };

    SavedTableCode = Ciselnik->TableCode();
    Ciselnik->SetTableCode("OP");
    edKod->SetText(CzUpperCase(Key));
    RightsModule = "OP";
    geKodText->SetText(Key);
    geKodNEW->SetActionCode(edKod->ActionCode());
}

TFrmOpCode::~TFrmOpCode() { ReleaseKddpList(eKDDP); }

void TFrmOpCode::AddColumns(const std::vector<TOpColumn>& Columns) {
    for (const TOpColumn& column : Columns) {
        *column.Label = PlaceControl<TLabel>(this, Panel1, column.LabelName, column.Left, 12, 70, 13);
        (*column.Label)->SetCaption(column.Caption);
    }
    for (const TOpColumn& column : Columns) {
        *column.Edit = PlaceColumnEdit(this, column.Name, column.Kind, column.Left, 28, column.Width, 19,
                                       column.TabOrder);
        FColumns.emplace_back(column.Column, *column.Edit);
    }
}

int TFrmOpCode::GetHelpNumber() { return 307; }

void TFrmOpCode::Lock(TGuptaEdit* Edit) {
    MakeReadOnly(Edit);
    Edit->SetTabStop(false);
}

void TFrmOpCode::LoadEntry() {
    try {
        if (OpenOperationRow(*qModify, Ciselnik, FMember.ReadColumns, Key, eDE->Text())) {
            const auto text = [this](const char* column) {
                return TrimRight(qModify->FieldByName(column).GetAsString());
            };
            edNazev->SetText(text("NZOP"));
            eSZDP->SetText(text("SZDP"));
            eKDDP->SetText(text("KDDP"));
            eDE->SetText(text("DE"));
            for (const auto& [column, edit] : FColumns)
                edit->SetText(text(column));
            LoadedDE = eDE->Text();
            KeepLoaded(text("ATMD"));
        }
        qModify->SetOpen(false);
    } catch (const std::exception& cause) {
        AfterLoad();
        throw EKel(21210, &cause);
    }
    AfterLoad();
}

void TFrmOpCode::FormShow(TObject* Sender) {
    TFrmMainCiselnik::FormShow(Sender);
    bPrejmenovani->SetEnabled(false);
    switch (Mode) {
    case 0:
    case 4:
        FocusControl(edNazev);
        ShowPresets();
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

void TFrmOpCode::FormClose(TObject* Sender, TCloseAction& Action) {
    TFrmMainCiselnik::FormClose(Sender, Action);
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    Ciselnik->SetTableCode(SavedTableCode);
    environment.InvalidateList(Ciselnik);
    if (FMember.AlsoInvalidated) {
        Ciselnik->SetTableCode(FMember.AlsoInvalidated);
        environment.InvalidateList(Ciselnik);
    }
    environment.AfterWrite();
}

void TFrmOpCode::bStornoClick(TObject* Sender) {
    TFrmMainCiselnik::bStornoClick(Sender);
    SetModalResult(mrCancel);
}

void TFrmOpCode::bPrejmenovaniClick(TObject*) { BeginRename(edKod->ActionCode()); }

void TFrmOpCode::bOkClick(TObject* Sender) {
    TFrmMainCiselnik::bOkClick(Sender);
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    std::vector<std::string> columns{"OP", "DE", "ATMD", "SZDP", "KDDP", "NZOP"};
    std::vector<std::string> values{CzUpperCase(edKod->Text()), eDE->Text(),
                                    DirectionValue(eDE->Text(), edATMD->Text()), eSZDP->Text(),
                                    eKDDP->Text(), edNazev->Text()};
    for (const auto& [column, edit] : FColumns) {
        columns.emplace_back(column);
        values.push_back(edit->Text());
    }
    const auto shown = [this](const std::vector<std::string>& all) {
        return JoinValues(std::vector<std::string>(all.begin(), all.begin() + FMember.ShownColumns));
    };
    ResultValues = shown(values);
    ResultColumns = shown(columns);
    if (Refused())
        return;
    bool written = false;
    std::uint8_t operation = 0;
    if (NewMode(Mode)) {
        if (environment.OperationExists(Ciselnik, values[0], values[1], values[2])) {
            environment.ReportSqlError(ESql805(805, "Kod již existuje."), values[0]);
            return;
        }
        if (!BeforeInsert(values))
            return;
        written = environment.InsertRow(Ciselnik, columns, values,
                                        FMember.CommitsNewRow || Ciselnik->CommitWrites() != 0);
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
        } else if (!WriteChange(columns, values, written)) {
            return;
        }
    } else {
        SetModalResult(mrCancel);
        throw EKel(21211);
    }
    if (written)
        SetModalResult(mrOk);
    NotifyCodeListChange(pchOP, operation, edKod->Text());
}
