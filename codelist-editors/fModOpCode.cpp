/*
 * Lays out, loads and saves the entry form shared by the operation code editors. The constructor
 * places the six common edits and takes the key; a derived constructor then registers its further
 * columns, whose order is kept in loading and saving. LoadEntry fills the edits and remembers the
 * loaded register, which bOkClick compares later to tell a rename from a plain change. Layout
 * differences come from the member description, differences in behaviour from the virtual hooks.
 */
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
    // Pointers to members rather than to controls let one constant table serve every form; the
    // constructor resolves them against its own object.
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

}  // namespace

// Member is copied into FMember because the handlers and the later methods still read it when the
// caller's temporary is gone.
TFrmOpCode::TFrmOpCode(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear,
                       const TOpCodeMember& Member)
    : TFrmMainCiselnik(AOwner, AKey, ACiselnik, AMode, AYear), FMember(Member) {
    SetCaption("Modifikace číselníku");
    SetClientWidth(Member.Width);
    SetClientHeight(110);
    Panel1->SetHeight(76);
    sbStatusMessage->SetHeight(Member.StatusHeight);
    pButton->SetHeight(Member.ButtonsHeight);
    // The other buttons follow the rename button: with RenameLeft at 177 they stand at 272, 368
    // and 463.
    bPrejmenovani->SetBounds(Member.RenameLeft, Member.ButtonsTop, 89, 25);
    bOk->SetBounds(Member.RenameLeft + 95, Member.ButtonsTop, 89, 25);
    bStorno->SetBounds(Member.RenameLeft + 191, Member.ButtonsTop, 89, 25);
    KelSpeedButton1->SetBounds(Member.RenameLeft + 286, Member.ButtonsTop, 25, 25);
    // Places and kColumns are matched by index, so both must keep the same order of the six
    // columns.
    for (std::size_t i = 0; i < Member.Places.size(); ++i) {
        const TColumnPlace& place = Member.Places[i];
        const char* caption = kColumns[i].Caption;
        // Just two rows have no caption, the first for the code and the last for the direction, so
        // testing for index 0 tells them apart.
        if (!caption)
            caption = i == 0 ? Member.CodeCaption : Member.DirectionCaption;
        TGuptaEdit* edit = AddLabelledEdit({.LabelName = kColumns[i].LabelName, .Caption = caption,
                                            .EditName = kColumns[i].Name, .Kind = kColumns[i].Kind,
                                            .Left = place.LabelLeft, .Top = 12, .Width = place.Width,
                                            .TabOrder = kColumns[i].TabOrder, .EditLeft = place.Left,
                                            .EditTop = place.Top, .LabelWidth = 70},
                                           &(this->*kColumns[i].Label));
        // The labelled edit is 19 high; the general codes' register edit is lower.
        edit->SetHeight(place.Height);
        this->*kColumns[i].Edit = edit;
    }
    geKodText->SetBounds(8, 28, Member.KeyTextWidth, 19);
    geKodNEW->SetBounds(8, 50, Member.KeyNewWidth, 19);
    // The common columns take the tab orders 0 and 3 to 7, which lets the new key come between the
    // code and the register.
    geKodNEW->SetTabOrder(2);
    qModify = Create<TGuptaQuery>(this);
    qModify->SetName("qModify");

    // The caption is reset on each opening, so C/D does not remain after the register changes from
    // BVY. PrepareCodeList runs before the columns are chosen; registers other than BVY and JDU
    // keep the columns it leaves.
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

    UseTableCode("OP");
    TakeKey(edKod, CzUpperCase(Key));
    RightsModule = "OP";
}

// The list is released here, while FKddpList still exists; members are destroyed only after this
// body has run.
TFrmOpCode::~TFrmOpCode() { ReleaseKddpList(eKDDP); }

// The created edit is stored through the caller's pointer and remembered with its column name. The
// name is kept as a bare pointer, so it must outlive the form, as a literal does. Each column must
// also stand in ReadColumns, because LoadEntry reads it from the same row.
void TFrmOpCode::AddColumns(const std::vector<TOpColumn>& Columns) {
    for (const TOpColumn& column : Columns) {
        *column.Edit = AddLabelledEdit({.LabelName = column.LabelName, .Caption = column.Caption,
                                        .EditName = column.Name, .Kind = column.Kind, .Left = column.Left, .Top = 12,
                                        .Width = column.Width, .TabOrder = column.TabOrder, .EditTop = 28,
                                        .LabelWidth = 70},
                                       column.Label);
        FColumns.emplace_back(column.Column, *column.Edit);
    }
}

int TFrmOpCode::GetHelpNumber() { return 307; }

void TFrmOpCode::Lock(TGuptaEdit* Edit) {
    MakeReadOnly(Edit);
    Edit->SetTabStop(false);
}

// The row is looked up by Key and by the register already in eDE, so that edit must be filled
// beforehand. When no row is found the edits and LoadedDE stay as they were.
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
            // Read back from the edit, so that the comparison at OK sets edit text against edit
            // text. KeepLoaded follows because a member may derive the direction from the register
            // now shown.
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
    ShowByMode(edNazev, 21191);
    if (Mode == 0 || Mode == 4)
        ShowPresets();
    else if (ChangeMode(Mode))
        MakeReadOnly(eDE);
}

// The second list is invalidated by switching the descriptor to its table code after the base has
// closed. The code is not set back here, so work that needs the former one must come earlier.
void TFrmOpCode::FormClose(TObject* Sender, TCloseAction& Action) {
    TFrmMainCiselnik::FormClose(Sender, Action);
    if (FMember.AlsoInvalidated) {
        Ciselnik->SetTableCode(FMember.AlsoInvalidated);
        RequireCiselnikEnvironment().InvalidateList(Ciselnik);
    }
}

void TFrmOpCode::bOkClick(TObject* Sender) {
    TFrmMainCiselnik::bOkClick(Sender);
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    // Columns and values run in parallel, and the hooks pick values by position: 0 is the code, 1
    // the register, 2 the direction, and the member's columns begin at 6.
    std::vector<std::string> columns{"OP", "DE", "ATMD", "SZDP", "KDDP", "NZOP"};
    std::vector<std::string> values{CzUpperCase(edKod->Text()), eDE->Text(),
                                    DirectionValue(eDE->Text(), edATMD->Text()), eSZDP->Text(),
                                    eKDDP->Text(), edNazev->Text()};
    for (const auto& [column, edit] : FColumns) {
        columns.emplace_back(column);
        values.push_back(edit->Text());
    }
    const auto shown = [this](const std::vector<std::string>& all) {
        // ShownColumns must not exceed the number of columns, as the copy takes that many from the
        // start without a check.
        return JoinValues(std::vector<std::string>(all.begin(), all.begin() + FMember.ShownColumns));
    };
    // The results are filled before the checks, so they are set even when the save stops.
    ResultValues = shown(values);
    ResultColumns = shown(columns);
    if (Refused())
        return;
    bool written = false;
    if (NewMode(Mode)) {
        if (environment.OperationExists(Ciselnik, values[0], values[1], values[2])) {
            environment.ReportSqlError(ESql805(805, "Kod již existuje."), values[0]);
            return;
        }
        if (!BeforeInsert(values))
            return;
        // The new row is committed at once if either the member or the descriptor asks for it.
        written = environment.InsertRow(Ciselnik, columns, values,
                                        FMember.CommitsNewRow || Ciselnik->CommitWrites() != 0);
    } else if (ChangeMode(Mode)) {
        Repaint();
        // The results built above are not rebuilt, so they keep the code from edKod while the row
        // gets the renamed key.
        values[0] = RenamedKey();
        // A changed register counts as a rename even with the same code, because the register is
        // part of what identifies the row.
        if (Renames() || eDE->Text() != LoadedDE) {
            // Nothing is written or announced unless the rename was committed.
            if (!RenameOperationCode(columns, values))
                return;
            written = true;
        } else if (!WriteChange(columns, values, written)) {
            return;
        }
    } else {
        // A mode that is neither new nor change has nothing to save, so the form is cancelled
        // before the error is raised.
        SetModalResult(mrCancel);
        throw EKel(21211);
    }
    if (written)
        SetModalResult(mrOk);
    NotifyCodeListChange(pchOP, NoticeOperation(), edKod->Text());
}
